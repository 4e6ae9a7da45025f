/*
 * Keeps the figures of each present in memory and writes them to the named file at the end.
 * OpenPresentLog starts the reports, NotePresent stores them, and WritePresentLog must come last.
 * An empty path means that the log is not open.
 */
#include "bench/PresentLog.h"

#include "bench/TickLog.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tavik::bench {
namespace {

struct Present {
    long long microseconds;
    std::uint32_t requests;
    std::uint32_t changed;
    std::uint32_t sent;
};

// Reserved once for more than an hour at 50 presents a second, so that noting one never
// allocates.
constexpr std::size_t kMaxPresents = 1 << 18;

std::string path;
std::vector<Present> presents;

} // namespace

void OpenPresentLog() {
    const char* named = std::getenv("TAVIK_PRESENT_LOG");
    if (named == nullptr || *named == '\0' || !path.empty())
        return;
    // Room comes before the host is asked to report, so that even the first present finds it
    // reserved.
    presents.reserve(kMaxPresents);
    if (WatchHostPresents())
        path = named;
}

void NotePresent(std::uint32_t requests, std::uint32_t changed, std::uint32_t sent) {
    // Presents past the limit are dropped, because growing the vector would allocate.
    if (presents.size() < kMaxPresents)
        presents.push_back({NowMicroseconds(), requests, changed, sent});
}

void WritePresentLog() {
    if (path.empty())
        return;
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return;
    for (const Present& present : presents)
        std::fprintf(file, "%lld %u %u %u\n", present.microseconds, present.requests,
                     present.changed, present.sent);
    std::fclose(file);
}

} // namespace tavik::bench
