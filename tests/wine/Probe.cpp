// Asks the Win32 API what the integration tests need to know about the saver, from inside Wine.
// Prints one key=value a line.
//
//   probe version FILE         the version record: translation and every string of its table
//   probe icon FILE            size and colour depth of the MAINICON group's first image
//   probe resource FILE NAME   whether an RCDATA resource of that name exists
//   probe window [CAPTION]     the saver's top-level window: rectangles, style, visibility
//                              (CAPTION: the start-up window's, TAVIK_CAPTION, unless given)
//                              and its covers of the other monitors: how many, and each one's
//                              rectangle and styles, in the order the system stacks them
//   probe monitors             the monitors EnumDisplayMonitors lists, the primary marked
//   probe taskbar              whether the taskbar exists and is visible
//   probe cursor               whether the pointer is shown
//   probe screen               the screen's size
//   probe hold                 stays in the desktop, so that it outlives the programs under test
//   probe launch MS PROGRAM [TAIL]
//                              starts PROGRAM, its path quoted and TAIL after it verbatim;
//                              reports the start-up window as first seen and how it last
//                              looked, then how the wait ended: the program's exit code, its
//                              window covering the screen, or MS milliseconds passing
//   probe dialog CAPTION       a message box: its text, line breaks as \n
//   probe close [CAPTION]      posts WM_CLOSE to the window, as a task manager does
//   probe terminate [CAPTION]  ends the process of the window by its id, and waits for it
//   probe endsession [CAPTION] the session ends: WM_QUERYENDSESSION, then WM_ENDSESSION(TRUE)
//   probe display W H          changes the screen's resolution
//   probe displaychange [CAPTION]
//                              sends the window WM_DISPLAYCHANGE, as the system does when
//                              monitors come, go or move, which Wine does not follow
//   probe nudge                a pointer move event at the pointer's unchanged position
//   probe products UPGRADECODE the installed products of that upgrade code: product code,
//                              version and the cached icon of each
#ifndef UNICODE
#define UNICODE
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <msi.h>

#include "tests/wine/TopDownDib.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string Narrow(const wchar_t* text, int length = -1) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string narrow(std::size_t(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, narrow.data(), size, nullptr, nullptr);
    if (length < 0 && !narrow.empty())
        narrow.pop_back(); // the terminator
    return narrow;
}

std::wstring Widen(const char* text) {
    int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(std::size_t(size > 0 ? size : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), size);
    if (!wide.empty())
        wide.pop_back();
    return wide;
}

void Put(const char* key, const std::string& value) {
    std::printf("%s=%s\n", key, value.c_str());
    std::fflush(stdout);
}

void Put(const char* key, long value) { Put(key, std::to_string(value)); }

void PutScreen() {
    Put("screen", std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" +
                      std::to_string(GetSystemMetrics(SM_CYSCREEN)));
}

// The start-up window's caption: the tests take it from the window description and pass it in
// TAVIK_CAPTION.
std::string StartupCaption() {
    wchar_t caption[512] = L"";
    DWORD length = GetEnvironmentVariableW(L"TAVIK_CAPTION", caption, 512);
    return length > 0 && length < 512 ? Narrow(caption) : std::string();
}

std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// The string table's keys in the order the record stores them.
std::vector<std::wstring> TableKeys(const BYTE* block, const wchar_t* tableName) {
    // Each node: WORD wLength, WORD wValueLength, WORD wType, WCHAR key[], padding, value,
    // children. Walks VS_VERSIONINFO > StringFileInfo > the table > its strings.
    auto align = [](const BYTE* base, const BYTE* p) {
        return base + ((p - base + 3) & ~std::ptrdiff_t(3));
    };
    auto key = [](const BYTE* node) { return reinterpret_cast<const wchar_t*>(node + 6); };
    auto children = [&](const BYTE* node) {
        const BYTE* p = node + 6 + (std::wcslen(key(node)) + 1) * sizeof(wchar_t);
        p = align(block, p);
        WORD valueLength = reinterpret_cast<const WORD*>(node)[1];
        WORD type = reinterpret_cast<const WORD*>(node)[2];
        p += type == 1 ? valueLength * sizeof(wchar_t) : valueLength;
        return align(block, p);
    };
    auto end = [](const BYTE* node) { return node + reinterpret_cast<const WORD*>(node)[0]; };

    std::vector<std::wstring> keys;
    for (const BYTE* info = children(block); info < end(block); info = align(block, end(info))) {
        if (std::wcscmp(key(info), L"StringFileInfo") != 0)
            continue;
        for (const BYTE* table = children(info); table < end(info);
             table = align(block, end(table))) {
            if (_wcsicmp(key(table), tableName) != 0)
                continue;
            for (const BYTE* s = children(table); s < end(table); s = align(block, end(s)))
                keys.emplace_back(key(s));
        }
    }
    return keys;
}

int Version(const char* file) {
    std::wstring path = Widen(file);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    Put("found", size != 0 ? 1 : 0);
    if (size == 0)
        return 1;
    std::vector<BYTE> data(size);
    GetFileVersionInfoW(path.c_str(), 0, size, data.data());

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
        auto four = [](DWORD high, DWORD low) {
            return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." +
                   std::to_string(HIWORD(low)) + "." + std::to_string(LOWORD(low));
        };
        Put("fixed.FileVersion", four(fixed->dwFileVersionMS, fixed->dwFileVersionLS));
        Put("fixed.ProductVersion", four(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
        Put("fixed.FileType", long(fixed->dwFileType));
    }

    WORD* translation = nullptr;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translation), &length) ||
        length < 4)
        return 1;
    char table[16];
    std::snprintf(table, sizeof table, "%04X%04X", translation[0], translation[1]);
    Put("translation", table);

    for (const std::wstring& key : TableKeys(data.data(), Widen(table).c_str())) {
        std::wstring query = L"\\StringFileInfo\\" + Widen(table) + L"\\" + key;
        wchar_t* value = nullptr;
        UINT chars = 0;
        bool present =
            VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &chars);
        std::string name = "string." + Narrow(key.c_str());
        Put(name.c_str(), present && value != nullptr ? Narrow(value) : "<missing>");
    }
    return 0;
}

int Icon(const char* file) {
    HMODULE module = LoadLibraryExW(Widen(file).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC group = module ? FindResourceW(module, L"MAINICON", RT_GROUP_ICON) : nullptr;
    Put("found", group != nullptr ? 1 : 0);
    if (group == nullptr)
        return 1;
#pragma pack(push, 2)
    struct GroupEntry {
        BYTE width, height, colours, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
    struct GroupHeader {
        WORD reserved, type, count;
        GroupEntry entries[1];
    };
#pragma pack(pop)
    auto* header = static_cast<const GroupHeader*>(LockResource(LoadResource(module, group)));
    Put("images", header->count);
    const GroupEntry& entry = header->entries[0];
    Put("directory.width", entry.width);
    Put("directory.height", entry.height);
    Put("directory.colours", entry.colours);
    Put("directory.bitcount", entry.bitCount);
    HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(entry.id), RT_ICON);
    if (image != nullptr) {
        auto* bitmap =
            static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, image)));
        Put("bitmap.width", bitmap->biWidth);
        Put("bitmap.height", bitmap->biHeight / 2); // colour bits and mask
        Put("bitmap.bitcount", bitmap->biBitCount);
    }
    FreeLibrary(module);
    return 0;
}

int Resource(const char* file, const char* name) {
    HMODULE module = LoadLibraryExW(Widen(file).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC found = module ? FindResourceW(module, Widen(name).c_str(), RT_RCDATA) : nullptr;
    Put("found", found != nullptr ? 1 : 0);
    if (found != nullptr)
        Put("size", long(SizeofResource(module, found)));
    if (module != nullptr)
        FreeLibrary(module);
    return found != nullptr ? 0 : 1;
}

struct Covers {
    HWND form;
    std::vector<HWND> found;
};

BOOL CALLBACK MatchCover(HWND window, LPARAM param) {
    auto& covers = *reinterpret_cast<Covers*>(param);
    wchar_t className[64] = L"";
    GetClassNameW(window, className, 64);
    if (std::wcscmp(className, L"TFormCover") == 0 && GetWindow(window, GW_OWNER) == covers.form)
        covers.found.push_back(window);
    return TRUE;
}

// flag NAME: whether the window has the extended style, as NAME=0|1 in a list.
std::string ExStyles(HWND window) {
    auto exStyle = DWORD(GetWindowLongW(window, GWL_EXSTYLE));
    auto flag = [&](const char* name, DWORD bit) {
        return std::string(name) + ((exStyle & bit) != 0 ? "=1" : "=0");
    };
    return flag("topmost", WS_EX_TOPMOST) + " " + flag("toolwindow", WS_EX_TOOLWINDOW) + " " +
           flag("noactivate", WS_EX_NOACTIVATE);
}

void PutCovers(HWND form) {
    Covers covers{form, {}};
    EnumWindows(MatchCover, reinterpret_cast<LPARAM>(&covers));
    Put("covers", long(covers.found.size()));
    for (std::size_t i = 0; i < covers.found.size(); ++i) {
        HWND cover = covers.found[i];
        RECT r;
        GetWindowRect(cover, &r);
        std::string key = "cover." + std::to_string(i);
        Put(key.c_str(),
            RectText(r) + " visible=" + (IsWindowVisible(cover) ? "1 " : "0 ") + ExStyles(cover));
    }
}

BOOL CALLBACK PutMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM count) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    std::string key = "monitor." + std::to_string((*reinterpret_cast<long*>(count))++);
    Put(key.c_str(),
        RectText(info.rcMonitor) + ((info.dwFlags & MONITORINFOF_PRIMARY) != 0 ? " primary" : ""));
    return TRUE;
}

int Monitors() {
    long count = 0;
    EnumDisplayMonitors(nullptr, nullptr, PutMonitor, reinterpret_cast<LPARAM>(&count));
    Put("monitors", count);
    return 0;
}

int Window(const char* caption) {
    HWND window = FindWindowW(nullptr, Widen(caption).c_str());
    Put("found", window != nullptr ? 1 : 0);
    PutScreen();
    if (window == nullptr)
        return 1;
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    wchar_t className[256] = L"";
    GetClassNameW(window, className, 256);
    auto style = DWORD(GetWindowLongW(window, GWL_STYLE));
    auto exStyle = DWORD(GetWindowLongW(window, GWL_EXSTYLE));
    Put("class", Narrow(className));
    Put("rect", RectText(outer));
    Put("client", RectText(client));
    Put("caption", (style & WS_CAPTION) == WS_CAPTION ? 1 : 0);
    Put("popup", (style & WS_POPUP) != 0 ? 1 : 0);
    Put("thickframe", (style & WS_THICKFRAME) != 0 ? 1 : 0);
    Put("topmost", (exStyle & WS_EX_TOPMOST) != 0 ? 1 : 0);
    Put("visible", IsWindowVisible(window) ? 1 : 0);
    Put("foreground", GetForegroundWindow() == window ? 1 : 0);
    PutCovers(window);
    return 0;
}

int Taskbar() {
    HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    Put("found", taskbar != nullptr ? 1 : 0);
    Put("visible", taskbar != nullptr && IsWindowVisible(taskbar) ? 1 : 0);
    if (taskbar != nullptr) {
        RECT r;
        GetWindowRect(taskbar, &r);
        Put("rect", RectText(r));
    }
    return 0;
}

int Cursor() {
    CURSORINFO info{};
    info.cbSize = sizeof info;
    if (!GetCursorInfo(&info))
        return 1;
    Put("showing", (info.flags & CURSOR_SHOWING) != 0 ? 1 : 0);
    Put("null", info.hCursor == nullptr ? 1 : 0);
    Put("position", std::to_string(info.ptScreenPos.x) + "," + std::to_string(info.ptScreenPos.y));
    return 0;
}

int Screen() {
    PutScreen();
    return 0;
}

// Runs until the test ends the whole Wine session.
int Hold() {
    // A window of its own ties the process to the desktop like any program's.
    CreateWindowExW(0, L"STATIC", L"probe hold", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                    nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}

bool CoversScreen(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r.left == 0 && r.top == 0 && r.right == GetSystemMetrics(SM_CXSCREEN) &&
           r.bottom == GetSystemMetrics(SM_CYSCREEN);
}

void PutStartup(HWND window) {
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    auto style = DWORD(GetWindowLongW(window, GWL_STYLE));
    Put("startup.rect", RectText(outer));
    Put("startup.client", RectText(client));
    Put("startup.caption", (style & WS_CAPTION) == WS_CAPTION ? 1 : 0);
    Put("startup.visible", IsWindowVisible(window) ? 1 : 0);
}

struct WindowSearch {
    DWORD processId;
    const wchar_t* caption;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<WindowSearch*>(param);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    wchar_t text[256] = L"";
    GetWindowTextW(window, text, 256);
    if (processId != search.processId || std::wcscmp(text, search.caption) != 0)
        return TRUE;
    search.found = window;
    return FALSE;
}

// The process's own top-level window of that caption, not one of an earlier run's.
HWND WindowOfProcess(DWORD processId, const wchar_t* caption) {
    WindowSearch search{processId, caption, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A window's client area as the screen shows it, colours 0x00BBGGRR, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
};

bool Capture(HWND window, Picture& picture) {
    RECT client;
    POINT origin{0, 0};
    if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin) || client.right <= 0 ||
        client.bottom <= 0)
        return false;
    const int width = client.right, height = client.bottom;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = TopDownDib(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool copied = false;
    if (bitmap != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        copied = BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY) != FALSE;
        GdiFlush();
        if (copied) {
            const auto* dib = static_cast<const DWORD*>(bits); // 0x00RRGGBB
            picture = {width, height, {}};
            picture.pixels.resize(std::size_t(width) * std::size_t(height));
            for (std::size_t i = 0; i < picture.pixels.size(); ++i)
                picture.pixels[i] = RGB(GetBValue(dib[i]), GetGValue(dib[i]), GetRValue(dib[i]));
        }
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return copied;
}

// Wine copies a window's drawing to the screen in batches, and takes the window off the screen
// before the program has ended: a picture shows the window painted when its corner is button
// face (the background has come, not what was on the screen before) and something else lies on
// it (the text has come too).
bool Painted(const Picture& picture) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    return !picture.pixels.empty() && picture.pixels.front() == face &&
           std::any_of(picture.pixels.begin(), picture.pixels.end(),
                       [face](COLORREF pixel) { return pixel != face; });
}

// What a picture of the start-up window shows against the button face: how many rows from the
// top hold nothing else, and the box (inclusive) of every pixel that is not button face.
void PutLook(const Picture& picture) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    int left = picture.width, top = picture.height, right = -1, bottom = -1;
    long faces = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] ==
                face) {
                ++faces;
                continue;
            }
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    Put("look.size", std::to_string(picture.width) + "x" + std::to_string(picture.height));
    Put("look.face_percent", faces * 100 / std::max(1L, long(picture.pixels.size())));
    Put("look.ink", right < 0 ? "none" : RectText({left, top, right, bottom}));
}

// The start-up window lives about a tenth of a second, so the probe starts the program itself
// and looks for the window every millisecond from the start: no race with a second process.
int Launch(DWORD timeoutMs, const char* program, const char* tail) {
    std::wstring commandLine = L"\"" + Widen(program) + L"\"" + Widen(tail);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        Put("started", 0);
        return 1;
    }
    CloseHandle(process.hThread);
    Put("started", 1);
    PutScreen();

    std::wstring caption = Widen(StartupCaption().c_str());
    bool seen = false;
    RECT firstClient{};
    Picture last;
    DWORD start = GetTickCount();
    for (;;) {
        HWND window = WindowOfProcess(process.dwProcessId, caption.c_str());
        if (window != nullptr && IsWindowVisible(window)) {
            if (!seen) {
                PutStartup(window);
                GetClientRect(window, &firstClient);
            }
            seen = true;
            // Until the saver restyles it, the window is the start-up window. Its look is the
            // last picture that shows it painted.
            RECT client;
            GetClientRect(window, &client);
            Picture picture;
            if (EqualRect(&client, &firstClient) && Capture(window, picture) && Painted(picture))
                last = std::move(picture);
            if (CoversScreen(window)) {
                Put("startup.seen", 1);
                Put("outcome", "covers");
                break;
            }
        }
        if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process.hProcess, &code);
            Put("startup.seen", seen ? 1 : 0);
            Put("outcome", "exit");
            Put("exit", long(code));
            break;
        }
        if (GetTickCount() - start > timeoutMs) {
            Put("startup.seen", seen ? 1 : 0);
            Put("outcome", "timeout");
            break;
        }
    }
    if (!last.pixels.empty())
        PutLook(last);
    CloseHandle(process.hProcess);
    return 0;
}

BOOL CALLBACK CollectText(HWND child, LPARAM param) {
    wchar_t className[64] = L"";
    GetClassNameW(child, className, 64);
    if (_wcsicmp(className, L"Static") != 0)
        return TRUE;
    wchar_t text[1024] = L"";
    GetWindowTextW(child, text, 1024);
    if (*text != L'\0') {
        auto& all = *reinterpret_cast<std::wstring*>(param);
        all += text;
    }
    return TRUE;
}

int Dialog(const char* caption) {
    HWND dialog = FindWindowW(L"#32770", Widen(caption).c_str());
    Put("found", dialog != nullptr ? 1 : 0);
    if (dialog == nullptr)
        return 1;
    std::wstring text;
    EnumChildWindows(dialog, CollectText, reinterpret_cast<LPARAM>(&text));
    std::string escaped;
    for (char c : Narrow(text.c_str())) {
        if (c == '\n')
            escaped += "\\n";
        else if (c != '\r')
            escaped += c;
    }
    Put("text", escaped);
    return 0;
}

// The top-level window of that caption, found=1 when there is one.
HWND ReportedWindow(const char* caption) {
    HWND window = FindWindowW(nullptr, Widen(caption).c_str());
    Put("found", window != nullptr ? 1 : 0);
    return window;
}

int Close(const char* caption) {
    HWND window = ReportedWindow(caption);
    if (window == nullptr)
        return 1;
    Put("posted", PostMessageW(window, WM_CLOSE, 0, 0) ? 1 : 0);
    return 0;
}

// What a task manager does with a program that does not close: only the process that owns the
// window ends, whatever other copies of the program run.
int Terminate(const char* caption) {
    HWND window = ReportedWindow(caption);
    if (window == nullptr)
        return 1;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    Put("pid", long(processId));
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId);
    if (process == nullptr) {
        Put("terminated", 0);
        return 1;
    }
    bool ended =
        TerminateProcess(process, 1) && WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
    CloseHandle(process);
    Put("terminated", ended ? 1 : 0);
    return ended ? 0 : 1;
}

std::string ProductProperty(const wchar_t* product, const wchar_t* property) {
    wchar_t value[MAX_PATH] = L"";
    DWORD length = MAX_PATH;
    return MsiGetProductInfoW(product, property, value, &length) == ERROR_SUCCESS ? Narrow(value)
                                                                                  : "";
}

int Products(const char* upgradeCode) {
    std::wstring code = Widen(upgradeCode);
    wchar_t product[39];
    long count = 0;
    while (MsiEnumRelatedProductsW(code.c_str(), 0, DWORD(count), product) == ERROR_SUCCESS) {
        std::string n = std::to_string(count);
        Put(("product." + n).c_str(), Narrow(product));
        Put(("version." + n).c_str(), ProductProperty(product, INSTALLPROPERTY_VERSIONSTRING));
        Put(("icon." + n).c_str(), ProductProperty(product, INSTALLPROPERTY_PRODUCTICON));
        ++count;
    }
    Put("count", count);
    return 0;
}

// What Windows does at log-off: asks every top-level window whether the session may end, then
// tells it that it does. A program may be ended any time after WM_ENDSESSION returns, so
// whatever it must put back has to be back by then.
int EndSession(const char* caption) {
    HWND window = ReportedWindow(caption);
    if (window == nullptr)
        return 1;
    DWORD_PTR answer = 0;
    LRESULT delivered = SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                            SMTO_ABORTIFHUNG, 5000, &answer);
    Put("query.delivered", delivered != 0 ? 1 : 0);
    Put("query.answer", std::to_string(answer));
    delivered = SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF,
                                    SMTO_ABORTIFHUNG, 5000, &answer);
    Put("end.delivered", delivered != 0 ? 1 : 0);
    return 0;
}

int Display(int width, int height) {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = DWORD(width);
    mode.dmPelsHeight = DWORD(height);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    LONG result = ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr);
    Put("result", result);
    PutScreen();
    return result == DISP_CHANGE_SUCCESSFUL ? 0 : 1;
}

int DisplayChange(const char* caption) {
    HWND window = FindWindowW(nullptr, Widen(caption).c_str());
    DWORD_PTR result = 0;
    bool sent = window != nullptr && SendMessageTimeoutW(window, WM_DISPLAYCHANGE, 32,
                                                         MAKELPARAM(GetSystemMetrics(SM_CXSCREEN),
                                                                    GetSystemMetrics(SM_CYSCREEN)),
                                                         SMTO_ABORTIFHUNG, 5000, &result) != 0;
    Put("sent", sent ? 1 : 0);
    return sent ? 0 : 1;
}

// A move event that leaves the pointer where it is. Neither xdotool's relative move by 0, 0 nor a
// SendInput move by 0, 0 reaches the window under Wine (nothing moved, so nothing is reported);
// setting the pointer to the position it already has is ordinary system input that the system
// does report, to the window under the pointer, at the unchanged position.
int Nudge() {
    POINT pointer;
    if (!GetCursorPos(&pointer))
        return 1;
    Put("set", SetCursorPos(pointer.x, pointer.y) ? 1 : 0);
    POINT after;
    GetCursorPos(&after);
    Put("position", std::to_string(after.x) + "," + std::to_string(after.y));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 1024);
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "version" && argc == 3)
        return Version(argv[2]);
    if (command == "icon" && argc == 3)
        return Icon(argv[2]);
    if (command == "resource" && argc == 4)
        return Resource(argv[2], argv[3]);
    const std::string startupCaption = StartupCaption();
    const char* caption = argc > 2 ? argv[2] : startupCaption.c_str();
    if (command == "window")
        return Window(caption);
    if (command == "taskbar")
        return Taskbar();
    if (command == "monitors")
        return Monitors();
    if (command == "cursor")
        return Cursor();
    if (command == "screen")
        return Screen();
    if (command == "hold")
        return Hold();
    if (command == "launch" && (argc == 4 || argc == 5))
        return Launch(DWORD(std::strtoul(argv[2], nullptr, 10)), argv[3], argc == 5 ? argv[4] : "");
    if (command == "dialog" && argc == 3)
        return Dialog(argv[2]);
    if (command == "close")
        return Close(caption);
    if (command == "endsession")
        return EndSession(caption);
    if (command == "display" && argc == 4)
        return Display(std::atoi(argv[2]), std::atoi(argv[3]));
    if (command == "displaychange")
        return DisplayChange(caption);
    if (command == "terminate")
        return Terminate(caption);
    if (command == "nudge")
        return Nudge();
    if (command == "products" && argc == 3)
        return Products(argv[2]);
    std::fprintf(stderr,
                 "usage: probe version|icon|resource|window|monitors|taskbar|cursor|screen|hold|"
                 "launch|dialog|close|terminate|endsession|display|displaychange|nudge|"
                 "products ...\n");
    return 2;
}
