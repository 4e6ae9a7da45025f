// The saver with its animation ticks logged (see TickLog.h): the program entry of Tavik.scr,
// plus the log. Built twice for the measurement, with the shipped frame and with the literal
// one, and never shipped.
#include "bench/TickLog.h"
#include "forms/Forms.h"
#include "saver/MainUnit.h"

#include <exception>

int main() {
    forms::TApplication application;
    try {
        forms::Application->Initialize();
        forms::Application->CreateForm(Main);
    } catch (const std::exception& error) {
        forms::Application->ShowException(error);
        return 1;
    }
    tavik::bench::LogTicksOf(*Main->TimerMaluj);
    forms::Application->Run();
    tavik::bench::WriteTickLog();
    return 0;
}
