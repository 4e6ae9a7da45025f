// What each present sent to the server, for the native measurement: kept in memory when the
// environment variable TAVIK_X11_PRESENT_LOG names a file, and written there when the session
// ends. Without the variable nothing is kept, and noting a present costs one test.
#pragma once

#include <cstdint>

namespace forms::x11 {

struct PresentRecord {
    std::int64_t microseconds = 0; // on the monotonic clock, when the present began
    std::uint32_t requests = 0;    // drawing requests queued: point lists or image puts
    std::uint32_t examined = 0;    // pixels in the rectangles marked as changed (none when the
                                   // changed pixels were recorded one by one)
    std::uint32_t changed = 0;     // pixels that differ from what the server shows (with only
                                   // rectangles known, all of theirs)
    std::uint32_t sent = 0;        // pixels in the requests
};

// Reads the variable and reserves the log's room; once, before the first present.
void OpenPresentLog();
bool PresentLogOpen();
// Keeps the record, if the log is open and has room left. Never allocates.
void NotePresent(const PresentRecord& record);
// One line per present, its fields in the order above, separated by spaces.
void WritePresentLog();

} // namespace forms::x11
