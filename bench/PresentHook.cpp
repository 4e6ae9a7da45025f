// Where the present log meets the form library's host. The X11 backend of this build keeps a log
// of its own (TAVIK_X11_PRESENT_LOG) and reports its presents to nobody else, so there is nothing
// to watch: the bench programs' log stays closed.
#include "bench/PresentLog.h"

bool tavik::bench::WatchHostPresents() { return false; }
