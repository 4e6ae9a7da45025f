// The landscape step and one whole frame on the simulated raster, with the bytes each allocates.
#include "saver/Landscape.h"
#include "shell/SimProgram.h"
#include "tools/measuring/AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace {

void ReportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["bytes_allocated_per_frame"] = benchmark::Counter(
        double(tavik::measuring::AllocatedBytes() - before), benchmark::Counter::kAvgIterations);
}

void LandscapeStep(benchmark::State& state) {
    int width = int(state.range(0));
    int height = int(state.range(1));
    tavik::Heights heights(std::size_t(width) + tavik::kSpareColumns, height / 2);
    tavik::Random random;
    std::int32_t slope = 0;
    std::size_t before = tavik::measuring::AllocatedBytes();
    for (auto _ : state) {
        slope = tavik::StepLandscape(heights, slope, width, height, std::int32_t(random.Draw(41)));
        benchmark::DoNotOptimize(heights.data());
    }
    ReportAllocations(state, before);
}

// One animation tick of the running saver: erase pass, landscape step and draw pass.
void WholeFrame(benchmark::State& state) {
    tavik::SimProgram program({int(state.range(0)), int(state.range(1)), "Tavik.scr /s", true});
    auto& world = program.World();
    world.Advance(100 + 10 * 20);
    std::size_t before = tavik::measuring::AllocatedBytes();
    for (auto _ : state)
        world.Advance(20);
    ReportAllocations(state, before);
}

#define SIZES Args({640, 480})->Args({1920, 1080})->Args({3840, 2160})
BENCHMARK(LandscapeStep)->SIZES;
BENCHMARK(WholeFrame)->SIZES->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
