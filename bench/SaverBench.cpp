// The saver with its animation ticks logged (see TickLog.h): the program's start, plus the log.
// Built twice for each measurement, with the saver's frame and with the literal one
// (TAVIK_LITERAL_FRAME, see tools/measuring/LiteralFrame.h), and never shipped.
#include "bench/BenchProgram.h"
#include "bench/TickLog.h"
#include "saver/MainUnit.h"
#include "shell/StartUp.h"
#ifdef TAVIK_LITERAL_FRAME
#include "tools/measuring/LiteralFrame.h"
#endif

int tavik::bench::RunProgram() {
    forms::TApplication application;
    if (!tavik::StartUp(application, Main))
        return 1;
#ifdef TAVIK_LITERAL_FRAME
    tavik::measuring::UseLiteralFrame(*Main);
#endif
    tavik::bench::LogTicksOf(*Main->TimerMaluj);
    application.Run();
    tavik::bench::WriteTickLog();
    return 0;
}
