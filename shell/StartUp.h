// The start of the program, the same for every way it runs: Tavik.scr, the program on the
// simulated window system, and the benchmark builds.
#pragma once

#include "forms/Forms.h"

#include <exception>

namespace tavik {

// What the program calls itself to the user, in the title of its error reports.
inline constexpr const char* kTitle = "Tavik";

// Names the application, then creates the main form of class F from its stored description. A
// damaged description is reported and leaves no form: false then, and the program ends with
// exit code 1 without ever showing a window.
template <class F> bool StartUp(forms::TApplication& application, F*& mainForm) {
    application.Title = kTitle;
    try {
        application.Initialize();
        application.CreateForm(mainForm);
    } catch (const std::exception& error) {
        application.ShowException(error);
        return false;
    }
    return true;
}

} // namespace tavik
