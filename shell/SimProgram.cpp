#include "shell/SimProgram.h"

#include "shell/StartUp.h"

namespace tavik {

SimProgram::SimProgram(const SimRun& run) {
    auto& world = forms::sim::World::Get();
    world.Reset(run.screenWidth, run.screenHeight);
    world.commandLine = run.commandLine;
    world.pixelsPerInch = run.pixelsPerInch;
    world.resources["TMAIN"] = run.description;
    if (!run.taskbar)
        world.RemoveTaskbar();
    application_ = std::make_unique<forms::TApplication>();
    if (StartUp(*application_, Main))
        application_->ShowMainForm();
}

SimProgram::~SimProgram() {
    application_.reset();
    Main = nullptr;
}

} // namespace tavik
