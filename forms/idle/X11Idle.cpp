// The idle time the X server keeps, through the MIT-SCREEN-SAVER extension: the milliseconds
// since the last input, which a video player resets as it plays. The server sends nothing as it
// grows, and nothing is changed of its own screen saver's settings, so the watch asks at the
// first moment the time could have been reached and sleeps in between.
#include "forms/Types.h"
#include "forms/idle/IdleWatch.h"
#include "forms/posix/Wait.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>
#include <poll.h>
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

} // namespace

std::unique_ptr<IdleWatch> WatchX11() {
    Display* display = XOpenDisplay(nullptr);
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
