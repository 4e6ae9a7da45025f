// Tavik's program entry on the real window system.
#include "saver/MainUnit.h"
#include "shell/StartUp.h"

int main() {
    forms::TApplication application;
    if (!tavik::StartUp(application, Main))
        return 1;
    application.Run();
    return 0;
}
