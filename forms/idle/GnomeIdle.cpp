// The idle time GNOME tells on the session bus: mutter's org.gnome.Mutter.IdleMonitor, whose
// idle watch fires each time the idle time reaches its interval, and org.gnome.SessionManager,
// which says whether a program (a video player) has asked that nothing start on idle. sd-bus
// from libsystemd speaks D-Bus; its connection is the descriptor the program waits on.
#include "forms/Types.h"
#include "forms/idle/AnswerWait.h"
#include "forms/idle/IdleWatch.h"
#include "forms/posix/Wait.h"

#include <systemd/sd-bus.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace forms::idle {

namespace {

// Tells when the user has been idle for a set time, counted from the moment the watch is armed.
// Arm registers an idle watch, Deadline and Events say how long and for what the program waits on
// the descriptor, and Process then reads the bus. The signal handlers run only inside Process:
// they leave their findings in fields, which Process turns into its result or an exception. Arm
// may be called again at any time and replaces the previous watch.
constexpr const char* kMonitor = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kCore = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kSessionManager = "org.gnome.SessionManager";
constexpr const char* kSessionManagerPath = "/org/gnome/SessionManager";
// GsmInhibitorFlag: inhibit the session being marked as idle.
constexpr std::uint32_t kInhibitIdle = 8;
constexpr const char* kMonitorLeaves = "type='signal',sender='org.freedesktop.DBus',"
                                       "interface='org.freedesktop.DBus',member='NameOwnerChanged',"
                                       "arg0='org.gnome.Mutter.IdleMonitor'";

// The bus's answer to the program's first questions, its greeting included. A bus that takes the
// connection but is slow to answer, as while a desktop starts, is waited for within a bound; a
// close signal ends the wait.
enum class BusAnswer { Yes, No, None };

// Until the bus has greeted the program back: false when it never does, or the wait ends.
bool GreetedInTheEnd(sd_bus* bus, AnswerWait& wait) {
    while (sd_bus_is_ready(bus) <= 0) {
        int processed = sd_bus_process(bus, nullptr);
        if (processed < 0)
            return false;
        if (processed > 0)
            continue;
        int events = sd_bus_get_events(bus);
        std::array<pollfd, 1> fds{{{sd_bus_get_fd(bus), short(events < 0 ? POLLIN : events), 0}}};
        posix::WaitReady(fds, posix::NowMs() + kQuestionWaitsMs);
        if (fds[0].revents == 0 && (posix::CloseRequested() || !wait.KeepWaiting()))
            return false;
    }
    return true;
}

BusAnswer HasOwner(sd_bus* bus, const char* name, AnswerWait& wait) {
    if (!GreetedInTheEnd(bus, wait))
        return BusAnswer::None;
    for (;;) {
        sd_bus_message* question = nullptr;
        sd_bus_message* reply = nullptr;
        int owned = 0;
        int result = sd_bus_message_new_method_call(bus, &question, "org.freedesktop.DBus",
                                                    "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                    "NameHasOwner");
        if (result >= 0)
            result = sd_bus_message_append(question, "s", name);
        if (result >= 0)
            result = sd_bus_call(bus, question, kQuestionWaitsMs * 1000, nullptr, &reply);
        if (result >= 0)
            result = sd_bus_message_read(reply, "b", &owned);
        sd_bus_message_unref(question);
        sd_bus_message_unref(reply);
        if (result >= 0)
            return owned != 0 ? BusAnswer::Yes : BusAnswer::No;
        if (result != -ETIMEDOUT || posix::CloseRequested() || !wait.KeepWaiting())
            return BusAnswer::None;
    }
}

// error is a negative errno, as sd-bus returns it, so its sign is turned for strerror.
[[noreturn]] void Lost(int error) {
    throw EOSError("the session bus is gone (" + std::string(std::strerror(-error)) + ")");
}

class GnomeWatch final : public IdleWatch {
  public:
    // Takes over bus. Both matches hold this as their data pointer, so the object must stay at one
    // address, hence no copying.
    explicit GnomeWatch(sd_bus* bus) : bus_(bus) {
        if (sd_bus_match_signal(bus_, &fired_, nullptr, kCore, kMonitor, "WatchFired", OnFired,
                                this) < 0 ||
            sd_bus_add_match(bus_, &leaves_, kMonitorLeaves, OnOwnerChanged, this) < 0) {
            // The destructor does not run for a constructor that throws, so the connection is
            // released here.
            Close();
            throw EOSError("cannot listen to GNOME's idle monitor on the session bus");
        }
    }
    ~GnomeWatch() override { Close(); }
    GnomeWatch(const GnomeWatch&) = delete;
    GnomeWatch& operator=(const GnomeWatch&) = delete;

    std::string_view Name() const override { return "GNOME's idle monitor on the session bus"; }
    int Descriptor() const override { return sd_bus_get_fd(bus_); }
    short Events() const override {
        int events = sd_bus_get_events(bus_);
        return events < 0 ? short(POLLIN) : short(events);
    }
    std::optional<std::uint64_t> Deadline() const override {
        std::optional<std::uint64_t> deadline = checkAt_;
        std::uint64_t busUs = 0;
        // sd-bus gives an absolute time in microseconds, with UINT64_MAX for none. It is rounded
        // up, 1500 us to 2 ms, so that the wait does not end before the bus is due. Comparing it
        // with checkAt_ needs posix::NowMs to count on the same monotonic clock.
        if (sd_bus_get_timeout(bus_, &busUs) > 0 && busUs != UINT64_MAX) {
            std::uint64_t busMs = (busUs + 999) / 1000;
            if (!deadline || busMs < *deadline)
                deadline = busMs;
        }
        return deadline;
    }

    void Arm(std::uint64_t idleMs) override {
        RemoveWatch();
        idleMs_ = idleMs;
        armedAt_ = posix::NowMs();
        checkAt_.reset();
        reached_ = false;
        // A signal that arrives during this blocking call is queued until Process, so OnFired sees
        // the new id. If the call throws, watchId_ stays 0 and no signal matches.
        watchId_ = Call<std::uint32_t>("AddIdleWatch", "u", "t", idleMs);
    }

    bool Process() override {
        // One call handles at most one message; 0 means nothing is left.
        for (;;) {
            int result = sd_bus_process(bus_, nullptr);
            if (result < 0)
                Lost(result);
            if (result == 0)
                break;
        }
        if (monitorGone_)
            throw EOSError("GNOME's idle monitor has left the session bus");
        if (checkAt_ && posix::NowMs() >= *checkAt_) {
            checkAt_.reset();
            // A shorter idle time means there was input since arming. The watch is still
            // registered and fires again when the interval is reached.
            reached_ = Call<std::uint64_t>("GetIdletime", "t", "") >= idleMs_;
        }
        // Reading clears the flag, so one firing is reported once.
        bool reached = reached_;
        reached_ = false;
        return reached;
    }

    // No session manager on the bus inhibits nothing.
    bool Inhibited() override {
        sd_bus_message* reply = nullptr;
        int inhibited = 0;
        if (sd_bus_call_method(bus_, kSessionManager, kSessionManagerPath, kSessionManager,
                               "IsInhibited", nullptr, &reply, "u", kInhibitIdle) < 0 ||
            sd_bus_message_read(reply, "b", &inhibited) < 0)
            inhibited = 0;
        sd_bus_message_unref(reply);
        return inhibited != 0;
    }

  private:
    // A call to the idle monitor that answers one value of type answerType.
    template <class Answer, class... Args>
    Answer Call(const char* method, const char* answerType, const char* types, Args... args) {
        // The arguments pass through C varargs unchecked: Answer and Args must have the exact
        // widths the type strings name, "u" 32 bits and "t" 64.
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        Answer answer{};
        int result = sd_bus_call_method(bus_, kMonitor, kCore, kMonitor, method, &error, &reply,
                                        types, args...);
        if (result >= 0)
            result = sd_bus_message_read(reply, answerType, &answer);
        sd_bus_message_unref(reply);
        // Copied before sd_bus_error_free releases the message.
        std::string why = error.message != nullptr ? error.message : std::strerror(-result);
        sd_bus_error_free(&error);
        if (result < 0)
            throw EOSError(std::string("GNOME's idle monitor did not answer ") + method + ": " +
                           why);
        return answer;
    }

    // A watch fires when the idle time reaches its interval: at once when it was already there as
    // the watch was added, which is before the count from zero ends; then the idle time is asked
    // again when it does.
    static int OnFired(sd_bus_message* message, void* data, sd_bus_error*) {
        auto& self = *static_cast<GnomeWatch*>(data);
        std::uint32_t id = 0;
        // A signal from a watch since replaced can still be queued; its id no longer matches.
        if (sd_bus_message_read(message, "u", &id) < 0 || id != self.watchId_ || self.watchId_ == 0)
            return 0;
        // Armed at 1000 for 300000 ms, the count ends at 301000. A firing at 1050 only sets
        // checkAt_ to 301000; one at 501000 sets reached_ directly.
        std::uint64_t countEnds = self.armedAt_ + self.idleMs_;
        if (posix::NowMs() >= countEnds)
            self.reached_ = true;
        else
            self.checkAt_ = countEnds;
        return 0;
    }

    static int OnOwnerChanged(sd_bus_message* message, void* data, sd_bus_error*) {
        const char* name = nullptr;
        const char* before = nullptr;
        const char* after = nullptr;
        // An empty new owner means the name was given up; a direct handover to another owner does
        // not count.
        if (sd_bus_message_read(message, "sss", &name, &before, &after) >= 0 && after != nullptr &&
            *after == '\0')
            static_cast<GnomeWatch*>(data)->monitorGone_ = true;
        return 0;
    }

    // The result is ignored: once the id is cleared, OnFired drops whatever the old watch still
    // sends.
    void RemoveWatch() {
        if (watchId_ != 0)
            sd_bus_call_method(bus_, kMonitor, kCore, kMonitor, "RemoveWatch", nullptr, nullptr,
                               "u", watchId_);
        watchId_ = 0;
    }

    void Close() {
        // Unref accepts null, so this also serves a constructor that failed at its first match.
        sd_bus_slot_unref(fired_);
        sd_bus_slot_unref(leaves_);
        sd_bus_flush_close_unref(bus_);
    }

    sd_bus* bus_;
    sd_bus_slot* fired_ = nullptr;
    sd_bus_slot* leaves_ = nullptr;
    // 0 while no watch is registered.
    std::uint32_t watchId_ = 0;
    std::uint64_t idleMs_ = 0;
    std::uint64_t armedAt_ = 0;
    std::optional<std::uint64_t> checkAt_;
    bool reached_ = false;
    bool monitorGone_ = false;
};

} // namespace

std::unique_ptr<IdleWatch> WatchGnome() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0)
        return nullptr;
    AnswerWait wait("the session bus");
    BusAnswer owned = HasOwner(bus, kMonitor, wait);
    if (owned == BusAnswer::Yes)
        return std::make_unique<GnomeWatch>(bus);
    sd_bus_flush_close_unref(bus);
    if (owned == BusAnswer::None && wait.Exhausted())
        wait.GiveUp();
    return nullptr;
}

} // namespace forms::idle
