// Tavik on the simulated window system: the same start-up as Tavik.scr, then stepped by the
// caller through the world's clock instead of a blocking message loop.
#pragma once

#include "forms/Forms.h"
#include "forms/sim/SimWorld.h"
#include "saver/MainUnit.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

std::string_view MainDescription();

// Windows' taskbar, which the simulated screen shows along its bottom edge.
constexpr const char* kTaskbarClass = "Shell_TrayWnd";
constexpr int kTaskbarHeight = 28;

// Whether the simulated screen shows the taskbar.
bool TaskbarVisible();

struct SimRun {
    int screenWidth = 1024;
    int screenHeight = 768;
    std::string commandLine = "Tavik.scr /s";
    bool taskbar = true;
    int pixelsPerInch = 96;                     // the screen's
    std::string description{MainDescription()}; // stored for TMain
    // Several monitors instead of one of the size above, and the saver's by name, as --output
    // gives it: the start throws as a session's start does when none has that name.
    std::vector<forms::host::Monitor> monitors = {};
    std::string output = {};
};

// One run of the program: resets the simulated world, starts the program as Tavik.scr starts
// and shows the start-up window. The world's clock then decides what happens; Advance(100)
// brings the start-up tick. A damaged description leaves the program reported and without a
// form.
class SimProgram {
  public:
    explicit SimProgram(const SimRun& run);
    ~SimProgram();
    SimProgram(const SimProgram&) = delete;
    SimProgram& operator=(const SimProgram&) = delete;

    forms::sim::World& World() { return forms::sim::World::Get(); }
    TMain& Form() { return *Main; }
    forms::sim::Window& Window() { return forms::sim::World::WindowOf(Main->Window()); }
    // The program has ended: its message loop has received the quit message.
    bool Ended() { return World().QuitReceived(); }

  private:
    std::unique_ptr<forms::TApplication> application_;
};

} // namespace tavik
