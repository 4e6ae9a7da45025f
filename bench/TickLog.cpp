#include "bench/TickLog.h"

#include "tests/AllocationCounter.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tavik::bench {
namespace {

struct Tick {
    LONGLONG time;
    std::size_t allocated;
};

// Reserved once for more than an hour at 50 ticks a second, so that noting a tick never
// allocates.
constexpr std::size_t kMaxTicks = 1 << 18;
std::vector<Tick> ticks;

void NoteTick() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    if (ticks.size() < kMaxTicks)
        ticks.push_back({now.QuadPart, testing::AllocatedBytes()});
}

} // namespace

void LogTicksOf(forms::TTimer& timer) {
    ticks.reserve(kMaxTicks);
    forms::TNotifyEvent handler = timer.OnTimer();
    timer.SetOnTimer([handler](forms::TObject* sender) {
        NoteTick();
        if (handler)
            handler(sender);
    });
}

void WriteTickLog() {
    const char* path = std::getenv("TAVIK_TICK_LOG");
    if (path == nullptr)
        return;
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr)
        return;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (const Tick& tick : ticks)
        std::fprintf(file, "%lld %llu\n", tick.time * 1000000 / frequency.QuadPart,
                     static_cast<unsigned long long>(tick.allocated));
    std::fclose(file);
}

} // namespace tavik::bench
