// Asks the Win32 API what the integration tests need to know about the saver, from inside Wine.
// Prints one key=value a line.
//
//   probe version FILE         the version record: translation and every string of its table
//   probe icon FILE            size and colour depth of the MAINICON group's first image
//   probe resource FILE NAME   whether an RCDATA resource of that name exists
//   probe window [CAPTION]     the saver's top-level window: rectangles, style, visibility
//   probe taskbar              whether the taskbar exists and is visible
//   probe cursor               whether the pointer is shown
#ifndef UNICODE
#define UNICODE
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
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

int Window(const char* caption) {
    HWND window = FindWindowW(nullptr, Widen(caption).c_str());
    Put("found", window != nullptr ? 1 : 0);
    Put("screen", std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" +
                      std::to_string(GetSystemMetrics(SM_CYSCREEN)));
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
    if (command == "window")
        return Window(argc > 2 ? argv[2] : "Tavik v1.0 Dasko Morvel");
    if (command == "taskbar")
        return Taskbar();
    if (command == "cursor")
        return Cursor();
    std::fprintf(stderr, "usage: probe version|icon|resource|window|taskbar|cursor ...\n");
    return 2;
}
