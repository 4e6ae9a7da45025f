// The idle time a Wayland compositor tells through ext-idle-notify-v1 or, where it has only that,
// KDE's older org_kde_kwin_idle: both say "idle" once the seat has had no input for the time
// asked, counted from the request, and apply the compositor's own inhibitors (a video playing).
#include "forms/Types.h"
#include "forms/idle/AnswerWait.h"
#include "forms/idle/IdleWatch.h"
#include "forms/posix/Wait.h"
#include "forms/wayland/Wayland.h"

#include "ext-idle-notify-v1-client-protocol.h"
#include "kde-idle-client-protocol.h"

#include <wayland-client.h>

#include <cerrno>
#include <cstring>
#include <poll.h>

namespace forms::idle {

namespace {

// Each stays null until Global binds it, and Disconnect destroys what was bound.
struct Globals {
    wl_seat* seat = nullptr;
    ext_idle_notifier_v1* notifier = nullptr;
    org_kde_kwin_idle* kdeIdle = nullptr;
};

void Global(void* data, wl_registry* registry, std::uint32_t id, const char* name, std::uint32_t) {
    Globals& g = *static_cast<Globals*>(data);
    auto bind = [&](const wl_interface& interface) {
        return wl_registry_bind(registry, id, &interface, 1);
    };
    // The first seat announced is kept and later ones are passed over, so idleness is that of one
    // seat.
    if (std::strcmp(name, wl_seat_interface.name) == 0 && g.seat == nullptr)
        g.seat = static_cast<wl_seat*>(bind(wl_seat_interface));
    else if (std::strcmp(name, ext_idle_notifier_v1_interface.name) == 0)
        g.notifier = static_cast<ext_idle_notifier_v1*>(bind(ext_idle_notifier_v1_interface));
    else if (std::strcmp(name, org_kde_kwin_idle_interface.name) == 0)
        g.kdeIdle = static_cast<org_kde_kwin_idle*>(bind(org_kde_kwin_idle_interface));
}
// Does nothing but must exist: libwayland aborts on an event whose listener entry is null.
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registryListener = {Global, GlobalRemove};

// Takes null for whatever was not bound, so it also serves a connection that never answered. The
// proxies go before the display they belong to.
void Disconnect(wl_display* display, wl_registry* registry, Globals& g) {
    if (g.notifier != nullptr)
        ext_idle_notifier_v1_destroy(g.notifier);
    if (g.kdeIdle != nullptr)
        org_kde_kwin_idle_destroy(g.kdeIdle);
    if (g.seat != nullptr)
        wl_seat_destroy(g.seat);
    if (registry != nullptr)
        wl_registry_destroy(registry);
    wl_display_disconnect(display);
}

class WaylandWatch final : public IdleWatch {
  public:
    WaylandWatch(wl_display* display, wl_registry* registry, Globals globals)
        : display_(display), registry_(registry), g_(globals) {}
    ~WaylandWatch() override {
        // The notification goes before the notifier and seat it was made from.
        Release();
        Disconnect(display_, registry_, g_);
    }
    WaylandWatch(const WaylandWatch&) = delete;
    WaylandWatch& operator=(const WaylandWatch&) = delete;

    std::string_view Name() const override {
        return g_.notifier != nullptr ? "the Wayland compositor's ext-idle-notify-v1"
                                      : "the Wayland compositor's org_kde_kwin_idle";
    }
    int Descriptor() const override { return wl_display_get_fd(display_); }
    short Events() const override { return POLLIN; }
    std::optional<std::uint64_t> Deadline() const override { return std::nullopt; }

    // A new notification counts from its request.
    void Arm(std::uint64_t idleMs) override {
        // Dropping the old notification and clearing the flag keep an idle event from the previous
        // Arm from counting for this one.
        Release();
        idle_ = false;
        auto timeout = std::uint32_t(idleMs);
        if (g_.notifier != nullptr) {
            notification_ =
                ext_idle_notifier_v1_get_idle_notification(g_.notifier, timeout, g_.seat);
            ext_idle_notification_v1_add_listener(notification_, &notificationListener, this);
        } else {
            kdeTimeout_ = org_kde_kwin_idle_get_idle_timeout(g_.kdeIdle, g_.seat, timeout);
            org_kde_kwin_idle_timeout_add_listener(kdeTimeout_, &kdeListener, this);
        }
        // The request sits in libwayland's buffer until flushed, and the compositor starts
        // counting when it gets it.
        Flush();
    }

    bool Process() override {
        // Preparing to read fails while events are still queued, so those are dispatched until it
        // succeeds. From then on the read has to be either carried out or cancelled.
        while (wl_display_prepare_read(display_) != 0)
            Checked(wl_display_dispatch_pending(display_));
        pollfd ready{Descriptor(), POLLIN, 0};
        // A zero timeout keeps Process from blocking when nothing has arrived. A hang-up also
        // makes poll return 1, so the read then finds the broken connection.
        if (poll(&ready, 1, 0) > 0)
            Checked(wl_display_read_events(display_));
        else
            wl_display_cancel_read(display_);
        // Reading only queues the events; dispatching them is what calls OnIdle.
        Checked(wl_display_dispatch_pending(display_));
        Flush();
        bool reached = idle_;
        idle_ = false;
        return reached;
    }

    bool Inhibited() override { return false; }

  private:
    static void OnIdle(void* data) { static_cast<WaylandWatch*>(data)->idle_ = true; }
    static void OnResumed(void*) {}
    // libwayland keeps a pointer to the listener rather than a copy, so it is static and outlives
    // each watch.
    static constexpr ext_idle_notification_v1_listener notificationListener = {
        [](void* data, ext_idle_notification_v1*) { OnIdle(data); },
        [](void* data, ext_idle_notification_v1*) { OnResumed(data); }};
    static constexpr org_kde_kwin_idle_timeout_listener kdeListener = {
        [](void* data, org_kde_kwin_idle_timeout*) { OnIdle(data); },
        [](void* data, org_kde_kwin_idle_timeout*) { OnResumed(data); }};

    // Arm fills one of the two, depending on the protocol, and both are null before the first Arm.
    // Resetting them lets Arm and the destructor call this without destroying anything twice.
    void Release() {
        if (notification_ != nullptr)
            ext_idle_notification_v1_destroy(notification_);
        if (kdeTimeout_ != nullptr)
            org_kde_kwin_idle_timeout_release(kdeTimeout_);
        notification_ = nullptr;
        kdeTimeout_ = nullptr;
    }

    void Flush() {
        // EAGAIN means the socket is full: what is left stays buffered for a later flush.
        if (wl_display_flush(display_) < 0 && errno != EAGAIN)
            Lost();
    }
    void Checked(int result) {
        if (result < 0)
            Lost();
    }
    [[noreturn]] void Lost() { throw EOSError("the connection to the Wayland compositor is lost"); }

    wl_display* display_;
    wl_registry* registry_;
    Globals g_;
    ext_idle_notification_v1* notification_ = nullptr;
    org_kde_kwin_idle_timeout* kdeTimeout_ = nullptr;
    bool idle_ = false;
};

// A compositor that took the connection answers in the end, however busy it is as the desktop
// starts: it is waited for, within a bound, so that the watcher started with the session neither
// ends nor takes the X server's idle time, which knows nothing of Wayland input. One whose
// connection broke is none; a close signal ends the wait.
bool AnswersInTheEnd(wl_display* display, AnswerWait& wait) {
    // False does not say which reason ended the wait; WatchWayland asks wait.Exhausted() for that.
    while (!wayland::Answers(display))
        if (wl_display_get_error(display) != 0 || posix::CloseRequested() || !wait.KeepWaiting())
            return false;
    return true;
}

} // namespace

std::unique_ptr<IdleWatch> WatchWayland() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        return nullptr;
    Globals globals;
    wl_registry* registry = nullptr;
    AnswerWait wait("the Wayland compositor");
    bool answered = AnswersInTheEnd(display, wait);
    if (answered) {
        registry = wl_display_get_registry(display);
        wl_registry_add_listener(registry, &registryListener, &globals);
        // The compositor announces its globals before it answers the round trip, so one is enough
        // to fill globals.
        wl_display_roundtrip(display);
    }
    // Both protocols make a notification for a seat, so without one neither can be used. The watch
    // made here takes over the connection and closes it.
    if (globals.seat != nullptr && (globals.notifier != nullptr || globals.kdeIdle != nullptr))
        return std::make_unique<WaylandWatch>(display, registry, globals);
    Disconnect(display, registry, globals);
    // A broken connection or a close signal gives null; GiveUp is for a wait that ran out, and
    // comes after the connection is closed.
    if (!answered && wait.Exhausted())
        wait.GiveUp();
    return nullptr;
}

} // namespace forms::idle
