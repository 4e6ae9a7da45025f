/*
 * Prepares the shared simulated world before the application exists, then creates and shows the
 * main form; on destruction the application goes first and the global Main is cleared after it.
 */
#include "shell/SimEntry.h"

namespace tavik {

SimProgram::SimProgram(const SimRun& run) {
    auto& world = forms::sim::World::Get();
    world.Reset(run.screenWidth, run.screenHeight);
    world.commandLine = run.commandLine;
    world.resources["TMAIN"] = std::string(MainDescription());
    if (!run.taskbar)
        world.RemoveTaskbar();
    application_ = std::make_unique<forms::TApplication>();
    application_->Initialize();
    application_->CreateForm(Main);
    application_->ShowMainForm();
}

SimProgram::~SimProgram() {
    application_.reset();
    Main = nullptr;
}

} // namespace tavik
