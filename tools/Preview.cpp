// tavik-preview: runs the saver on the simulated window system and saves the screen as a PNG.
#include "shell/SimProgram.h"
#include "tools/Arguments.h"
#include "tools/PngImage.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

using tools::OptionRead;

// Renders one picture of the simulated program and writes it to a PNG file. Parse accepts either a
// frame count or the start-up window, and main picks the matching renderer: StartUpWindow takes
// the window's own surface, SaverScreen advances the simulated clock and takes the whole screen.
// Both rely on the size that Parse has made sure is there.
constexpr const char* kUsage =
    "usage: tavik-preview --size WIDTHxHEIGHT (--frames N | --start-up) OUT.png  (1..16384 per "
    "side, N >= 0; --start-up: the start-up window's client area on that screen)";

struct Options {
    std::optional<tools::ScreenSize> size;
    // Optional, so that a count of 0, the screen right after the start-up tick, differs from no
    // count at all.
    std::optional<std::uint64_t> frames;
    bool startUp = false;
    std::string output;
};

// --frames and --start-up each once, and not both.
std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        OptionRead read = tools::ReadSizeOption(argc, argv, i, options.size);
        // Once --start-up has been seen, --frames is no longer read as an option and falls through
        // to the refusal below; the reverse order is turned down by the condition on --start-up.
        if (read == OptionRead::Other && !options.startUp)
            read = tools::ReadOption(argc, argv, i, "--frames", options.frames,
                                     tools::WholeNumber<std::uint64_t>);
        if (read == OptionRead::Refused)
            return std::nullopt;
        if (read == OptionRead::Taken)
            continue;
        if (arg == "--start-up" && !options.frames && !options.startUp)
            options.startUp = true;
        else if (!arg.starts_with("-") && options.output.empty())
            options.output = arg;
        else
            return std::nullopt;
    }
    if (!options.size || (!options.frames && !options.startUp) || options.output.empty())
        return std::nullopt;
    return options;
}

// The start-up window as it shows before its tick: any argument but the saver's.
forms::raster::Surface StartUpWindow(const Options& options) {
    tavik::SimProgram program({options.size->width, options.size->height, "Tavik.scr /c", true});
    program.World().Pump();
    return program.Window().shown;
}

forms::raster::Surface SaverScreen(const Options& options) {
    tavik::SimProgram program({options.size->width, options.size->height, "Tavik.scr /s", true});
    auto& world = program.World();
    world.Advance(100); // the start-up tick
    // The same steps as in tavik-match, so --frames 3 shows what that tool numbers frame 3, at 100
    // + 3 * 20 = 160.
    for (std::uint64_t frame = 0; frame < *options.frames; ++frame)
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
    // Only the chosen renderer runs. SaverScreen dereferences frames, which Parse guarantees to
    // hold a value whenever startUp is false.
    if (!tools::WritePng(options->startUp ? StartUpWindow(*options) : SaverScreen(*options),
                         options->output)) {
        std::fprintf(stderr, "tavik-preview: cannot write %s\n", options->output.c_str());
        return 1;
    }
    return 0;
}
