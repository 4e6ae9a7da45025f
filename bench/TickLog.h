// Benchmark builds only: the moment of every tick of one timer, and how many bytes the program
// had allocated by then, kept in memory and written out when the program ends, so that the
// measurement script can tell how often and how evenly the timer really ticked and whether a
// frame allocates. Tavik.scr carries none of this.
#pragma once

#include "forms/Components.h"

namespace tavik::bench {

// Microseconds on the clock the measurement reads too: the monotonic clock (under Wine, the
// performance counter, which is the same).
long long NowMicroseconds();

// Wraps the timer's handler: each tick first notes the time, then runs the handler as before.
void LogTicksOf(forms::TTimer& timer);

// Writes the noted ticks to the file named by the environment variable TAVIK_TICK_LOG, one a
// line: microseconds of the performance counter, then the bytes allocated with operator new
// since the start. Does nothing when the variable is unset.
void WriteTickLog();

} // namespace tavik::bench
