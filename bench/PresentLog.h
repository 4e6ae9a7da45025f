// Benchmark builds only: what every present brought to the screen, for the native measurement
// (bench/measure-native.sh): kept in memory when the environment variable TAVIK_PRESENT_LOG
// names a file, and written there when the program ends. The form library's host reports each
// present; noting one never allocates. `tavik` carries none of this.
#pragma once

#include <cstdint>

namespace tavik::bench {

// Reads the variable and, when it names a file, reserves the log's room and has the host report
// every present from then on. Once, after the window system is open and before the forms run.
void OpenPresentLog();

// Keeps one present's figures with the time it was reported, while the log has room: the
// drawing requests it made, the pixels that differed from the screen's and the pixels its
// requests carried. Never allocates.
void NotePresent(std::uint32_t requests, std::uint32_t changed, std::uint32_t sent);

// One line per present: microseconds on the monotonic clock (TickLog.h's clock), then requests,
// changed and sent pixels, separated by spaces. Nothing when the log is not open.
void WritePresentLog();

// Has the host call NotePresent after each present; false where the host reports none
// (PresentHook.cpp).
bool WatchHostPresents();

} // namespace tavik::bench
