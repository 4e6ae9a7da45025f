#include "forms/WindowEvents.h"

#include "forms/Forms.h"
#include "forms/WindowOwner.h"

namespace forms::events {

namespace {

constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12;

// Windows counts a modifier's own press as held while its key-down is handled.
TShiftState WithOwnModifier(WORD virtualKey, TShiftState held) {
    switch (virtualKey) {
    case VK_SHIFT:
        return held | ssShift;
    case VK_CONTROL:
        return held | ssCtrl;
    case VK_MENU:
        return held | ssAlt;
    default:
        return held;
    }
}

// Without an application there is nobody to report to; the exception still ends here.
template <class Fn> void Guarded(Fn&& fn) {
    if (Application != nullptr) {
        Application->Guard(fn);
        return;
    }
    try {
        fn();
    } catch (...) {
    }
}

} // namespace

void Activated(WindowOwner* owner) {
    Guarded([&] { owner->form.DoActivate(); });
}

// Tab without Ctrl and without Alt moves the focus between controls; the window layer keeps it.
void KeyDown(WindowOwner* owner, WORD virtualKey, TShiftState held) {
    TShiftState shift = WithOwnModifier(virtualKey, held);
    if (virtualKey == VK_TAB && (shift & (ssCtrl | ssAlt)) == 0)
        return;
    Guarded([&] { owner->form.DoKeyDown(virtualKey, shift); });
}

void MouseDown(WindowOwner* owner, TMouseButton button, TShiftState held, int x, int y) {
    Guarded([&] { owner->form.DoMouseDown(button, held, x, y); });
}

void MouseMove(WindowOwner* owner, TShiftState held, int x, int y) {
    Guarded([&] { owner->form.DoMouseMove(held, x, y); });
}

void CloseRequested(WindowOwner* owner) {
    Guarded([&] { owner->form.Close(); });
}

void Destroyed(WindowOwner* owner) { CloseRequested(owner); }

void Paint(WindowOwner* owner) {
    Guarded([&] { owner->form.Paint(); });
}

void ResolutionChanged(WindowOwner* owner, int pixelsPerInch) {
    owner->form.ScaleTo(pixelsPerInch);
}

void TimerTicked(TTimer& timer) {
    Guarded([&] { timer.Tick(); });
}

void AtBoundary(void (*fn)(void*), void* context) {
    Guarded([&] { fn(context); });
}

} // namespace forms::events
