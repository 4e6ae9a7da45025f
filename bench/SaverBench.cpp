// The saver with its animation ticks logged (see TickLog.h): the program entry of Tavik.scr,
// plus the log. Built twice for the measurement, with the shipped frame and with the literal
// one, and never shipped.
#include "bench/TickLog.h"
#include "saver/MainUnit.h"
#include "shell/StartUp.h"

int main() {
    forms::TApplication application;
    if (!tavik::StartUp(application, Main))
        return 1;
    tavik::bench::LogTicksOf(*Main->TimerMaluj);
    application.Run();
    tavik::bench::WriteTickLog();
    return 0;
}
