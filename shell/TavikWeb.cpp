// Tavik's program entry in a browser: the page starts the program with its query as the command
// line (tavik_start), and the browser's event loop runs it (tavik_pump) until it ends; then the
// page may start it again. The program starts as on every other platform.
#include "forms/Forms.h"
#include "forms/host/Host.h"
#include "forms/web/WebBackend.h"
#include "saver/MainUnit.h"
#include "shell/DisplayChoice.h"
#include "shell/StartUp.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

namespace tavik {
std::string_view MainDescription();
}

// The page's message for an error before the forms can show it themselves.
EM_JS(void, tavik_page_failed, (const char* text), {
    Module.tavikPage.report("Tavik", UTF8ToString(text));
    Module.tavikPage.closed();
});

namespace {

constexpr const char* kProgram = "tavik";

// One run of the program; the options outlive the session, the session the forms.
struct Run {
    forms::host::Options options;
    std::unique_ptr<forms::host::Session> session;
    std::unique_ptr<forms::TApplication> application;
};

std::unique_ptr<Run> run;

// The forms go first, then the window system; its close tells the page the program has ended.
void End() {
    if (!run)
        return;
    run->application.reset();
    Main = nullptr;
    run.reset();
}

const forms::host::Backend& OpenDisplay() {
    tavik::ProgramOptions options;
    std::vector<const tavik::DisplaySystem*> systems = tavik::DisplayCandidates(std::getenv, false);
    const forms::host::Backend* backend = systems.front()->open(options);
    if (backend == nullptr)
        throw forms::EOSError(std::string(systems.front()->silence));
    return *backend;
}

} // namespace

extern "C" {

// Handles what has come and what is due; ends the program once it has quit.
EMSCRIPTEN_KEEPALIVE void tavik_pump() {
    if (!run)
        return;
    if (!forms::web::Pump())
        End();
}

// Starts the program with these arguments (UTF-8, length bytes) after its name, unless one runs;
// false when it did not start (the page has been told why).
EMSCRIPTEN_KEEPALIVE int tavik_start(const char* arguments, int length) {
    if (run)
        return 0;
    run = std::make_unique<Run>();
    run->options.programName = kProgram;
    std::string_view given(arguments, std::size_t(std::max(length, 0)));
    run->options.commandLine =
        std::string(kProgram) + (given.empty() ? "" : " ") + std::string(given);
    run->options.resources.emplace("TMAIN", tavik::MainDescription());
    try {
        run->session = std::make_unique<forms::host::Session>(OpenDisplay(), run->options);
    } catch (const std::exception& error) {
        run.reset();
        tavik_page_failed(error.what());
        return 0;
    }
    run->application = std::make_unique<forms::TApplication>();
    if (!tavik::StartUp(*run->application, Main)) {
        End();
        return 0;
    }
    run->application->ShowMainForm();
    tavik_pump();
    return 1;
}

} // extern "C"
