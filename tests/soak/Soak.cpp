// A long run of the saver at 1920x1080 on the simulated window system, for faults that only show
// with time: every frame the landscape stays inside its margins and the line lies where the
// landscape says; every 1000 frames nothing is left on the screen of earlier frames; after the
// first 1000 frames nothing is allocated and the resident memory stays where it was.
//   tavik_soak [frames]      (1000000 by default; at least 1000)
// Built with TAVIK_SANITIZE=ON it runs under AddressSanitizer and UndefinedBehaviorSanitizer.
#include "shell/SimProgram.h"
#include "tools/measuring/AllocationCounter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr long kSettleFrames = 1000;
// Resident memory may move by a few pages that the kernel or the sanitizers' runtime map on their
// own; a leak of even one landscape a frame would pass this within a few hundred frames.
constexpr long kRssSlackKiB = 256;

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class Soak {
  public:
    Soak() : program_({kWidth, kHeight, "Tavik.scr /s", true}) {}

    bool Start() {
        program_.World().Advance(100);
        return program_.Form().Running && !program_.Ended();
    }

    // One frame: exactly one step of the landscape, inside its margins, drawn where it lies.
    bool Frame(long frame) {
        program_.World().Advance(20);
        random_.Draw(41);
        const TMain& form = program_.Form();
        if (form.Random.Seed() != random_.Seed())
            return Violation(frame, "not exactly one frame in 20 ms");
        const tavik::Heights& heights = form.Heights;
        if (heights.size() < std::size_t(kWidth) + tavik::kSegmentColumns)
            return Violation(frame, "landscape shorter than the screen");
        for (int x = 0; x <= kWidth + 20; ++x) {
            const std::int32_t row = heights[std::size_t(x)];
            if (row < 10 || row > kHeight - 10)
                return Violation(frame,
                                 "column " + std::to_string(x) + " at row " + std::to_string(row));
        }
        const auto& client = program_.Window().Client();
        for (int x = 0; x < kWidth; ++x) {
            if (UnderTheBicycle(x))
                continue; // its black wheels may cover the line
            if (client.Pixel(x, heights[std::size_t(x)]) != forms::clWhite)
                return Violation(frame, "line missing at column " + std::to_string(x));
        }
        return true;
    }

    // Only the present frame is on the screen: white lies in each column between the rows of its
    // own and its neighbours' landscape, silver only in the bicycle's columns, the rest is black.
    bool Clean(long frame) {
        const auto& client = program_.Window().Client();
        const tavik::Heights& heights = program_.Form().Heights;
        for (int x = 0; x < kWidth; ++x) {
            auto at = [&](int column) { return heights[std::size_t(std::max(column, 0))]; };
            const std::int32_t low = std::min({at(x - 1), at(x), at(x + 1)});
            const std::int32_t high = std::max({at(x - 1), at(x), at(x + 1)});
            for (int y = 0; y < kHeight; ++y) {
                const forms::TColor pixel = client.Pixel(x, y);
                bool fits = pixel == forms::clBlack ||
                            (pixel == forms::clWhite && y >= low && y <= high) ||
                            (pixel == forms::clSilver && UnderTheBicycle(x));
                if (!fits)
                    return Violation(frame, "left over at column " + std::to_string(x) + ", row " +
                                                std::to_string(y));
            }
        }
        return true;
    }

    bool Ended() { return program_.Ended(); }
    std::size_t ErrorReports() { return program_.World().ErrorReports().size(); }

  private:
    static bool UnderTheBicycle(int x) { return x >= kWidth / 2 - 30 && x < kWidth / 2 + 20; }

    static bool Violation(long frame, const std::string& what) {
        std::fprintf(stderr, "frame %ld: %s\n", frame, what.c_str());
        return false;
    }

    tavik::SimProgram program_;
    tavik::Random random_; // the draws the saver must have made so far
};

} // namespace

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
    if (frames < kSettleFrames) {
        std::fprintf(stderr, "usage: tavik_soak [frames, at least %ld]\n", kSettleFrames);
        return 2;
    }

    Soak soak;
    bool ok = soak.Start();
    ResidentKiB(); // the reading's own first buffers are not the saver's
    if (!ok)
        std::fprintf(stderr, "the saver did not start\n");
    long rssSettled = 0;
    std::size_t allocationsSettled = 0;
    const auto begin = std::chrono::steady_clock::now();
    long frame = 1;
    for (; ok && frame <= frames; ++frame) {
        ok = soak.Frame(frame) && (frame % 1000 != 0 || soak.Clean(frame));
        if (frame == kSettleFrames) {
            rssSettled = ResidentKiB();
            allocationsSettled = tavik::measuring::Allocations();
        }
    }
    const auto elapsed = std::chrono::steady_clock::now() - begin;
    const std::size_t allocations = tavik::measuring::Allocations() - allocationsSettled;
    const long rssEnd = ResidentKiB();

    const double ms = std::chrono::duration<double, std::milli>(elapsed).count();
    std::printf("soak: %ld frames at %dx%d, %.4f ms per frame, RSS %ld KiB at frame %ld and %ld "
                "KiB at the end, %zu allocations after frame %ld\n",
                frame - 1, kWidth, kHeight, ms / double(frame - 1), rssSettled, kSettleFrames,
                rssEnd, allocations, kSettleFrames);
    if (ok && soak.Ended()) {
        std::fprintf(stderr, "the program ended on its own\n");
        ok = false;
    }
    if (ok && soak.ErrorReports() != 0) {
        std::fprintf(stderr, "error reports during the run\n");
        ok = false;
    }
    if (ok && allocations != 0) {
        std::fprintf(stderr, "frames allocate after the first %ld\n", kSettleFrames);
        ok = false;
    }
    if (ok && rssEnd > rssSettled + kRssSlackKiB) {
        std::fprintf(stderr, "resident memory grew by %ld KiB\n", rssEnd - rssSettled);
        ok = false;
    }
    return ok ? 0 : 1;
}
