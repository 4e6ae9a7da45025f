#include "bench/TickLog.h"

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
#include <new>
#include <vector>

namespace tavik::bench {
namespace {

std::size_t allocatedBytes = 0; // the message loop is the program's only thread

struct Tick {
    long long microseconds;
    std::size_t allocated;
};

// Reserved once for more than an hour at 50 ticks a second, so that noting a tick never
// allocates.
constexpr std::size_t kMaxTicks = 1 << 18;
std::vector<Tick> ticks;

// The clock the measurement reads too: Wine's performance counter is the Linux monotonic clock.
#ifdef _WIN32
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
    return (long long)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}
#endif

void NoteTick() {
    if (ticks.size() < kMaxTicks)
        ticks.push_back({NowMicroseconds(), allocatedBytes});
}

} // namespace

void LogTicksOf(forms::TTimer& timer) {
    ticks.reserve(kMaxTicks);
    NowMicroseconds();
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

#ifdef _WIN32
namespace {

[[gnu::noinline]] void* Allocate(std::size_t size) {
    tavik::bench::allocatedBytes += size;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

} // namespace

// Every allocation of the program's own code is counted: the system's DLLs allocate from their
// own heaps.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#else
// Every allocation of the process is counted, Xlib's and the C++ runtime's with the program's:
// glibc lets a program define malloc, and its own allocator stays reachable under these names.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

void* malloc(std::size_t size) noexcept {
    tavik::bench::allocatedBytes += size;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    tavik::bench::allocatedBytes += count * size;
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    tavik::bench::allocatedBytes += size;
    return __libc_realloc(p, size);
}
}
#endif
