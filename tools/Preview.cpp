// tavik-preview: runs the saver on the simulated window system and saves the screen as a PNG.
#include "shell/SimProgram.h"
#include "tools/Arguments.h"
#include "tools/PngImage.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: tavik-preview --size WIDTHxHEIGHT (--frames N | --start-up) OUT.png  (1..16384 per "
    "side, N >= 0; --start-up: the start-up window's client area on that screen)";

struct Options {
    int width = 0;
    int height = 0;
    std::uint64_t frames = 0;
    bool startUp = false;
    std::string output;
};

std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    bool haveSize = false;
    bool haveFrames = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--size" && i + 1 < argc && !haveSize) {
            auto size = tools::ParseScreenSize(argv[++i]);
            if (!size)
                return std::nullopt;
            options.width = size->width;
            options.height = size->height;
            haveSize = true;
        } else if (arg == "--frames" && i + 1 < argc && !haveFrames) {
            auto frames = tools::WholeNumber<std::uint64_t>(argv[++i]);
            if (!frames)
                return std::nullopt;
            options.frames = *frames;
            haveFrames = true;
        } else if (arg == "--start-up" && !haveFrames) {
            options.startUp = true;
            haveFrames = true;
        } else if (!arg.starts_with("-") && options.output.empty()) {
            options.output = arg;
        } else {
            return std::nullopt;
        }
    }
    if (!haveSize || !haveFrames || options.output.empty())
        return std::nullopt;
    return options;
}

// The start-up window as it shows before its tick: any argument but the saver's.
forms::raster::Surface StartUpWindow(const Options& options) {
    tavik::SimProgram program({options.width, options.height, "Tavik.scr /c", true});
    program.World().Pump();
    return program.Window().shown;
}

forms::raster::Surface SaverScreen(const Options& options) {
    tavik::SimProgram program({options.width, options.height, "Tavik.scr /s", true});
    auto& world = program.World();
    world.Advance(100); // the start-up tick
    for (std::uint64_t frame = 0; frame < options.frames; ++frame)
        world.Advance(20);
    return world.Screenshot();
}

} // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = Parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    if (!tools::WritePng(options->startUp ? StartUpWindow(*options) : SaverScreen(*options),
                         options->output)) {
        std::fprintf(stderr, "tavik-preview: cannot write %s\n", options->output.c_str());
        return 1;
    }
    return 0;
}
