#include "shell/IdleSaver.h"

#include "forms/Types.h"
#include "forms/idle/IdleWatch.h"
#include "forms/posix/Wait.h"
#include "shell/DisplayChoice.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace tavik {

namespace {

using forms::idle::IdleWatch;
using WatchOpener = std::unique_ptr<IdleWatch> (*)();

// Debian 12's C library declares pidfd_open without C linkage for C++.
int OpenPidFd(pid_t pid) { return int(syscall(SYS_pidfd_open, pid, 0)); }

// A saver asked to end is given this long before it is killed.
constexpr std::uint64_t kSaverEndsWithinMs = 10'000;

// The ways to watch, in the display choice's order: on Wayland the compositor's protocol, and
// GNOME's bus where the compositor (mutter) has none; on X11 GNOME's bus first, for its
// inhibitors, then the X server's own idle time. Null when a close signal came while a way slow
// to answer was waited for.
std::unique_ptr<IdleWatch> OpenWatch() {
    for (const DisplaySystem* system : DisplayCandidates(std::getenv, false)) {
        std::array<WatchOpener, 2> openers{forms::idle::WatchWayland, forms::idle::WatchGnome};
        if (system->name == "x11")
            openers = {forms::idle::WatchGnome, forms::idle::WatchX11};
        for (WatchOpener open : openers) {
            if (std::unique_ptr<IdleWatch> watch = open())
                return watch;
            if (forms::posix::CloseRequested())
                return nullptr;
        }
    }
    throw forms::EOSError("no idle time to watch: no Wayland compositor with an idle protocol, "
                          "no GNOME idle monitor and no X display answer");
}

// The saver as a process of its own, the program itself started with /s: it is `tavik /s` in
// every way, and ends when the watcher does, however the watcher ends.
class SaverProcess {
  public:
    SaverProcess(const SaverProcess&) = delete;
    SaverProcess& operator=(const SaverProcess&) = delete;
    ~SaverProcess() { Stop(); }

    bool Running() const { return pid_ > 0; }
    int Descriptor() const { return pidfd_; }

    // The program's file, as it was when the watcher started: the saver's process then bears the
    // program's name, as `tavik /s` started by hand does.
    explicit SaverProcess(std::string program) : program_(std::move(program)) {}

    void Start(const std::vector<std::string>& command) {
        std::vector<char*> argv;
        for (const std::string& arg : command)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        pid_t parent = getpid();
        pid_t pid = fork();
        if (pid < 0)
            throw forms::EOSError("cannot start the saver: no new process");
        if (pid == 0)
            BecomeSaver(parent, program_.c_str(), argv.data());
        pid_ = pid;
        pidfd_ = OpenPidFd(pid);
        if (pidfd_ < 0) {
            Stop();
            throw forms::EOSError("cannot watch the saver's process");
        }
    }

    // The saver has ended: its process is reaped, and an end other than its own clean one is
    // told in a line.
    void Reap() {
        if (!Running())
            return;
        int status = 0;
        waitpid(pid_, &status, 0);
        if (WIFSIGNALED(status))
            std::fprintf(stderr, "tavik: the saver was ended by signal %d\n", WTERMSIG(status));
        else if (WEXITSTATUS(status) != 0)
            std::fprintf(stderr, "tavik: the saver ended with status %d\n", WEXITSTATUS(status));
        close(pidfd_);
        pid_ = -1;
        pidfd_ = -1;
    }

    // Asks the saver to end, as the session's end asks the program, and waits for it.
    void Stop() {
        if (!Running())
            return;
        kill(pid_, SIGTERM);
        if (!forms::posix::WaitReadable(pidfd_, forms::posix::NowMs() + kSaverEndsWithinMs) &&
            !Ended())
            kill(pid_, SIGKILL);
        Reap();
    }

  private:
    bool Ended() const {
        siginfo_t info{};
        return waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == pid_;
    }

    // In the new process: only what is safe between fork and exec.
    [[noreturn]] static void BecomeSaver(pid_t parent, const char* program, char* const* argv) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        execv(program, argv);
        _exit(127);
    }

    std::string program_;
    pid_t pid_ = -1;
    int pidfd_ = -1;
};

std::string ProgramFile() {
    std::array<char, 4096> path{};
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        throw forms::EOSError("cannot find the program's own file to run the saver with");
    return std::string(path.data(), std::size_t(length));
}

void SayWhatItWatches(const IdleWatch& watch, std::uint64_t idleMs) {
    std::printf("tavik: the saver starts after %llu s without input, as %.*s tells\n",
                static_cast<unsigned long long>(idleMs / 1000), int(watch.Name().size()),
                watch.Name().data());
    std::fflush(stdout);
}

// One wait on the watch, the running saver's end, the close signals and the watch's deadline.
// Tells whether the saver has ended.
bool WaitForAny(IdleWatch& watch, const SaverProcess& saver) {
    std::array<pollfd, 2> fds{
        {{watch.Descriptor(), watch.Events(), 0}, {saver.Descriptor(), POLLIN, 0}}};
    forms::posix::WaitReady(std::span(fds.data(), saver.Running() ? 2 : 1), watch.Deadline());
    return saver.Running() && fds[1].revents != 0;
}

} // namespace

int RunIdle(const IdleOptions& options) {
    forms::posix::CatchCloseSignals();
    std::unique_ptr<IdleWatch> watch = OpenWatch();
    if (!watch)
        return 0;
    SayWhatItWatches(*watch, options.idleMs);
    watch->Arm(options.idleMs);
    SaverProcess saver(ProgramFile());
    for (;;) {
        bool saverEnded = WaitForAny(*watch, saver);
        if (forms::posix::TakeCloseRequest())
            return 0;
        if (saverEnded) {
            saver.Reap();
            watch->Arm(options.idleMs);
        }
        if (!watch->Process() || saver.Running())
            continue;
        if (watch->Inhibited())
            watch->Arm(options.idleMs);
        else
            saver.Start(options.saverCommand);
    }
}

} // namespace tavik
