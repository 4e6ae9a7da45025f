// tavik-match: finds the frame of the simulated saver that a screenshot of the real one shows.
// The landscape is the same on every run, so a picture of the running saver equals, pixel for
// pixel, the simulated screen after some number of frames. Prints that number, or writes the
// closest frame, the screenshot and their difference to OUTDIR.
#include "shell/SimProgram.h"
#include "tools/Arguments.h"
#include "tools/PngImage.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Looks for a screenshot among simulated frames by trying them in order. Parse turns the command
// line into Options, and main then steps one simulated program frame by frame, comparing each
// whole screen with the picture through DifferingPixels. A zero difference ends the search at
// once; otherwise the closest screen so far is kept and, after the last frame, goes to
// WriteReport, which saves it beside the screenshot and their Difference. The comparisons need
// equal dimensions, so main checks the size before the simulation starts.
constexpr const char* kUsage =
    "usage: tavik-match --size WIDTHxHEIGHT [--max-frames N] SHOT.png OUTDIR\n"
    "  exit 0: the screenshot is a frame of the simulated saver (its number is printed)\n"
    "  exit 1: it is none of frames 0..N; OUTDIR gets expected.png (the closest frame),\n"
    "          actual.png and diff.png (differing pixels in red)\n"
    "  exit 2: bad arguments or an unreadable screenshot";

struct Options {
    std::optional<tools::ScreenSize> size;
    // The limit is inclusive: the default compares 3001 screens, 0 to 3000.
    std::uint64_t maxFrames = 3000;
    std::string shot;
    std::string outDir;
};

std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // A taken option leaves i on its value, so the loop's increment moves past it; on Other, i
        // has not moved and arg is still the argument at hand.
        tools::OptionRead read = tools::ReadSizeOption(argc, argv, i, options.size);
        if (read == tools::OptionRead::Refused)
            return std::nullopt;
        if (read == tools::OptionRead::Taken)
            continue;
        // As the last argument, --max-frames fails this test and, beginning with a dash, ends in
        // the refusing branch.
        if (arg == "--max-frames" && i + 1 < argc) {
            auto frames = tools::WholeNumber<std::uint64_t>(argv[++i]);
            if (!frames)
                return std::nullopt;
            options.maxFrames = *frames;
        } else if (!arg.starts_with("-")) {
            positional.emplace_back(arg);
        } else {
            return std::nullopt;
        }
    }
    if (!options.size || positional.size() != 2)
        return std::nullopt;
    options.shot = positional[0];
    options.outDir = positional[1];
    return options;
}

using forms::raster::Surface;

// Both surfaces must have the same dimensions: the loop is bounded by a's pixels alone and indexes
// b with the same i.
std::uint64_t DifferingPixels(const Surface& a, const Surface& b) {
    std::uint64_t count = 0;
    auto pa = a.Pixels();
    auto pb = b.Pixels();
    for (std::size_t i = 0; i < pa.size(); ++i)
        count += pa[i] != pb[i] ? 1 : 0;
    return count;
}

// Differing pixels in red; the rest of the screenshot at a quarter of its brightness, to show
// where they are.
Surface Difference(const Surface& expected, const Surface& actual) {
    Surface diff(actual.Width(), actual.Height());
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x) {
            // Shifting the whole colour pushes the low two bits of one channel into the top of the
            // next, and the mask clears them: 0x000100 becomes 0x000040 and then 0, while 0xFFFFFF
            // ends as 0x3F3F3F.
            forms::TColor a = actual.Pixel(x, y);
            if (a != expected.Pixel(x, y))
                diff.SetPixel(x, y, 0x0000FF);
            else
                diff.SetPixel(x, y, (a >> 2) & 0x3F3F3F);
        }
    return diff;
}

// A null expected means the screenshot has another size; then only actual.png is written, since
// Difference reads both surfaces at the same coordinates.
bool WriteReport(const std::string& outDir, const Surface* expected, const Surface& actual) {
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    std::filesystem::path dir(outDir);
    bool written = tools::WritePng(actual, (dir / "actual.png").string());
    if (expected != nullptr) {
        written = written && tools::WritePng(*expected, (dir / "expected.png").string());
        written =
            written && tools::WritePng(Difference(*expected, actual), (dir / "diff.png").string());
    }
    if (!written)
        std::fprintf(stderr, "tavik-match: cannot write the pictures to %s\n", outDir.c_str());
    return written;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = Parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    std::optional<Surface> shot = tools::ReadPng(options->shot);
    if (!shot) {
        std::fprintf(stderr, "tavik-match: cannot read %s\n", options->shot.c_str());
        return 2;
    }
    if (shot->Width() != options->size->width || shot->Height() != options->size->height) {
        std::printf("the screenshot is %dx%d, not %dx%d\n", shot->Width(), shot->Height(),
                    options->size->width, options->size->height);
        WriteReport(options->outDir, nullptr, *shot);
        return 1;
    }

    tavik::SimProgram program({options->size->width, options->size->height, "Tavik.scr /s", true});
    auto& world = program.World();
    world.Advance(100); // the start-up tick: the saver starts with a black screen, frame 0
    Surface closest;
    std::uint64_t closestFrame = 0;
    // Larger than any pixel count (at most 16384 * 16384 = 268435456), so frame 0, unless it
    // matches, becomes the first closest.
    std::uint64_t closestDifference = UINT64_MAX;
    for (std::uint64_t frame = 0; frame <= options->maxFrames; ++frame) {
        // Frame n is the screen after 100 + 20 * n of simulated time, so frame 3 comes at 160;
        // frame 0 is compared before any further advance.
        if (frame > 0)
            world.Advance(20);
        Surface screen = world.Screenshot();
        std::uint64_t difference = DifferingPixels(screen, *shot);
        if (difference == 0) {
            std::printf("frame %llu\n", static_cast<unsigned long long>(frame));
            return 0;
        }
        // Strictly less, so the earliest of equally close frames is kept.
        if (difference < closestDifference) {
            closestDifference = difference;
            closestFrame = frame;
            closest = std::move(screen);
        }
    }
    std::printf("no frame of 0..%llu matches; the closest, frame %llu, differs in %llu pixels\n",
                static_cast<unsigned long long>(options->maxFrames),
                static_cast<unsigned long long>(closestFrame),
                static_cast<unsigned long long>(closestDifference));
    WriteReport(options->outDir, &closest, *shot);
    return 1;
}
