// A bench program on X11: the saver's command line and its own full-screen window, like `tavik`
// without its hack mode, and the log of its presents (PresentLog.h). The bench programs run
// beside `tavik` in the native measurement.
#include "bench/BenchProgram.h"
#include "bench/PresentLog.h"
#include "forms/fonts/TextPainter.h"
#include "forms/host/Host.h"
#include "forms/x11/X11Session.h"
#include "shell/ProgramOptions.h"

#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

namespace tavik {
std::string_view MainDescription();
namespace bench {
std::string_view FloorDescription();
}
} // namespace tavik

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv, argv + argc);
    forms::host::Options options;
    options.programName = args.empty() ? "bench" : args[0];
    options.commandLine = tavik::ReadProgramOptions(args, nullptr).formCommandLine;
    options.resources.emplace("TMAIN", tavik::MainDescription());
    options.resources.emplace("TFLOOR", tavik::bench::FloorDescription());
    forms::x11::Options x11;
    x11.programName = options.programName;
    // As the program does, before the start-up window's first paint.
    forms::fonts::LoadConfiguration();
    try {
        forms::host::Session open(forms::x11::Open(x11), options);
        tavik::bench::OpenPresentLog();
        int status = tavik::bench::RunProgram();
        tavik::bench::WritePresentLog();
        return status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", options.programName.c_str(), error.what());
        return 1;
    }
}
