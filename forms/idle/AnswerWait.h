// Waiting for a session that is there but slow to answer, as a compositor or a session bus can
// be while a desktop starts: the watcher started at login waits for it rather than taking a
// lesser way to watch, or none, and says once what it waits for; past a bound it gives up.
#pragma once

#include <cstdint>
#include <string_view>

namespace forms::idle {

// How long a session that takes questions may leave them unanswered before the watcher ends.
constexpr std::uint64_t kSessionAnswersWithinMs = 60'000;
// How long one question waits before the watcher says that it waits, and asks again.
constexpr std::uint64_t kQuestionWaitsMs = 3'000;

class AnswerWait {
  public:
    // what: who is asked, as "the Wayland compositor"; a string that lives as long as the wait.
    explicit AnswerWait(std::string_view what);

    // A question went unanswered: says, the first time, what the watcher waits for. False once
    // the bound has passed.
    bool KeepWaiting();
    // Whether the wait ended at its bound, and the one line that says so.
    bool Exhausted() const;
    [[noreturn]] void GiveUp() const;

  private:
    std::string_view what_;
    std::uint64_t giveUpAt_;
    bool said_ = false;
};

} // namespace forms::idle
