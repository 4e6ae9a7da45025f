// The idle time the X server keeps, through the MIT-SCREEN-SAVER extension: the milliseconds
// since the last input, which a video player resets as it plays. The server sends nothing as it
// grows, and nothing is changed of its own screen saver's settings, so the watch asks at the
// first moment the time could have been reached and sleeps in between.
#include "forms/Types.h"
#include "forms/idle/AnswerWait.h"
#include "forms/idle/IdleWatch.h"
#include "forms/posix/Wait.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace forms::idle {

namespace {

int OnIoError(Display* display) {
    std::fprintf(stderr, "tavik: lost the connection to the X display %s\n",
                 DisplayString(display));
    std::fflush(stderr);
    _exit(1);
}

class X11Watch final : public IdleWatch {
  public:
    explicit X11Watch(Display* display) : display_(display), info_(XScreenSaverAllocInfo()) {
        XSetIOErrorHandler(OnIoError);
    }
    ~X11Watch() override {
        XFree(info_);
        XCloseDisplay(display_);
    }
    X11Watch(const X11Watch&) = delete;
    X11Watch& operator=(const X11Watch&) = delete;

    std::string_view Name() const override { return "the X server's MIT-SCREEN-SAVER"; }
    int Descriptor() const override { return ConnectionNumber(display_); }
    short Events() const override { return POLLIN; }
    std::optional<std::uint64_t> Deadline() const override { return askAt_; }

    void Arm(std::uint64_t idleMs) override {
        idleMs_ = idleMs;
        askAt_ = posix::NowMs() + idleMs;
    }

    // Reading what the server sent finds a broken connection, which ends the program.
    bool Process() override {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
        }
        if (!askAt_ || posix::NowMs() < *askAt_)
            return false;
        std::uint64_t idle = IdleMs();
        if (idle >= idleMs_) {
            askAt_.reset();
            return true;
        }
        askAt_ = posix::NowMs() + (idleMs_ - idle);
        return false;
    }

    bool Inhibited() override { return false; }

  private:
    std::uint64_t IdleMs() {
        if (XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), info_) == 0)
            throw EOSError("the X server did not tell its idle time");
        return info_->idle;
    }

    Display* display_;
    XScreenSaverInfo* info_;
    std::uint64_t idleMs_ = 0;
    std::optional<std::uint64_t> askAt_;
};

// What the thread that opens the display hands over: the display (null: no server answered), and
// a pipe that it writes a byte to once it has it. Whichever of the two threads lets go of it last
// closes the pipe, so the opening thread never writes to a pipe nobody reads.
struct Opening {
    std::atomic<Display*> display{nullptr};
    int ready[2] = {-1, -1};
    Opening() = default;
    Opening(const Opening&) = delete;
    Opening& operator=(const Opening&) = delete;
    ~Opening() {
        for (int fd : ready)
            if (fd >= 0)
                close(fd);
    }
};

// Waits for the pipe within AnswerWait's bound, saying once after a while what it waits for;
// false when a close signal came first.
bool OpenedInTheEnd(int ready, AnswerWait& wait) {
    std::uint64_t askedUntil = posix::NowMs() + kQuestionWaitsMs;
    while (!posix::WaitReadable(ready, askedUntil)) {
        if (posix::CloseRequested())
            return false;
        if (posix::NowMs() < askedUntil)
            continue;
        if (!wait.KeepWaiting())
            wait.GiveUp();
        askedUntil = posix::NowMs() + kQuestionWaitsMs;
    }
    return true;
}

// Xlib waits for a server's answer to a new connection without a bound, and a server that is
// there but stopped, or busy as a desktop starts, gives none for a while: the display is opened
// on a thread of its own, which this one waits for, giving way to a close signal. A thread still
// waiting when the watcher gives up ends with the program. Null when no X server answers, or a
// close signal came first.
Display* OpenDisplay() {
    auto opening = std::make_shared<Opening>();
    if (pipe2(opening->ready, O_CLOEXEC) != 0)
        throw EOSError("cannot make a pipe to wait for the X server on");
    try {
        std::thread([opening] {
            opening->display.store(XOpenDisplay(nullptr));
            const char done = 0;
            [[maybe_unused]] ssize_t written = write(opening->ready[1], &done, 1);
        }).detach();
    } catch (const std::system_error&) {
        throw EOSError("cannot start a thread to wait for the X server on");
    }
    AnswerWait wait("the X server");
    return OpenedInTheEnd(opening->ready[0], wait) ? opening->display.load() : nullptr;
}

} // namespace

std::unique_ptr<IdleWatch> WatchX11() {
    Display* display = OpenDisplay();
    if (display == nullptr)
        return nullptr;
    int eventBase = 0;
    int errorBase = 0;
    if (XScreenSaverQueryExtension(display, &eventBase, &errorBase) == 0) {
        XCloseDisplay(display);
        throw EOSError("the X server has no MIT-SCREEN-SAVER extension to tell its idle time");
    }
    return std::make_unique<X11Watch>(display);
}

} // namespace forms::idle
