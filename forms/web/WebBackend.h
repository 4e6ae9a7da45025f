// A page in a browser as the window system: its canvas is the screen, one monitor at the canvas's
// device pixels, and the page's events are the input. The browser's event loop drives the host:
// the page calls Pump after each event it hands over, whenever the time Pump asked for comes, and
// in each animation frame it was asked for, so that nothing waits in a loop of its own. Frames
// are paced through the table: a present between animation frames is held, and the host
// presents again in the next. The page's side is shell/web/tavik-page.js.
#pragma once

#include "forms/host/Backend.h"

namespace forms::web {

// The backend's table, for a session on the page's canvas; the page has told the canvas's size
// (tavik_web_screen) before.
const host::Backend& Open();

// Handles every event that has come, every repaint and every due timer, then asks the page to
// call again when the next timer comes due. False once the quit message has been handled.
bool Pump();

} // namespace forms::web
