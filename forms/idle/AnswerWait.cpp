/*
 * Holds a wait to one deadline, fixed at construction and shared by all questions asked under the
 * same object, so retries never extend it.
 */
#include "forms/idle/AnswerWait.h"

#include "forms/Types.h"
#include "forms/posix/Wait.h"

#include <cstdio>
#include <string>

namespace forms::idle {

AnswerWait::AnswerWait(std::string_view what)
    : what_(what), giveUpAt_(posix::NowMs() + kSessionAnswersWithinMs) {}

bool AnswerWait::KeepWaiting() {
    // Tested first, so a wait already past its deadline prints nothing.
    if (Exhausted())
        return false;
    if (!said_) {
        said_ = true;
        std::fprintf(stderr, "tavik: waiting for %.*s to answer\n", int(what_.size()),
                     what_.data());
        std::fflush(stderr);
    }
    return true;
}

bool AnswerWait::Exhausted() const { return posix::NowMs() >= giveUpAt_; }

void AnswerWait::GiveUp() const {
    // Integer division gives whole seconds: 60'000 ms reads as 60 s, and 1'500 would read as 1.
    throw EOSError(std::string(what_) + " did not answer within " +
                   std::to_string(kSessionAnswersWithinMs / 1000) + " s");
}

} // namespace forms::idle
