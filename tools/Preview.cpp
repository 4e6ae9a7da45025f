// tavik-preview: runs the saver on the simulated window system and saves the screen as a PNG.
#include "shell/SimEntry.h"
#include "tools/PngImage.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: tavik-preview --size WIDTHxHEIGHT --frames N OUT.png  (1..16384 per side, N >= 0)";
constexpr int kMaxSide = 16384;

struct Options {
    int width = 0;
    int height = 0;
    std::uint64_t frames = 0;
    std::string output;
};

template <class T> std::optional<T> WholeNumber(std::string_view text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool ParseSize(std::string_view text, Options& options) {
    std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    auto width = WholeNumber<int>(text.substr(0, x));
    auto height = WholeNumber<int>(text.substr(x + 1));
    if (!width || !height || *width < 1 || *height < 1 || *width > kMaxSide || *height > kMaxSide)
        return false;
    options.width = *width;
    options.height = *height;
    return true;
}

std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    bool haveSize = false;
    bool haveFrames = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--size" && i + 1 < argc && !haveSize) {
            haveSize = ParseSize(argv[++i], options);
            if (!haveSize)
                return std::nullopt;
        } else if (arg == "--frames" && i + 1 < argc && !haveFrames) {
            auto frames = WholeNumber<std::uint64_t>(argv[++i]);
            if (!frames)
                return std::nullopt;
            options.frames = *frames;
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

} // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = Parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    tavik::SimProgram program({options->width, options->height, "Tavik.scr /s", true});
    auto& world = program.World();
    world.Advance(100); // the start-up tick
    for (std::uint64_t frame = 0; frame < options->frames; ++frame)
        world.Advance(20);
    if (!tools::WritePng(world.Screenshot(), options->output)) {
        std::fprintf(stderr, "tavik-preview: cannot write %s\n", options->output.c_str());
        return 1;
    }
    return 0;
}
