/*
 * Runs the program on the one shared simulated world: the constructor sets the screen, command
 * line, resources and taskbar before the application starts, since start-up reads its surroundings
 * from that world.
 */
#include "shell/SimProgram.h"

#include "forms/WinApi.h"
#include "shell/StartUp.h"

namespace tavik {

SimProgram::SimProgram(const SimRun& run) {
    auto& world = forms::sim::World::Get();
    if (run.monitors.empty())
        world.Reset(run.screenWidth, run.screenHeight);
    else
        world.Reset(run.monitors, run.output);
    world.process.commandLine = run.commandLine;
    world.pixelsPerInch = run.pixelsPerInch;
    world.process.resources["TMAIN"] = run.description;
    // On a 1024 by 768 screen the taskbar takes rows 740 to 767.
    if (run.taskbar)
        world.AddOtherWindow(
            kTaskbarClass,
            {0, world.ScreenHeight() - kTaskbarHeight, world.ScreenWidth(), world.ScreenHeight()},
            forms::sim::kButtonFaceColor);
    application_ = std::make_unique<forms::TApplication>();
    if (StartUp(*application_, Main))
        application_->ShowMainForm();
}

bool TaskbarVisible() {
    auto handle = forms::api::FindWindowA(kTaskbarClass, nullptr);
    return handle != 0 && forms::sim::World::Get().OtherWindowVisible(handle);
}

SimProgram::~SimProgram() {
    application_.reset();
    // Main is a global, so without this it would keep its old value after the run.
    Main = nullptr;
}

} // namespace tavik
