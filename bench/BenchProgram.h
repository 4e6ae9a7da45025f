// The bench programs' bodies are the same on every backend; each backend's entry (Win32Main.cpp,
// LinuxMain.cpp) opens its window system and then runs the body.
#pragma once

namespace tavik::bench {

// Creates the program's forms, runs them until they end and writes the tick log. Returns the
// process's exit status.
int RunProgram();

} // namespace tavik::bench
