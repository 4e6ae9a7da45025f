// The connection to the compositor: its globals and outputs, and the one wait, a poll on the
// connection until the next timer or a held-back frame is due.
#include "forms/fonts/TextPainter.h"
#include "forms/posix/Wait.h"
#include "forms/wayland/State.h"
#include "forms/wayland/Wayland.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace forms::wayland {

namespace {

// How long a compositor may take to answer the first question before it counts as none.
constexpr std::uint64_t kAnswerWithinMs = 3000;
// A deadline this near is waited for without watching the connection, and what came meanwhile is
// read by the dispatch after it: the saver's 20 ms frames then wake the program once each, for the
// timer, with the compositor's answers to the last commit (its frame callback, the buffer it
// released) read in the same wake-up rather than in one of their own. Input waits a frame at most.
constexpr std::uint64_t kGatherWithinMs = 20;

[[noreturn]] void ConnectionLost() {
    int error = wl_display_get_error(Wl().display);
    if (error == EPROTO)
        throw EOSError("the Wayland compositor refused a request of this program");
    throw EOSError("the connection to the Wayland compositor is lost");
}

// --- outputs ---

// xdg-output says where an output stands in the compositor's space, at the size surfaces on it
// take, and its name; wl_output says its current mode, the device pixels behind that space.
Output* OutputOf(void* data) { return static_cast<Output*>(data); }

void LogicalPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
    TRect& rect = OutputOf(data)->logicalRect;
    rect = {x, y, x + rect.Width(), y + rect.Height()};
}

void LogicalSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
    TRect& rect = OutputOf(data)->logicalRect;
    rect = {rect.Left, rect.Top, rect.Left + width, rect.Top + height};
}

void OutputName(void* data, zxdg_output_v1*, const char* name) { OutputOf(data)->name = name; }
void Ignored(void*, zxdg_output_v1*, const char*) {}

void Geometry(void* data, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
              std::int32_t, const char*, const char*, std::int32_t transform) {
    OutputOf(data)->transform = transform;
}

void Mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
          std::int32_t) {
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0)
        OutputOf(data)->mode = {width, height};
}

void IntegerScale(void*, wl_output*, std::int32_t) {}

// A turned output's pixels stand the other way round in the compositor's space.
Size DevicePixels(const Output& output) {
    bool quarterTurn = (output.transform & 1) != 0;
    return quarterTurn ? Size{output.mode.height, output.mode.width} : output.mode;
}

// Device pixels per unit are the mode's width over the logical width. Without a mode, or at a
// fraction where the compositor has no viewporter to show one, the output counts as one pixel a
// unit, at its logical size.
void Measure(Output& output) {
    Size logical{output.logicalRect.Width(), output.logicalRect.Height()};
    Size device = DevicePixels(output);
    bool shown = device.width > 0 && device.height > 0 && logical.width > 0 &&
                 (WholeScale(device, logical) != 0 || Wl().viewporter != nullptr);
    if (!shown)
        device = logical;
    output.scale = shown ? double(device.width) / logical.width : 1.0;
    output.screenRect = ScreenRectOf(output.logicalRect, device);
}

// The host hears of the outputs that both have described, the others having no name yet.
void ReportMonitors() {
    Globals& g = Wl();
    g.monitors.clear();
    for (const auto& output : g.outputs)
        if (output->described)
            g.monitors.push_back({output->name, output->screenRect, output->scale, false});
    host::MonitorsChanged();
}

// An output plugged in while a window covers the others is covered as well, once it is
// described; one that changes its mode or scale takes the covering window's new size.
void Told(Output& output) {
    output.described = output.modeTold && output.placeTold;
    if (!output.described)
        return;
    Measure(output);
    ReportMonitors();
    CoverOutputs();
}

void PlaceDone(void* data, zxdg_output_v1*) {
    OutputOf(data)->placeTold = true;
    Told(*OutputOf(data));
}

void ModeDone(void* data, wl_output*) {
    OutputOf(data)->modeTold = true;
    Told(*OutputOf(data));
}

const zxdg_output_v1_listener xdgOutputListener = {LogicalPosition, LogicalSize, PlaceDone,
                                                   OutputName, Ignored};
// Bound at version 2 at most: the name and description of version 4 never come.
const wl_output_listener outputListener = {Geometry,     Mode,    ModeDone,
                                           IntegerScale, nullptr, nullptr};

void WatchXdgOutput(Output& output) {
    if (Wl().outputManager == nullptr || output.xdgOutput != nullptr)
        return;
    output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(Wl().outputManager, output.output);
    zxdg_output_v1_add_listener(output.xdgOutput, &xdgOutputListener, &output);
}

// Version 2 brings done, which closes each description of the mode.
void AddOutput(std::uint32_t id, std::uint32_t version) {
    auto output = std::make_unique<Output>();
    output->id = id;
    output->modeTold = version < 2;
    output->output = static_cast<wl_output*>(
        wl_registry_bind(Wl().registry, id, &wl_output_interface, std::min(version, 2u)));
    wl_output_add_listener(output->output, &outputListener, output.get());
    WatchXdgOutput(*output);
    Wl().outputs.push_back(std::move(output));
}

void DestroyOutput(Output& output) {
    Destroy(output.xdgOutput, zxdg_output_v1_destroy);
    Destroy(output.output, wl_output_destroy);
}

// --- globals ---

void Ping(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener wmBaseListener = {Ping};

template <class T> T* Bind(std::uint32_t id, const wl_interface& interface, std::uint32_t version) {
    return static_cast<T*>(wl_registry_bind(Wl().registry, id, &interface, version));
}

void Global(void*, wl_registry*, std::uint32_t id, const char* name, std::uint32_t version) {
    Globals& g = Wl();
    auto is = [name](const wl_interface& interface) {
        return std::strcmp(name, interface.name) == 0;
    };
    // damage_buffer, which damages in the buffer's pixels, came with version 4.
    if (is(wl_compositor_interface) && version >= 4) {
        g.compositor = Bind<wl_compositor>(id, wl_compositor_interface, 4);
    } else if (is(wl_shm_interface)) {
        g.shm = Bind<wl_shm>(id, wl_shm_interface, 1);
    } else if (is(xdg_wm_base_interface)) {
        g.wmBase = Bind<xdg_wm_base>(id, xdg_wm_base_interface, 1);
        xdg_wm_base_add_listener(g.wmBase, &wmBaseListener, nullptr);
    } else if (is(zwlr_layer_shell_v1_interface)) {
        g.layerShell =
            Bind<zwlr_layer_shell_v1>(id, zwlr_layer_shell_v1_interface, std::min(version, 4u));
    } else if (is(zxdg_output_manager_v1_interface) && version >= 2) {
        g.outputManager = Bind<zxdg_output_manager_v1>(id, zxdg_output_manager_v1_interface, 2);
        for (auto& output : g.outputs)
            WatchXdgOutput(*output);
    } else if (is(wp_viewporter_interface)) {
        g.viewporter = Bind<wp_viewporter>(id, wp_viewporter_interface, 1);
    } else if (is(wp_fractional_scale_manager_v1_interface)) {
        g.fractionalScales =
            Bind<wp_fractional_scale_manager_v1>(id, wp_fractional_scale_manager_v1_interface, 1);
    } else if (is(wl_seat_interface)) {
        BindSeat(id);
    } else if (is(wl_output_interface)) {
        AddOutput(id, version);
    } else if (std::strcmp(name, "zwlr_screencopy_manager_v1") == 0) {
        g.wlroots = true;
    } else if (std::strcmp(name, "org_kde_kwin_shadow_manager") == 0) {
        g.kwin = true;
    }
}

void GlobalRemove(void*, wl_registry*, std::uint32_t id) {
    auto& outputs = Wl().outputs;
    auto gone = std::find_if(outputs.begin(), outputs.end(),
                             [id](const auto& output) { return output->id == id; });
    if (gone == outputs.end())
        return;
    std::unique_ptr<Output> output = std::move(*gone);
    outputs.erase(gone);
    OutputGone(*output);
    DestroyOutput(*output);
    ReportMonitors();
}

const wl_registry_listener registryListener = {Global, GlobalRemove};

// --- the loop ---

int Checked(int result) {
    if (result < 0)
        ConnectionLost();
    return result;
}

// Sends the requests queued and prepares to read the connection; false, and nothing prepared, while
// events already read wait to be dispatched.
bool PrepareRead() {
    wl_display* display = Wl().display;
    if (wl_display_prepare_read(display) != 0)
        return false;
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display);
        ConnectionLost();
    }
    return true;
}

// Reads what has arrived by now, without dispatching it; returns how many events it dispatched
// first, of those already queued.
int ReadArrived() {
    wl_display* display = Wl().display;
    int dispatched = 0;
    while (!PrepareRead())
        dispatched += Checked(wl_display_dispatch_pending(display));
    if (posix::WaitReadable(wl_display_get_fd(display), posix::NowMs()))
        Checked(wl_display_read_events(display));
    else
        wl_display_cancel_read(display);
    return dispatched;
}

bool Dispatch(bool readMore) {
    if (posix::TakeCloseRequest()) {
        host::CloseAll();
        return true;
    }
    int handled = readMore ? ReadArrived() : 0;
    handled += Checked(wl_display_dispatch_pending(Wl().display));
    AfterEvents();
    return handled > 0;
}

// Only waits: what has arrived is read and dispatched by the next Dispatch. Events already
// queued (read during a round trip) end the wait at once.
bool Wait(std::optional<std::uint64_t> deadline) {
    if (!PrepareRead())
        return true;
    std::optional<std::uint64_t> commit = NextCommitDue();
    if (commit && (!deadline || *commit < *deadline))
        deadline = commit;
    if (deadline && *deadline <= posix::NowMs() + kGatherWithinMs)
        posix::WaitReady({}, deadline);
    posix::WaitReadable(wl_display_get_fd(Wl().display), deadline);
    wl_display_cancel_read(Wl().display);
    return true;
}

void Flush() {
    if (wl_display_flush(Wl().display) < 0 && errno != EAGAIN)
        ConnectionLost();
}

void Close() {
    Globals& g = Wl();
    DestroyWindows();
    ReleaseSeat();
    for (auto& output : g.outputs)
        DestroyOutput(*output);
    g.outputs.clear();
    Destroy(g.outputManager, zxdg_output_manager_v1_destroy);
    Destroy(g.fractionalScales, wp_fractional_scale_manager_v1_destroy);
    Destroy(g.viewporter, wp_viewporter_destroy);
    Destroy(g.layerShell, zwlr_layer_shell_v1_destroy);
    Destroy(g.wmBase, xdg_wm_base_destroy);
    Destroy(g.shm, wl_shm_destroy);
    Destroy(g.compositor, wl_compositor_destroy);
    wl_registry_destroy(g.registry);
    wl_display_disconnect(g.display);
    g = Globals{};
}

std::span<const host::Monitor> Monitors() { return Wl().monitors; }
std::string LastErrorText() { return "The pointer's position is unknown."; }
void ShowWindowByHandle(std::uintptr_t, int) {}

const host::Backend backend = {
    .createWindow = CreateWindow,
    .destroyWindow = DestroyWindow,
    .showWindow = ShowWindow,
    .hideWindow = HideWindow,
    .applyLook = ApplyLook,
    .applyCursor = ApplyWindowCursor,
    .present = Present,
    .flush = Flush,
    .drawText = fonts::DrawText,
    .dispatch = Dispatch,
    .wait = Wait,
    .now = posix::NowMs,
    .monitors = Monitors,
    .readPointer = nullptr,
    .lastErrorText = LastErrorText,
    .findWindow = nullptr,
    .showWindowByHandle = ShowWindowByHandle,
    .pixelsPerInch = nullptr,
    .reportError = nullptr,
    .close = Close,
};

// The one choice of damage, by what each compositor pays for (BENCHMARKS.md). wlroots repaints
// the bounding box of more than 20 rectangles, counted over two commits, and KWin's cost follows
// its output's size and not the damage, while the program pays for each rectangle it sends:
// columns. weston pays for every damaged pixel: rectangles tight around the changes, as on any
// other. TAVIK_WAYLAND_DAMAGE=tight or columns chooses either, for the measurement.
DamageShape DamageFor(const Globals& g) {
    const char* forced = std::getenv("TAVIK_WAYLAND_DAMAGE");
    std::string_view force = forced != nullptr ? forced : "";
    if (force == "tight" || force == "columns")
        return force == "columns" ? DamageShape::Columns : DamageShape::Tight;
    return g.wlroots || g.kwin ? DamageShape::Columns : DamageShape::Tight;
}

// What the program cannot do without, checked before anything shows.
void CheckGlobals() {
    Globals& g = Wl();
    if (g.compositor == nullptr || g.shm == nullptr || g.wmBase == nullptr ||
        g.outputManager == nullptr)
        throw EOSError("the Wayland compositor lacks one of wl_compositor 4, wl_shm, xdg_wm_base "
                       "and xdg-output");
    if (g.monitors.empty())
        throw EOSError("the Wayland compositor has no outputs");
}

} // namespace

bool Answers(wl_display* display) {
    static const wl_callback_listener listener = {
        [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
    bool answered = false;
    wl_callback* done = wl_display_sync(display);
    wl_callback_add_listener(done, &listener, &answered);
    std::uint64_t deadline = posix::NowMs() + kAnswerWithinMs;
    int fd = wl_display_get_fd(display);
    while (!answered && wl_display_flush(display) >= 0 && posix::WaitReadable(fd, deadline))
        if (wl_display_dispatch(display) < 0)
            break;
    wl_callback_destroy(done);
    return answered;
}

Globals& Wl() {
    static Globals globals;
    return globals;
}

const host::Backend* Connect() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        return nullptr;
    Globals& g = Wl();
    g.display = display;
    if (!Answers(display)) {
        wl_display_disconnect(display);
        g = Globals{};
        return nullptr;
    }
    g.registry = wl_display_get_registry(display);
    wl_registry_add_listener(g.registry, &registryListener, nullptr);
    // The globals, then what wl_output and xdg-output say of the outputs.
    for (int round = 0; round < 2; ++round)
        Checked(wl_display_roundtrip(display));
    CheckGlobals();
    g.damage = DamageFor(g);
    return &backend;
}

} // namespace forms::wayland
