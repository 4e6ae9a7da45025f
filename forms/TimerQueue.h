// The armed timers of a backend that keeps time itself. The simulated system drives it with its
// virtual clock; a backend with an event loop drives it from the monotonic clock and sleeps until
// NextDue.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace forms {

class TTimer;

class TimerQueue {
  public:
    // Milliseconds on the driver's clock.
    using Time = std::uint64_t;
    // Like SetTimer, no interval is shorter than this.
    static constexpr unsigned kMinimumInterval = 10;

    // The first tick comes one interval after now. Returns the timer's id, never 0.
    std::uintptr_t Arm(TTimer& timer, Time now);
    void Disarm(std::uintptr_t id);
    bool Armed(std::uintptr_t id) const;
    bool Empty() const { return timers_.empty(); }

    // When the earliest timer comes due, if any is armed.
    std::optional<Time> NextDue() const;
    // Ticks the earliest timer due at or before now, if any, and tells whether one ticked. A
    // driver late by less than an interval leaves the next tick on the timer's grid; ticks missed
    // entirely merge into this one, as WM_TIMER's do, and the next comes an interval from now.
    bool FireDue(Time now);

  private:
    struct Entry {
        std::uintptr_t id;
        TTimer* timer;
        Time due;
    };
    std::vector<Entry> timers_;
    std::uintptr_t nextId_ = 1;
};

} // namespace forms
