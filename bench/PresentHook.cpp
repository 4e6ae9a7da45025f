// Where the present log meets the form library's host, which reports every present to one
// observer.
#include "bench/PresentLog.h"
#include "forms/host/Host.h"

namespace {

void NoteStats(const forms::host::PresentStats& stats) {
    tavik::bench::NotePresent(stats.requests, stats.changed, stats.sent);
}

} // namespace

bool tavik::bench::WatchHostPresents() {
    forms::host::WatchPresents(&NoteStats);
    return true;
}
