// The form library's platform functions on the real window system: user32 and gdi32, Unicode
// entry points throughout, UTF-8 everywhere else.
#include "forms/FormDescription.h"
#include "forms/Forms.h"
#include "forms/MonitorPolicy.h"
#include "forms/Platform.h"
#include "forms/ProcessServices.h"
#include "forms/UserCalls.h"
#include "forms/WindowEvents.h"

// After the library's headers: windows.h turns names such as VK_TAB into macros.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

namespace forms {

// One form's window with the drawing state of its own device context.
struct PlatformWindow {
    WindowOwner* owner = nullptr; // null once the window is going away
    HWND hwnd = nullptr;
    platform::WindowLook look;
    TCursor cursor = crDefault;
    HDC dc = nullptr;  // the class's own DC: selections and colours survive between paints
    RECT normalRect{}; // outer rectangle while not maximised
    bool maximized = false;

    // What is selected into dc, so that nothing is set twice in a row.
    COLORREF penColor = CLR_INVALID;
    COLORREF brushColor = CLR_INVALID;
    COLORREF textColor = CLR_INVALID;
    HFONT selectedFont = nullptr;
    // Where the last LineTo left the DC's pen, so that a line going on from there needs no
    // MoveToEx.
    POINT penAt{};
    bool penAtKnown = false;

    struct CachedFont {
        std::string name;
        int height = 0;
        int charset = 0;
        HFONT handle = nullptr;
    };
    std::vector<CachedFont> fonts;
};

} // namespace forms

namespace forms::platform {
namespace {

constexpr wchar_t kWindowClass[] = L"TFormWindow";
constexpr wchar_t kCoverClass[] = L"TFormCover";
ATOM coverClass = 0; // registered with the form's class

std::wstring Widen(std::string_view text) {
    if (text.empty())
        return {};
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

std::string Narrow(std::wstring_view text) {
    if (text.empty())
        return {};
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr,
                                     nullptr);
    std::string narrow(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), length, nullptr,
                        nullptr);
    return narrow;
}

PlatformWindow* WindowOf(HWND hwnd) {
    return reinterpret_cast<PlatformWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

struct Styles {
    DWORD style;
    DWORD exStyle;
};

Styles StylesOf(const WindowLook& look) {
    Styles s{WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0};
    switch (look.border) {
    case bsNone:
        s.style |= WS_POPUP;
        break;
    case bsSingle:
        s.style |= WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        break;
    case bsSizeable:
        s.style |= WS_OVERLAPPEDWINDOW;
        break;
    case bsDialog:
        s.style |= WS_POPUP | WS_CAPTION | WS_SYSMENU;
        s.exStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        break;
    case bsToolWindow:
        s.style |= WS_CAPTION | WS_SYSMENU;
        s.exStyle |= WS_EX_TOOLWINDOW;
        break;
    case bsSizeToolWin:
        s.style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
        s.exStyle |= WS_EX_TOOLWINDOW;
        break;
    }
    if (look.OnTop())
        s.exStyle |= WS_EX_TOPMOST;
    return s;
}

RECT MonitorRectOf(HWND hwnd) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcMonitor;
}

BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, LPRECT, LPARAM list) {
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(handle, &info)) {
        const RECT& r = info.rcMonitor;
        reinterpret_cast<std::vector<Monitor>*>(list)->push_back(
            {Narrow(info.szDevice),
             {r.left, r.top, r.right, r.bottom},
             1.0,
             (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    }
    return TRUE;
}

std::vector<Monitor> ScreenMonitors() {
    std::vector<Monitor> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

RECT RectOf(const Monitor& monitor) {
    return {monitor.rect.Left, monitor.rect.Top, monitor.rect.Right, monitor.rect.Bottom};
}

// A window that covers the screen stands on the saver's monitor; any other maximised window on
// the monitor it stands on.
RECT MaximizedRect(const PlatformWindow& w, std::span<const Monitor> monitors) {
    std::size_t saver = SaverMonitorIndex(monitors, {});
    if (w.look.CoversScreen() && saver < monitors.size())
        return RectOf(monitors[saver]);
    return MonitorRectOf(w.hwnd);
}

TShiftState KeyShift() {
    unsigned shift = ssNone;
    if (GetKeyState(VK_SHIFT) < 0)
        shift |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0)
        shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0)
        shift |= ssAlt;
    return TShiftState(shift);
}

TShiftState MouseShift(WPARAM keys) {
    unsigned shift = ssNone;
    if (keys & MK_SHIFT)
        shift |= ssShift;
    if (keys & MK_CONTROL)
        shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0)
        shift |= ssAlt;
    if (keys & MK_LBUTTON)
        shift |= ssLeft;
    if (keys & MK_RBUTTON)
        shift |= ssRight;
    if (keys & MK_MBUTTON)
        shift |= ssMiddle;
    return TShiftState(shift);
}

// Client coordinates are signed: a captured pointer can be left of or above the window.
int XOf(LPARAM lParam) { return short(LOWORD(lParam)); }
int YOf(LPARAM lParam) { return short(HIWORD(lParam)); }

bool PointerInClient(HWND hwnd) {
    POINT pointer;
    if (!GetCursorPos(&pointer) || WindowFromPoint(pointer) != hwnd)
        return false;
    RECT client;
    GetClientRect(hwnd, &client);
    ScreenToClient(hwnd, &pointer);
    return PtInRect(&client, pointer) != FALSE;
}

void SetPointer(TCursor cursor) {
    SetCursor(cursor == crNone ? nullptr : LoadCursorW(nullptr, IDC_ARROW));
}

void SelectPen(PlatformWindow& w, TColor color) {
    if (w.penColor != color) {
        SetDCPenColor(w.dc, color);
        w.penColor = color;
    }
}

void SelectBrush(PlatformWindow& w, TColor color) {
    if (w.brushColor != color) {
        SetDCBrushColor(w.dc, color);
        w.brushColor = color;
    }
}

HFONT FontFor(PlatformWindow& w, const TFont& font) {
    int height = font.Height;
    for (const auto& cached : w.fonts)
        if (cached.name == font.Name && cached.height == height && cached.charset == font.Charset)
            return cached.handle;
    LOGFONTW log{};
    log.lfHeight = height;
    log.lfWeight = FW_NORMAL;
    log.lfCharSet = BYTE(font.Charset);
    log.lfOutPrecision = OUT_DEFAULT_PRECIS;
    log.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    log.lfQuality = DEFAULT_QUALITY;
    log.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    std::wstring face = Widen(font.Name);
    face.resize(std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    std::copy(face.begin(), face.end(), log.lfFaceName);
    HFONT handle = CreateFontIndirectW(&log);
    if (handle == nullptr)
        handle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    w.fonts.push_back({font.Name, height, font.Charset, handle});
    return handle;
}

void ForgetFonts(PlatformWindow& w) {
    SelectObject(w.dc, GetStockObject(SYSTEM_FONT));
    w.selectedFont = nullptr;
    for (const auto& cached : w.fonts)
        DeleteObject(cached.handle);
    w.fonts.clear();
}

// Input the window system already holds becomes messages while the window still stands where
// that input happened. Under Wine a pointer event is placed against the window's position at the
// time it is read, so a crossing event from showing the window, read only after the window has
// covered the screen, would report a pointer that has jumped. Peeking for a message nobody posts
// lets the system collect its pending input and changes nothing else.
void CollectPendingInput() {
    constexpr UINT kNeverPosted = WM_APP + 0x3FF0;
    MSG msg;
    PeekMessageW(&msg, nullptr, kNeverPosted, kNeverPosted, PM_NOREMOVE);
}

// While a window covers the screen, every monitor but the saver's has a black cover, owned by the
// window. The window may own others too, such as the error report's message box.
bool IsCoverOf(HWND window, HWND form) {
    return window != nullptr && GetClassLongPtrW(window, GCW_ATOM) == coverClass &&
           GetWindow(window, GW_OWNER) == form;
}

BOOL CALLBACK DropCover(HWND window, LPARAM form) {
    if (IsCoverOf(window, reinterpret_cast<HWND>(form)))
        DestroyWindow(window);
    return TRUE;
}

void DropCovers(const PlatformWindow& w) {
    EnumThreadWindows(GetCurrentThreadId(), DropCover, reinterpret_cast<LPARAM>(w.hwnd));
}

// The pointer that has come to stand over a new cover takes the form's shape there at once, not
// only at its next move.
void PointerOverCovers(const PlatformWindow& w) {
    POINT pointer;
    if (GetCursorPos(&pointer) && IsCoverOf(WindowFromPoint(pointer), w.hwnd))
        SetPointer(w.cursor);
}

// Every monitor whose role is black gets a cover: topmost like the form, with no taskbar button,
// never active. Made afresh whenever the monitors or the form's state change.
void PlaceCovers(PlatformWindow& w, std::span<const Monitor> monitors) {
    DropCovers(w);
    if (!w.look.CoversScreen() || !IsWindowVisible(w.hwnd))
        return;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        if (RoleOf(monitors, i, {}) != MonitorRole::Black)
            continue;
        // Shown without taking the activation, which WS_VISIBLE would. A monitor left uncovered
        // is no reason to end the saver: a cover that cannot be made is left out.
        const TRect& r = monitors[i].rect;
        HWND cover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                     kCoverClass, L"", WS_POPUP, r.Left, r.Top, r.Width(),
                                     r.Height(), w.hwnd, nullptr, GetModuleHandleW(nullptr), &w);
        if (cover != nullptr)
            ShowWindow(cover, SW_SHOWNOACTIVATE);
    }
    PointerOverCovers(w);
}

// Puts the window where its state says: over the whole monitor it stands on when maximised (not
// only the work area: a full-screen window covers the taskbar too), at its own place otherwise,
// and in or out of the topmost band; and the covers of the other monitors with it.
void PlaceWindow(PlatformWindow& w) {
    const WindowLook& look = w.look;
    if (IsWindowVisible(w.hwnd))
        CollectPendingInput();
    bool maximize = look.Maximized();
    if (!w.maximized && !IsIconic(w.hwnd))
        GetWindowRect(w.hwnd, &w.normalRect); // wherever the user may have moved it
    w.maximized = maximize;

    if (look.state != wsMinimized && IsIconic(w.hwnd))
        ShowWindow(w.hwnd, SW_RESTORE);
    std::vector<Monitor> monitors = ScreenMonitors();
    RECT rect = maximize ? MaximizedRect(w, monitors) : w.normalRect;
    HWND after = look.OnTop() ? HWND_TOPMOST : HWND_NOTOPMOST;
    SetWindowPos(w.hwnd, after, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_FRAMECHANGED | SWP_NOACTIVATE);
    if (look.state == wsMinimized && IsWindowVisible(w.hwnd))
        ShowWindow(w.hwnd, SW_MINIMIZE);
    PlaceCovers(w, monitors);
}

LRESULT HandleMessage(PlatformWindow& w, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowOwner* owner = w.owner;
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // the paint covers the whole client area
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(w.hwnd, &paint);
        events::Paint(owner);
        EndPaint(w.hwnd, &paint);
        return 0;
    }
    case WM_ACTIVATE: {
        LRESULT result = DefWindowProcW(w.hwnd, message, wParam, lParam);
        if (LOWORD(wParam) != WA_INACTIVE)
            events::Activated(owner);
        return result;
    }
    case WM_CLOSE:
        events::CloseRequested(owner);
        return 0;
    case WM_ENDSESSION:
        // The session ends: the system may end the process as soon as this returns, so the form
        // closes now, with everything its close handler puts back.
        if (wParam != FALSE)
            events::CloseRequested(owner);
        return 0;
    case WM_KEYDOWN:
        events::KeyDown(owner, WORD(wParam), KeyShift());
        return 0;
    case WM_SYSKEYDOWN:
        // Alt, F10 and Alt+key are the form's keys too; the system still gets Alt+F4.
        events::KeyDown(owner, WORD(wParam), KeyShift());
        break;
    case WM_SYSCOMMAND:
        // The form has no menu: Alt and F10 must not leave the keyboard in menu mode.
        if ((wParam & 0xFFF0) == SC_KEYMENU)
            return 0;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        events::MouseDown(owner, mbLeft, MouseShift(wParam), XOf(lParam), YOf(lParam));
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        events::MouseDown(owner, mbRight, MouseShift(wParam), XOf(lParam), YOf(lParam));
        return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        events::MouseDown(owner, mbMiddle, MouseShift(wParam), XOf(lParam), YOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        events::MouseMove(owner, MouseShift(wParam), XOf(lParam), YOf(lParam));
        return 0;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == w.hwnd && LOWORD(lParam) == HTCLIENT) {
            SetPointer(w.cursor);
            return TRUE;
        }
        break;
    case WM_GETMINMAXINFO:
        // A maximised window is exactly as large as its monitor, even where the system would
        // stop a framed one at the work area or the screen's size plus frame.
        if (w.maximized) {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            RECT monitor = MaximizedRect(w, ScreenMonitors());
            info->ptMaxTrackSize.x = std::max(info->ptMaxTrackSize.x, monitor.right - monitor.left);
            info->ptMaxTrackSize.y = std::max(info->ptMaxTrackSize.y, monitor.bottom - monitor.top);
        }
        return 0;
    case WM_DISPLAYCHANGE:
        // Monitors added, taken away or moved: the form follows the saver's monitor, and the
        // covers the others.
        if (w.maximized)
            PlaceWindow(w);
        break;
    case WM_DPICHANGED: {
        events::ResolutionChanged(owner, HIWORD(wParam));
        ForgetFonts(w);
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        if (w.maximized) {
            PlaceWindow(w);
        } else {
            w.normalRect = *suggested;
            SetWindowPos(w.hwnd, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        InvalidateRect(w.hwnd, nullptr, FALSE);
        return 0;
    }
    }
    return DefWindowProcW(w.hwnd, message, wParam, lParam);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* w =
            static_cast<PlatformWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        w->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(w));
    }
    PlatformWindow* w = WindowOf(hwnd);
    if (w == nullptr || w->owner == nullptr)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    bool handled = false;
    events::AtBoundary([&] {
        result = HandleMessage(*w, message, wParam, lParam);
        handled = true;
    });
    // A message whose handling failed counts as handled: the default for some of them (WM_CLOSE)
    // would destroy the window under the form.
    return handled ? result : 0;
}

// Input that reaches a cover is the form's, at the same place on the screen: a pointer move, a
// press of the left, middle or right button, and a key, should the system give one to a cover.
// Other messages (the wheel, the side buttons) get what they get on the form: nothing.
bool ForForm(UINT message) {
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return true;
    default:
        return false;
    }
}

bool IsPointerMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

// A cover's client position as a position in the form's client area: negative left of and above
// it, as a captured pointer's is.
LPARAM AtForm(HWND cover, HWND form, LPARAM lParam) {
    POINT at{XOf(lParam), YOf(lParam)};
    ClientToScreen(cover, &at);
    ScreenToClient(form, &at);
    return MAKELPARAM(WORD(short(at.x)), WORD(short(at.y)));
}

LRESULT CALLBACK CoverProc(HWND cover, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(
            cover, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    PlatformWindow* form = WindowOf(cover);
    if (form == nullptr || form->owner == nullptr)
        return DefWindowProcW(cover, message, wParam, lParam);
    if (message == WM_MOUSEACTIVATE)
        return MA_NOACTIVATE;
    if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT) {
        SetPointer(form->cursor);
        return TRUE;
    }
    if (ForForm(message))
        return WindowProc(form->hwnd, message, wParam,
                          IsPointerMessage(message) ? AtForm(cover, form->hwnd, lParam) : lParam);
    return DefWindowProcW(cover, message, wParam, lParam);
}

// Black from the class's brush, no pointer of its own: the pointer takes the form's shape.
void RegisterCoverClass(HINSTANCE instance) {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = CoverProc;
    cls.hInstance = instance;
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    cls.lpszClassName = kCoverClass;
    coverClass = RegisterClassExW(&cls);
    if (coverClass == 0)
        throw EOSError("Cannot register the window class: " + lastErrorText());
}

void RegisterWindowClass() {
    static bool registered = false;
    if (registered)
        return;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterCoverClass(instance);
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    // Own DC: pens, brushes and fonts stay selected between paints. The pointer is chosen in
    // WM_SETCURSOR, so the class has none that the system would put back on every move.
    cls.style = CS_DBLCLKS | CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    cls.lpfnWndProc = WindowProc;
    cls.hInstance = instance;
    cls.hIcon = LoadIconW(instance, L"MAINICON");
    cls.lpszClassName = kWindowClass;
    if (RegisterClassExW(&cls) == 0)
        throw EOSError("Cannot register the window class: " + lastErrorText());
    registered = true;
}

// Thread timers need no window: the start-up timer is armed before the form's window exists.
std::map<UINT_PTR, TTimer*>& Timers() {
    static std::map<UINT_PTR, TTimer*> timers;
    return timers;
}

void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    auto it = Timers().find(id);
    if (it != Timers().end())
        events::TimerTicked(*it->second);
}

} // namespace

// --- windows ---

int screenPixelsPerInch() { return ScreenDpi(); }

PlatformWindow* createWindow(const WindowSpec& spec, WindowOwner* owner) {
    RegisterWindowClass();
    auto w = std::make_unique<PlatformWindow>();
    w->owner = owner;
    w->look = spec.look;
    w->cursor = spec.cursor;

    // The window's own placement, before any maximising: the client area at its size for this
    // screen, the frame around it.
    Styles styles = StylesOf(spec.look);
    RECT outer{0, 0, spec.clientWidth, spec.clientHeight};
    AdjustWindowRectEx(&outer, styles.style, FALSE, styles.exStyle);
    int width = outer.right - outer.left;
    int height = outer.bottom - outer.top;
    int x = spec.position.x;
    int y = spec.position.y;
    if (spec.placement == poScreenCenter) {
        x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    } else if (spec.placement == poDefault) {
        x = CW_USEDEFAULT;
        y = CW_USEDEFAULT;
    }

    HWND hwnd =
        CreateWindowExW(styles.exStyle, kWindowClass, Widen(spec.caption).c_str(), styles.style, x,
                        y, width, height, nullptr, nullptr, GetModuleHandleW(nullptr), w.get());
    if (hwnd == nullptr)
        throw EOSError("Cannot create the window: " + lastErrorText());

    // The frame the system really drew may differ from what AdjustWindowRectEx predicted.
    RECT client;
    GetClientRect(hwnd, &client);
    int missingX = spec.clientWidth - client.right;
    int missingY = spec.clientHeight - client.bottom;
    if (missingX != 0 || missingY != 0)
        SetWindowPos(hwnd, nullptr, 0, 0, width + missingX, height + missingY,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(hwnd, &w->normalRect);

    w->dc = GetDC(hwnd);
    SelectObject(w->dc, GetStockObject(DC_PEN));
    SelectObject(w->dc, GetStockObject(DC_BRUSH));
    SetROP2(w->dc, R2_COPYPEN);
    SetBkMode(w->dc, TRANSPARENT);
    SetTextAlign(w->dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);

    PlaceWindow(*w);
    return w.release();
}

void destroyWindow(PlatformWindow* window) {
    if (window == nullptr)
        return;
    // Messages sent while the window goes away no longer reach the form.
    window->owner = nullptr;
    DropCovers(*window);
    ForgetFonts(*window);
    DestroyWindow(window->hwnd);
    delete window;
}

void showWindow(PlatformWindow* window, TWindowState state) {
    int command = state == wsMinimized ? SW_SHOWMINIMIZED : SW_SHOW;
    ShowWindow(window->hwnd, command);
    SetForegroundWindow(window->hwnd);
    PlaceCovers(*window, ScreenMonitors());
}

void hideWindow(PlatformWindow* window) {
    DropCovers(*window);
    ShowWindow(window->hwnd, SW_HIDE);
}

void applyLook(PlatformWindow* window, const WindowLook& look) {
    // The window keeps its handle; only its style bits change, with the state bits it has.
    window->look = look;
    Styles styles = StylesOf(look);
    constexpr DWORD kState = WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE;
    auto current = DWORD(GetWindowLongW(window->hwnd, GWL_STYLE));
    SetWindowLongW(window->hwnd, GWL_STYLE, LONG((current & kState) | styles.style));
    auto currentEx = DWORD(GetWindowLongW(window->hwnd, GWL_EXSTYLE));
    // The topmost bit belongs to SetWindowPos, which PlaceWindow calls.
    SetWindowLongW(window->hwnd, GWL_EXSTYLE,
                   LONG((currentEx & WS_EX_TOPMOST) | (styles.exStyle & ~DWORD(WS_EX_TOPMOST))));
    PlaceWindow(*window);
}

void applyCursor(PlatformWindow* window, TCursor cursor) {
    window->cursor = cursor;
    if (PointerInClient(window->hwnd))
        SetPointer(cursor);
}

void invalidate(PlatformWindow* window) { InvalidateRect(window->hwnd, nullptr, FALSE); }

TRect windowRect(PlatformWindow* window) {
    RECT r;
    GetWindowRect(window->hwnd, &r);
    return {r.left, r.top, r.right, r.bottom};
}

TRect clientRect(PlatformWindow* window) {
    RECT r;
    GetClientRect(window->hwnd, &r);
    return {r.left, r.top, r.right, r.bottom};
}

// --- drawing ---

void drawLine(PlatformWindow* window, TPoint from, TPoint to, TColor pen) {
    PlatformWindow& w = *window;
    SelectPen(w, pen);
    if (!w.penAtKnown || w.penAt.x != from.x || w.penAt.y != from.y)
        MoveToEx(w.dc, from.x, from.y, nullptr);
    w.penAtKnown = LineTo(w.dc, to.x, to.y) != FALSE;
    w.penAt = {to.x, to.y};
}

// TPoint is laid out as POINT, so a polyline's points go to GDI as they are: no copy, and no
// allocation however long the line.
static_assert(std::is_standard_layout_v<TPoint> && sizeof(TPoint) == sizeof(POINT) &&
              alignof(TPoint) == alignof(POINT));
static_assert(offsetof(TPoint, x) == offsetof(POINT, x) &&
              offsetof(TPoint, y) == offsetof(POINT, y) && sizeof(TPoint::x) == sizeof(POINT::x) &&
              sizeof(TPoint::y) == sizeof(POINT::y));

void drawPolyline(PlatformWindow* window, std::span<const TPoint> points, TColor pen) {
    SelectPen(*window, pen);
    Polyline(window->dc, reinterpret_cast<const POINT*>(points.data()), int(points.size()));
}

void drawRectangle(PlatformWindow* window, TRect corners, TColor pen, TColor brush) {
    SelectPen(*window, pen);
    SelectBrush(*window, brush);
    Rectangle(window->dc, corners.Left, corners.Top, corners.Right, corners.Bottom);
}

void drawEllipse(PlatformWindow* window, TRect corners, TColor pen, TColor brush) {
    SelectPen(*window, pen);
    SelectBrush(*window, brush);
    Ellipse(window->dc, corners.Left, corners.Top, corners.Right, corners.Bottom);
}

void drawText(PlatformWindow* window, std::string_view text, const TFont& font,
              TAlignment alignment, TRect bounds) {
    PlatformWindow& w = *window;
    HFONT handle = FontFor(w, font);
    if (handle != w.selectedFont) {
        SelectObject(w.dc, handle);
        w.selectedFont = handle;
    }
    COLORREF color = ColorToRGB(font.Color);
    if (color != w.textColor) {
        SetTextColor(w.dc, color);
        w.textColor = color;
    }
    UINT format = DT_SINGLELINE | DT_TOP | DT_NOPREFIX | DT_NOCLIP;
    if (alignment == taCenter)
        format |= DT_CENTER;
    else if (alignment == taRightJustify)
        format |= DT_RIGHT;
    std::wstring wide = Widen(text);
    RECT r{bounds.Left, bounds.Top, bounds.Right, bounds.Bottom};
    DrawTextW(w.dc, wide.c_str(), int(wide.size()), &r, format);
}

TColor systemColor(TSystemColor color) {
    switch (color) {
    case TSystemColor::WindowText:
        return GetSysColor(COLOR_WINDOWTEXT);
    case TSystemColor::ButtonFace:
        return GetSysColor(COLOR_BTNFACE);
    }
    return clBlack;
}

// --- timers ---

std::uintptr_t armTimer(TTimer& timer) {
    UINT_PTR id = SetTimer(nullptr, 0, timer.Interval(), TimerProc);
    if (id == 0)
        throw EOSError("Cannot start a timer: " + lastErrorText());
    Timers()[id] = &timer;
    return id;
}

void disarmTimer(std::uintptr_t id) {
    KillTimer(nullptr, id);
    Timers().erase(id);
}

// --- the application ---

bool handleMessage() {
    MSG msg;
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0)
        return false;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

void postQuit() { PostQuitMessage(0); }

void showErrorReport(std::string_view title, std::string_view text) {
    HWND owner = nullptr;
    if (Application != nullptr && Application->MainForm() != nullptr &&
        Application->MainForm()->HandleAllocated())
        owner = Application->MainForm()->Window()->hwnd;
    MessageBoxW(owner, Widen(text).c_str(), Widen(title).c_str(), MB_OK | MB_ICONSTOP);
}

std::string loadFormResource(std::string_view name) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, Widen(name).c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr)
        throw EFormDescriptionError(0, "no stored description named " + std::string(name));
    return std::string(static_cast<const char*>(data), SizeofResource(module, found));
}

std::string commandLine() { return Narrow(GetCommandLineW()); }

// --- the user32 calls of WinApi.h ---

bool getCursorPos(TPoint& point) {
    POINT p;
    if (!GetCursorPos(&p))
        return false;
    point = {p.x, p.y};
    return true;
}

std::string lastErrorText() {
    DWORD code = GetLastError();
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer != nullptr ? buffer : L"", length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        return "System error " + std::to_string(code) + ".";
    return Narrow(text);
}

std::uintptr_t findWindow(const char* className, const char* windowName) {
    return reinterpret_cast<std::uintptr_t>(FindWindowA(className, windowName));
}

void showWindowByHandle(std::uintptr_t window, int command) {
    if (window != 0)
        ShowWindow(reinterpret_cast<HWND>(window), command);
}

} // namespace forms::platform
