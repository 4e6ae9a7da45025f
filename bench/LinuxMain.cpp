// A bench program on Linux: the saver's command line and its own full-screen window on the display
// system `tavik` would choose (Wayland or X11), like `tavik` without its hack mode, and the log of
// its presents (PresentLog.h). The bench programs run beside `tavik` in the native measurements.
#include "bench/BenchProgram.h"
#include "bench/PresentLog.h"
#include "forms/host/Host.h"
#include "shell/LinuxDisplay.h"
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
    tavik::ProgramOptions program = tavik::ReadProgramOptions(args, nullptr);
    forms::host::Options options;
    options.programName = args.empty() ? "bench" : args[0];
    options.commandLine = program.formCommandLine;
    options.resources.emplace("TMAIN", tavik::MainDescription());
    options.resources.emplace("TFLOOR", tavik::bench::FloorDescription());
    try {
        forms::host::Session open(tavik::OpenBackend(program), options);
        tavik::bench::OpenPresentLog();
        int status = tavik::bench::RunProgram();
        tavik::bench::WritePresentLog();
        return status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", options.programName.c_str(), error.what());
        return 1;
    }
}
