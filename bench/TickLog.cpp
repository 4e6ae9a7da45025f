#include "bench/TickLog.h"

#include "tools/measuring/AllocationCounter.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <ctime>
#endif

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tavik::bench {
namespace {

struct Tick {
    long long microseconds;
    std::size_t allocated;
};

// Reserved once for more than an hour at 50 ticks a second, so that noting a tick never
// allocates.
constexpr std::size_t kMaxTicks = 1 << 18;
std::vector<Tick> ticks;

#ifdef _WIN32
// The program's own allocations: the system's DLLs allocate from heaps of their own.
std::size_t AllocatedSoFar() { return measuring::AllocatedBytes(); }
#else
std::size_t mallocBytes = 0; // the event loop is the program's only thread

// Every allocation of the process: Xlib's, the C++ runtime's operator new and the program's
// all come through malloc (the definitions at the end of this file).
std::size_t AllocatedSoFar() { return mallocBytes; }
#endif

void NoteTick() {
    if (ticks.size() < kMaxTicks)
        ticks.push_back({NowMicroseconds(), AllocatedSoFar()});
}

} // namespace

#ifdef _WIN32
// Wine's performance counter is the Linux monotonic clock, which the measurement reads too.
long long NowMicroseconds() {
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart / frequency * 1000000 + now.QuadPart % frequency * 1000000 / frequency;
}
#else
long long NowMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
#endif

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
    for (const Tick& tick : ticks)
        std::fprintf(file, "%lld %llu\n", tick.microseconds,
                     static_cast<unsigned long long>(tick.allocated));
    std::fclose(file);
}

} // namespace tavik::bench

#ifndef _WIN32
// glibc lets a program define the allocation functions; its own stay reachable under these
// names, and free and the aligned ones need no counting wrapper.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

void* malloc(std::size_t size) noexcept {
    tavik::bench::mallocBytes += size;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    tavik::bench::mallocBytes += count * size;
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    tavik::bench::mallocBytes += size;
    return __libc_realloc(p, size);
}
}
#endif
