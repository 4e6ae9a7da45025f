// Tavik's program entry on the real window system.
#include "forms/Forms.h"
#include "saver/MainUnit.h"

#include <exception>

int main() {
    forms::TApplication application;
    try {
        forms::Application->Initialize();
        forms::Application->CreateForm(Main);
    } catch (const std::exception& error) {
        // A damaged description: say why, then end without ever showing a window.
        forms::Application->ShowException(error);
        return 1;
    }
    forms::Application->Run();
    return 0;
}
