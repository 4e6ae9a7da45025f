/*
 * Turns SIGTERM and SIGINT into a flag and a byte in a pipe, and polls that pipe along with the
 * caller's descriptors, so that a close request ends the wait. CatchCloseSignals has to run first;
 * until then the pipe is left out of the poll. The byte stays until TakeCloseRequest reads it, so
 * waits made before that return at once.
 */
#include "forms/posix/Wait.h"

#include "forms/Types.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace forms::posix {

namespace {

// SIGTERM and SIGINT write a byte here, so that a wait on the connection wakes for them too.
int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t closeRequested = 0;

void OnCloseSignal(int) {
    int saved = errno;
    closeRequested = 1;
    char byte = 1;
    [[maybe_unused]] ssize_t written = write(signalPipe[1], &byte, 1);
    errno = saved;
}

void DrainSignalPipe() {
    char buffer[64];
    while (read(signalPipe[0], buffer, sizeof buffer) > 0) {
    }
}

// Until the deadline, rounded up to whole milliseconds; -1 without one.
int TimeoutUntil(std::optional<std::uint64_t> deadline) {
    if (!deadline)
        return -1;
    std::int64_t left = std::int64_t(*deadline) * 1'000'000 - NowNs();
    if (left <= 0)
        return 0;
    // Rounded down, a wait with 1 ns left would poll with 0 and return early; here 1 ns gives 1 ms
    // and 1,500,000 ns gives 2. The cap keeps the result within an int.
    return int(std::min<std::int64_t>((left + 999'999) / 1'000'000, 1 << 30));
}

} // namespace

std::int64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::uint64_t NowMs() { return std::uint64_t(NowNs() / 1'000'000); }

void CatchCloseSignals() {
    if (signalPipe[0] < 0) {
        if (pipe(signalPipe) != 0)
            throw EOSError("cannot make a pipe for signals");
        for (int fd : signalPipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

bool CloseRequested() { return closeRequested != 0; }

bool TakeCloseRequest() {
    if (closeRequested == 0)
        return false;
    // Cleared before the drain: a signal arriving meanwhile sets the flag again, so the next call
    // still sees it.
    closeRequested = 0;
    DrainSignalPipe();
    return true;
}

void WaitReady(std::span<pollfd> fds, std::optional<std::uint64_t> deadline) {
    std::array<pollfd, kMostWaited + 1> all{};
    std::size_t count = std::min(fds.size(), kMostWaited);
    std::copy_n(fds.begin(), count, all.begin());
    if (signalPipe[0] >= 0)
        all[count++] = {signalPipe[0], POLLIN, 0};
    int ready = poll(all.data(), nfds_t(count), TimeoutUntil(deadline));
    // After a timeout or an interrupted poll, nothing counts as ready.
    for (std::size_t i = 0; i < std::min(fds.size(), kMostWaited); ++i)
        fds[i].revents = ready > 0 ? all[i].revents : short(0);
}

bool WaitReadable(int fd, std::optional<std::uint64_t> deadline) {
    pollfd one{fd, POLLIN, 0};
    WaitReady({&one, 1}, deadline);
    // A hang-up or error counts as readable, so that the caller's read finds it.
    return (one.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

} // namespace forms::posix
