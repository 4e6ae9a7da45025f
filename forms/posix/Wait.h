// What the Linux backends share of waiting: the monotonic clock, the close signals, and one poll
// on the display connection that also wakes for those signals.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include <poll.h>

namespace forms::posix {

// Milliseconds and nanoseconds on the monotonic clock.
std::uint64_t NowMs();
std::int64_t NowNs();

// From now on SIGTERM and SIGINT ask the program to close instead of ending it, and a write to a
// broken connection is an error rather than the end of the process. Throws forms::EOSError when
// it cannot.
void CatchCloseSignals();
// Whether SIGTERM or SIGINT has asked the program to close since the last call.
bool TakeCloseRequest();
// The same, leaving the request for TakeCloseRequest: for a wait that gives way to it.
bool CloseRequested();

// Waits until fd has something to read, a close signal arrives, or the monotonic clock reaches
// deadline (milliseconds; none: no limit). Tells whether fd is readable.
bool WaitReadable(int fd, std::optional<std::uint64_t> deadline);

// The same wait on several descriptors, each for the events it asks: their revents say which are
// ready. At most kMostWaited of them.
constexpr std::size_t kMostWaited = 7;
void WaitReady(std::span<pollfd> fds, std::optional<std::uint64_t> deadline);

} // namespace forms::posix
