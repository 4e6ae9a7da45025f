// A screenshot of one of KWin's outputs for the tests, at the output's own pixels and without
// the pointer (unless --with-pointer), through org.kde.KWin.ScreenShot2 on the session bus:
// kwin-screenshot [--with-pointer] OUTPUT FILE writes the picture to FILE as a binary PPM. KWin
// answers with the picture's size and layout and then writes its rows, 32-bit little-endian ARGB,
// to the pipe it is given.
#include <systemd/sd-bus.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kArgb32 = 5; // QImage::Format_ARGB32

// A key the reply lacks leaves its zero here, and a format of 0 fails ReadLayout's check.
struct Layout {
    std::uint32_t width = 0, height = 0, stride = 0, format = 0;
};

// Appends one dictionary entry, a name and a boolean wrapped in a variant. The value goes as an
// int because sd-bus reads a "b" from its variable arguments as one.
bool AppendOption(sd_bus_message* call, const char* name, bool value) {
    return sd_bus_message_open_container(call, 'e', "sv") >= 0 &&
           sd_bus_message_append(call, "s", name) >= 0 &&
           sd_bus_message_append(call, "v", "b", int(value)) >= 0 &&
           sd_bus_message_close_container(call) >= 0;
}

// The message carries its own duplicate of fd, so the caller still owns the descriptor it passed
// and has to close it.
bool Ask(sd_bus* bus, const char* output, bool withPointer, int fd, sd_bus_message** reply) {
    sd_bus_message* call = nullptr;
    bool built =
        sd_bus_message_new_method_call(bus, &call, "org.kde.KWin", "/org/kde/KWin/ScreenShot2",
                                       "org.kde.KWin.ScreenShot2", "CaptureScreen") >= 0 &&
        sd_bus_message_append(call, "s", output) >= 0 &&
        sd_bus_message_open_container(call, 'a', "{sv}") >= 0 &&
        AppendOption(call, "native-resolution", true) &&
        AppendOption(call, "include-cursor", withPointer) &&
        sd_bus_message_close_container(call) >= 0 && sd_bus_message_append(call, "h", fd) >= 0;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    // The timeout is in microseconds, so this waits up to 10 seconds. If building failed, nothing
    // is sent, the error stays empty and the line below says "no answer".
    bool answered = built && sd_bus_call(bus, call, 10'000'000, &error, reply) >= 0;
    if (!answered)
        std::fprintf(stderr, "kwin-screenshot: %s\n", error.message ? error.message : "no answer");
    sd_bus_error_free(&error);
    sd_bus_message_unref(call);
    return answered;
}

// The reply's dictionary holds, among other things, the picture's size, stride and format.
bool ReadLayout(sd_bus_message* reply, Layout& layout) {
    if (sd_bus_message_enter_container(reply, 'a', "{sv}") < 0)
        return false;
    // Entering returns 0 after the last entry and a negative number on an error; either ends the
    // loop.
    while (sd_bus_message_enter_container(reply, 'e', "sv") > 0) {
        const char* key = nullptr;
        sd_bus_message_read(reply, "s", &key);
        std::uint32_t* field = std::strcmp(key, "width") == 0    ? &layout.width
                               : std::strcmp(key, "height") == 0 ? &layout.height
                               : std::strcmp(key, "stride") == 0 ? &layout.stride
                               : std::strcmp(key, "format") == 0 ? &layout.format
                                                                 : nullptr;
        // Even an unwanted value has to be consumed, since sd-bus refuses to leave a container
        // that still has unread contents.
        if (field != nullptr)
            sd_bus_message_read(reply, "v", "u", field);
        else
            sd_bus_message_skip(reply, "v");
        sd_bus_message_exit_container(reply);
    }
    sd_bus_message_exit_container(reply);
    // A row may be padded but not shorter than its pixels: a width of 1920 needs a stride of at
    // least 7680.
    return layout.format == kArgb32 && layout.stride >= 4 * layout.width;
}

std::vector<unsigned char> ReadAll(int fd) {
    std::vector<unsigned char> data;
    unsigned char chunk[65536];
    // A pipe hands over its data in pieces, and read returns 0 only when no write end is left
    // open. A read error ends the loop too, and main then sees too few bytes.
    for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;)
        data.insert(data.end(), chunk, chunk + got);
    return data;
}

bool WritePpm(const std::string& file, const Layout& layout,
              const std::vector<unsigned char>& rows) {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << layout.width << ' ' << layout.height << "\n255\n";
    for (std::uint32_t y = 0; y < layout.height; ++y)
        for (std::uint32_t x = 0; x < layout.width; ++x) {
            // Little-endian ARGB lies in memory as blue, green, red, alpha; PPM wants red first
            // and has no alpha. With a stride of 7680, column 3 of row 2 starts at byte 15372.
            const unsigned char* bgra = &rows[y * layout.stride + 4 * x];
            out.put(char(bgra[2])).put(char(bgra[1])).put(char(bgra[0]));
        }
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    bool withPointer = argc == 4 && std::strcmp(argv[1], "--with-pointer") == 0;
    // Without the flag exactly two arguments must follow the program's name, with it three; four
    // words whose first is not the flag get the usage line.
    if (argc != 3 + int(withPointer)) {
        std::fputs("usage: kwin-screenshot [--with-pointer] OUTPUT FILE\n", stderr);
        return 2;
    }
    const char* output = argv[argc - 2];
    const char* file = argv[argc - 1];
    sd_bus* bus = nullptr;
    int ends[2];
    if (sd_bus_open_user(&bus) < 0 || pipe(ends) != 0)
        return 1;
    sd_bus_message* reply = nullptr;
    bool asked = Ask(bus, output, withPointer, ends[1], &reply);
    // Our own write end must go before ReadAll, which would otherwise wait forever for the end of
    // the data.
    close(ends[1]);
    Layout layout;
    if (!asked || !ReadLayout(reply, layout)) {
        std::fputs("kwin-screenshot: no picture of that layout\n", stderr);
        return 1;
    }
    std::vector<unsigned char> rows = ReadAll(ends[0]);
    // WritePpm indexes rows without checking, so a short picture stops here. At 1920x1080 with a
    // stride of 7680 that is anything under 8294400 bytes.
    if (rows.size() < std::size_t(layout.stride) * layout.height) {
        std::fprintf(stderr, "kwin-screenshot: %zu bytes of %u rows\n", rows.size(), layout.height);
        return 1;
    }
    sd_bus_message_unref(reply);
    sd_bus_flush_close_unref(bus);
    return WritePpm(file, layout, rows) ? 0 : 1;
}
