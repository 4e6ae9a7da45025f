#include "bench/TickLog.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace tavik::bench {
namespace {

std::size_t allocatedBytes = 0; // the message loop is the program's only thread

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
        ticks.push_back({now.QuadPart, allocatedBytes});
}

[[gnu::noinline]] void* Allocate(std::size_t size) {
    allocatedBytes += size;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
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

// Every allocation of the benchmark builds is counted.
void* operator new(std::size_t size) { return tavik::bench::Allocate(size); }
void* operator new[](std::size_t size) { return tavik::bench::Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
