/*
 * Collects present records in memory and writes them out as text on request. A non-empty path is
 * what marks the log as open: OpenPresentLog sets it once, and the other functions test it first.
 */
#include "forms/x11/PresentLog.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace forms::x11 {

namespace {

// An hour and more at 50 presents a second.
constexpr std::size_t kMaxRecords = 1 << 18;

std::string path;
std::vector<PresentRecord> records;

} // namespace

void OpenPresentLog() {
    const char* named = std::getenv("TAVIK_X11_PRESENT_LOG");
    if (named == nullptr || *named == '\0' || !path.empty())
        return;
    path = named;
    records.reserve(kMaxRecords);
}

bool PresentLogOpen() { return !path.empty(); }

void NotePresent(const PresentRecord& record) {
    // Beyond 262144 records new ones are dropped, which keeps push_back within the reserved room.
    if (!path.empty() && records.size() < kMaxRecords)
        records.push_back(record);
}

void WritePresentLog() {
    if (path.empty())
        return;
    if (std::FILE* file = std::fopen(path.c_str(), "w")) {
        for (const PresentRecord& r : records)
            std::fprintf(file, "%lld %u %u %u %u\n", static_cast<long long>(r.microseconds),
                         r.requests, r.examined, r.changed, r.sent);
        std::fclose(file);
    }
    records.clear();
}

} // namespace forms::x11
