/*
 * Keeps armed timers in an unsorted list and scans it for the smallest due time. FireDue ticks one
 * timer at most, so several due together need repeated calls until it returns false.
 */
#include "forms/TimerQueue.h"

#include "forms/Components.h"

#include <algorithm>

namespace forms {

namespace {

TimerQueue::Time IntervalOf(const TTimer& timer) {
    // An interval of 0 becomes 10, so rescheduling always moves a timer forward.
    return std::max(TimerQueue::kMinimumInterval, timer.Interval());
}

} // namespace

std::uintptr_t TimerQueue::Arm(TTimer& timer, Time now) {
    std::uintptr_t id = nextId_++;
    timers_.push_back({id, &timer, now + IntervalOf(timer)});
    return id;
}

void TimerQueue::Disarm(std::uintptr_t id) {
    // An id no longer armed removes nothing.
    std::erase_if(timers_, [id](const Entry& entry) { return entry.id == id; });
}

bool TimerQueue::Armed(std::uintptr_t id) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [id](const Entry& entry) { return entry.id == id; });
}

std::optional<TimerQueue::Time> TimerQueue::NextDue() const {
    auto next = std::min_element(timers_.begin(), timers_.end(),
                                 [](const Entry& a, const Entry& b) { return a.due < b.due; });
    if (next == timers_.end())
        return std::nullopt;
    return next->due;
}

bool TimerQueue::FireDue(Time now) {
    auto next = std::min_element(timers_.begin(), timers_.end(),
                                 [](const Entry& a, const Entry& b) { return a.due < b.due; });
    if (next == timers_.end() || next->due > now)
        return false;
    next->due += IntervalOf(*next->timer);
    // With due 100 and interval 50, a call at 120 leaves 150; at 170, 150 has passed too, so the
    // next is 220.
    if (next->due <= now)
        next->due = now + IntervalOf(*next->timer);
    TTimer& timer = *next->timer;
    timer.Tick(); // may arm and disarm timers: `next` is not used after this
    return true;
}

} // namespace forms
