// Windows on Wayland: a window shows as an xdg_toplevel of its own size, or, once it covers the
// screen, as a layer surface on the overlay layer of every output (a full-screen toplevel per
// output where the compositor has no layer shell). The saver's output shows the window's pixels,
// the others black. The window's pixels are the device's: a buffer shows them at its surface's
// size in the compositor's space by a whole buffer scale, or else through a viewport; black
// surfaces take one pixel a unit. Each surface has two buffers in one shared-memory pool; a commit
// writes into a buffer the compositor has released the pixels that changed since that buffer was
// last written, and damages rectangles around the pixels that changed since the last commit. Frame
// callbacks pace the commits through the host: a present the surface cannot take yet is held, and
// the host presents again once the backend tells it the surface can (host::FrameWanted). A frame
// callback that has not come within a while is not waited for, since a surface nobody sees may
// never get it.
#include "forms/posix/Wait.h"
#include "forms/raster/DamageColumns.h"
#include "forms/raster/PixelFormat.h"
#include "forms/raster/UnitGrid.h"
#include "forms/wayland/State.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace forms::wayland {

namespace {

constexpr std::uint64_t kFrameWaitMs = 100;
constexpr std::uint32_t kAllEdges =
    ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

const raster::PixelFormat& Xrgb8888() {
    static const raster::PixelFormat format(0xFF0000, 0xFF00, 0xFF);
    return format;
}

int Stride(int width) { return width * 4; }

Size DeviceSizeOf(const Window& w) { return {w.screenRect.Width(), w.screenRect.Height()}; }

// --- buffers and commits; what frames and released buffers held back is asked for after the
// dispatch ---

void BufferReleased(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }
const wl_buffer_listener bufferListener = {BufferReleased};

void FrameDone(void* data, wl_callback* callback, std::uint32_t) {
    wl_callback_destroy(callback);
    static_cast<Surface*>(data)->frame = nullptr;
}
const wl_callback_listener frameListener = {FrameDone};

void DropBuffers(Surface& s) {
    for (Buffer& b : s.buffers) {
        Destroy(b.buffer, wl_buffer_destroy);
        b.pixels = nullptr;
        b.busy = false;
    }
    posix::Unmap(s.memory);
}

// A frame's changes are a few pixels per column and row; two frames' worth is what a buffer misses
// while the other one is shown. More than that, and the whole window is copied and damaged. A
// black surface is damaged whole, once.
void ReserveDamage(Surface& s, int width, int height) {
    std::size_t room = s.main ? 2 * raster::SoftwareWindow::RecordRoomFor(width, height) : 0;
    s.damage.Reserve(width, height, room, room / 4);
    for (Buffer& b : s.buffers)
        b.missed.Reserve(width, height, room, 0);
}

// Fresh buffers are black: a surface that shows black needs one, and is done; the window's
// pixels are yet to come into the main surface's two.
void MakeBuffers(Surface& s, int width, int height) {
    DropBuffers(s);
    s.width = width;
    s.height = height;
    std::size_t one = std::size_t(Stride(width)) * std::size_t(height);
    std::size_t count = s.main ? s.buffers.size() : 1;
    s.memory = posix::MapSharedMemory(count * one);
    wl_shm_pool* pool = wl_shm_create_pool(Wl().shm, s.memory.fd, std::int32_t(s.memory.size));
    for (std::size_t i = 0; i < count; ++i) {
        Buffer& b = s.buffers[i];
        b.pixels = s.memory.data + i * one;
        b.buffer = wl_shm_pool_create_buffer(pool, std::int32_t(i * one), width, height,
                                             Stride(width), WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(b.buffer, &bufferListener, &b);
    }
    wl_shm_pool_destroy(pool);
    posix::CloseDescriptor(s.memory);
    ReserveDamage(s, width, height);
    s.pending = true;
}

// Only the pixels that changed since the buffer was written, unless that is the whole window.
void WriteMissed(Buffer& b, const raster::Surface& pixels) {
    if (b.missed.Whole()) {
        Xrgb8888().Convert32(pixels, {0, 0, pixels.Width(), pixels.Height()}, b.pixels,
                             std::size_t(Stride(pixels.Width())));
    } else {
        auto* to = reinterpret_cast<std::uint32_t*>(b.pixels);
        std::span<const TColor> from = pixels.Pixels();
        for (std::uint32_t index : b.missed.Pixels())
            to[index] = std::uint32_t(Xrgb8888().PixelOf(from[index]));
    }
    b.missed.Clear();
}

// A buffer the compositor has released; null when there is none.
Buffer* FreeBuffer(Surface& s) {
    auto free = std::find_if(s.buffers.begin(), s.buffers.end(),
                             [](auto& b) { return b.buffer != nullptr && !b.busy; });
    return free != s.buffers.end() ? &*free : nullptr;
}

// Whether the surface can take a commit now: it has buffers of pixels of that size (the window's
// pixels take the surface's size only after a configure), its last frame has been shown (or not
// shown within a while), and a buffer is free.
bool CanCommit(Surface& s, Size pixels) {
    bool frameDue = s.frame == nullptr || posix::NowMs() >= s.frameAsked + kFrameWaitMs;
    return s.memory.data != nullptr && pixels == Size{s.width, s.height} && frameDue &&
           FreeBuffer(s) != nullptr;
}

// The rectangles a commit damages, in the shape the compositor's choice (DamageFor) takes.
std::span<const TRect> DamageOf(const Surface& s, raster::DamageColumns& columns) {
    if (Wl().damage == DamageShape::Tight || s.damage.Whole())
        return s.damage.Rects();
    return std::span<const TRect>(columns).first(
        raster::ColumnsAround(s.damage.Pixels(), s.width, s.height, columns));
}

struct Committed {
    std::uint32_t rects = 0;
    std::uint32_t pixels = 0;
};

// Commits the buffer with the damage gathered since the last commit, and asks for the frame
// callback that paces the next; says what it damaged.
Committed Commit(Surface& s, Buffer& b) {
    wl_surface_attach(s.surface, b.buffer, 0, 0);
    raster::DamageColumns columns;
    std::span<const TRect> rects = DamageOf(s, columns);
    Committed sent{std::uint32_t(rects.size()), 0};
    for (const TRect& rect : rects) {
        TRect sentRect =
            raster::OnWholeUnits(rect, s.width, s.height, s.logical.width, s.logical.height);
        wl_surface_damage_buffer(s.surface, sentRect.Left, sentRect.Top, sentRect.Width(),
                                 sentRect.Height());
        sent.pixels += std::uint32_t(sentRect.Width()) * std::uint32_t(sentRect.Height());
    }
    s.damage.Clear();
    Destroy(s.frame, wl_callback_destroy);
    s.frame = wl_surface_frame(s.surface);
    wl_callback_add_listener(s.frame, &frameListener, &s);
    s.frameAsked = posix::NowMs();
    wl_surface_commit(s.surface);
    b.busy = true;
    s.pending = false;
    return sent;
}

// A black surface shows its one buffer, unchanged, once it has a size.
void CommitBlack(Surface& s) {
    if (s.pending && CanCommit(s, {s.width, s.height}))
        Commit(s, *FreeBuffer(s));
}

// The surface that shows the window's pixels commits only in a present, whose pixels are the
// window's as the host has them, painted: it asks for one once it can take it.
void AskForFrame(Surface& s) {
    const Window& w = *s.window;
    if (s.pending && CanCommit(s, DeviceSizeOf(w)))
        host::FrameWanted(w.hostWindow);
}

// --- scales ---

Size LogicalSizeOf(const Output& output) {
    return {output.logicalRect.Width(), output.logicalRect.Height()};
}
Size DeviceSizeOf(const Output& output) {
    return {output.screenRect.Width(), output.screenRect.Height()};
}

int Scaled(int units, double scale) { return std::max(int(std::lround(units * scale)), 1); }

// A window of its own takes the size its pixels have at the scale it was made for.
Size OwnLogicalSize(const Window& w) {
    Size device = DeviceSizeOf(w);
    return {Scaled(device.width, 1 / w.scale), Scaled(device.height, 1 / w.scale)};
}

// The units at a scale the compositor told in 120ths, rounded half away from zero, as
// fractional-scale-v1 has it.
int AtPreferredScale(int units, std::uint32_t scale) {
    return std::max(int((std::int64_t(units) * scale + 60) / 120), 1);
}

// A scale the compositor prefers for the surface, where the surface can show it: a whole one
// by the buffer scale, a fraction through the viewporter.
bool PreferredShown(const Surface& s) {
    return s.preferredScale > 0 && (s.preferredScale % 120 == 0 || Wl().viewporter != nullptr);
}

// The buffers' pixels for a surface of that logical size: the window's own where it stands on
// its own, those of the scale the compositor prefers for it where it tells one, else its output's
// device pixels where it fills the output; a black one takes one a unit.
Size BufferSize(const Surface& s, Size logical) {
    if (!s.main)
        return logical;
    if (s.output == nullptr)
        return DeviceSizeOf(*s.window);
    if (PreferredShown(s))
        return {AtPreferredScale(logical.width, s.preferredScale),
                AtPreferredScale(logical.height, s.preferredScale)};
    if (logical == LogicalSizeOf(*s.output))
        return DeviceSizeOf(*s.output);
    return {Scaled(logical.width, s.output->scale), Scaled(logical.height, s.output->scale)};
}

// The buffer fills the surface's logical size. Without the viewporter, a scale that is no whole
// number shows the buffer at one pixel a unit: the outputs then count at that scale.
void FitBuffer(Surface& s) {
    int whole = WholeScale({s.width, s.height}, s.logical);
    bool throughViewport = whole == 0 && Wl().viewporter != nullptr;
    if (throughViewport && s.viewport == nullptr)
        s.viewport = wp_viewporter_get_viewport(Wl().viewporter, s.surface);
    if (s.viewport != nullptr)
        wp_viewport_set_destination(s.viewport, throughViewport ? s.logical.width : -1,
                                    throughViewport ? s.logical.height : -1);
    wl_surface_set_buffer_scale(s.surface, std::max(whole, 1));
}

// --- where a window stands ---

void Place(Window& w, TRect screenRect) {
    w.screenRect = screenRect;
    host::Placed(w.hostWindow, screenRect, screenRect.Width(), screenRect.Height());
}

// Where the window would be now, in screen space: the saver's output when it covers, else its
// own size, centred on that output or where it asked to be.
TRect WantedScreenRect(const Window& w) {
    const Output* output = SaverOutput();
    if (w.spec.look.CoversScreen() && output != nullptr)
        return output->screenRect;
    int width = std::max(w.spec.clientWidth, 1), height = std::max(w.spec.clientHeight, 1);
    TPoint at =
        w.spec.placement == poScreenCenter ? host::CentredOrigin(width, height) : w.spec.position;
    return {at.x, at.y, at.x + width, at.y + height};
}

// The surface's size is settled: buffers of its pixels, and the window told of them.
void Configured(Surface& s, Size logical) {
    Size buffer = BufferSize(s, logical);
    bool resized = buffer != Size{s.width, s.height} || s.memory.data == nullptr;
    if (resized)
        MakeBuffers(s, buffer.width, buffer.height);
    if (resized || logical != s.logical) {
        s.logical = logical;
        FitBuffer(s);
        s.pending = true;
    }
    Window& w = *s.window;
    const TRect& at = w.screenRect;
    if (s.main && buffer != DeviceSizeOf(w))
        Place(w, {at.Left, at.Top, at.Left + buffer.width, at.Top + buffer.height});
}

void RemoveSurface(Window& w, Surface& s);

void LayerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                    std::uint32_t width, std::uint32_t height) {
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    Configured(*static_cast<Surface*>(data), {int(width), int(height)});
}

// The compositor takes a layer away for reasons of its own: a window without the surface that
// shows its pixels closes.
void LayerClosed(void* data, zwlr_layer_surface_v1*) {
    Surface& s = *static_cast<Surface*>(data);
    Window& w = *s.window;
    bool main = s.main;
    RemoveSurface(w, s);
    if (main)
        host::CloseRequested(w.hostWindow);
}

const zwlr_layer_surface_v1_listener layerListener = {LayerConfigure, LayerClosed};

void ToplevelConfigure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}

void ToplevelClose(void* data, xdg_toplevel*) {
    host::CloseRequested(static_cast<Surface*>(data)->window->hostWindow);
}

// xdg_wm_base is bound at version 1: the events of later versions never come.
const xdg_toplevel_listener toplevelListener = {ToplevelConfigure, ToplevelClose, nullptr, nullptr};

// A window of its own keeps its size, and a full-screen one takes its output's, which is what
// the compositor offers it.
void XdgConfigure(void* data, xdg_surface* xdgSurface, std::uint32_t serial) {
    Surface& s = *static_cast<Surface*>(data);
    xdg_surface_ack_configure(xdgSurface, serial);
    Configured(s, s.output != nullptr ? LogicalSizeOf(*s.output) : OwnLogicalSize(*s.window));
}

const xdg_surface_listener xdgSurfaceListener = {XdgConfigure};

void MakeLayer(Surface& s) {
    s.layer = zwlr_layer_shell_v1_get_layer_surface(Wl().layerShell, s.surface, s.output->output,
                                                    ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "tavik");
    zwlr_layer_surface_v1_add_listener(s.layer, &layerListener, &s);
    zwlr_layer_surface_v1_set_anchor(s.layer, kAllEdges);
    zwlr_layer_surface_v1_set_exclusive_zone(s.layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        s.layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
}

// A fixed size makes a tiling compositor float the window at that size.
void MakeToplevel(Surface& s) {
    const Window& w = *s.window;
    s.xdgSurface = xdg_wm_base_get_xdg_surface(Wl().wmBase, s.surface);
    xdg_surface_add_listener(s.xdgSurface, &xdgSurfaceListener, &s);
    s.toplevel = xdg_surface_get_toplevel(s.xdgSurface);
    xdg_toplevel_add_listener(s.toplevel, &toplevelListener, &s);
    xdg_toplevel_set_title(s.toplevel, w.spec.caption.c_str());
    xdg_toplevel_set_app_id(s.toplevel, "tavik");
    if (s.output != nullptr) {
        xdg_toplevel_set_fullscreen(s.toplevel, s.output->output);
        return;
    }
    Size size = OwnLogicalSize(w);
    xdg_toplevel_set_min_size(s.toplevel, size.width, size.height);
    xdg_toplevel_set_max_size(s.toplevel, size.width, size.height);
}

// The scale the compositor prefers, once the surface has its size, takes buffers of its pixels.
// It counts from the surface's first showing on an output on: KWin tells one of 1 before and the
// output's only after that showing, and a window of a passing size would start its picture again.
void PreferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
    Surface& s = *static_cast<Surface*>(data);
    if (!s.entered)
        return;
    s.preferredScale = scale;
    if (s.logical.width > 0)
        Configured(s, s.logical);
}
const wp_fractional_scale_v1_listener fractionalScaleListener = {PreferredScale};

// A retired surface has no data.
void Entered(void* data, wl_surface*, wl_output*) {
    if (auto* s = static_cast<Surface*>(data); s != nullptr)
        s->entered = true;
}
void Left(void*, wl_surface*, wl_output*) {}
const wl_surface_listener surfaceListener = {Entered, Left};

// The surface that shows the window's pixels on an output hears the scale the compositor
// prefers for it, where it tells one.
void WatchPreferredScale(Surface& s) {
    if (Wl().fractionalScales == nullptr || !s.main || s.output == nullptr)
        return;
    s.fractionalScale =
        wp_fractional_scale_manager_v1_get_fractional_scale(Wl().fractionalScales, s.surface);
    wp_fractional_scale_v1_add_listener(s.fractionalScale, &fractionalScaleListener, &s);
}

void AddSurface(Window& w, Output* output, bool main) {
    auto s = std::make_unique<Surface>();
    s->window = &w;
    s->output = output;
    s->main = main;
    s->surface = wl_compositor_create_surface(Wl().compositor);
    wl_surface_add_listener(s->surface, &surfaceListener, s.get());
    WatchPreferredScale(*s);
    if (output != nullptr && Wl().layerShell != nullptr)
        MakeLayer(*s);
    else
        MakeToplevel(*s);
    wl_surface_commit(s->surface);
    w.surfaces.push_back(std::move(s));
}

// Events already read may name the surface: its wl_surface goes once they are dispatched, since
// libwayland 1.21 loses track of one destroyed while such an event waits.
void DestroySurface(Surface& s) {
    ForgetSurface(s);
    Destroy(s.frame, wl_callback_destroy);
    DropBuffers(s);
    Destroy(s.viewport, wp_viewport_destroy);
    Destroy(s.fractionalScale, wp_fractional_scale_v1_destroy);
    Destroy(s.layer, zwlr_layer_surface_v1_destroy);
    Destroy(s.toplevel, xdg_toplevel_destroy);
    Destroy(s.xdgSurface, xdg_surface_destroy);
    wl_surface_set_user_data(s.surface, nullptr);
    Wl().retired.push_back(s.surface);
}

void RemoveSurface(Window& w, Surface& s) {
    DestroySurface(s);
    std::erase_if(w.surfaces, [&](const auto& each) { return each.get() == &s; });
}

void DropSurfaces(Window& w) {
    for (auto& s : w.surfaces)
        DestroySurface(*s);
    w.surfaces.clear();
}

// The surfaces follow what the window is: none while hidden, a toplevel, or one per output.
void Rebuild(Window& w) {
    bool covering = w.shown && w.spec.look.CoversScreen();
    if (!w.shown || covering != w.covering)
        DropSurfaces(w);
    w.covering = covering;
    if (w.shown && !covering && w.surfaces.empty())
        AddSurface(w, nullptr, true);
    for (auto& output : Wl().outputs)
        if (covering && output->described &&
            std::none_of(w.surfaces.begin(), w.surfaces.end(),
                         [&](const auto& s) { return s->output == output.get(); }))
            AddSurface(w, output.get(), host::RoleOf(output->name) == MonitorRole::Saver);
}

Window& WindowOf(host::BackendWindow* backend) { return *static_cast<Window*>(backend); }

} // namespace

// --- the two spaces ---

TRect ScreenRectOf(TRect logical, Size device) {
    return {logical.Left, logical.Top, logical.Left + device.width, logical.Top + device.height};
}

// A surface on an output has its origin at the output's corner; a window of its own, where the
// window was placed. From there the point is as many device pixels away as the surface's units
// make, rounded down: the pixel it is over.
TPoint ScreenPointOn(const Surface& s, double x, double y) {
    TRect origin = s.output != nullptr ? s.output->screenRect : s.window->screenRect;
    double scale = ScaleOf(s);
    return {origin.Left + int(std::floor(x * scale)), origin.Top + int(std::floor(y * scale))};
}

// --- the table's window functions ---

int WholeScale(Size buffer, Size logical) {
    if (logical.width <= 0 || logical.height <= 0 || buffer.width % logical.width != 0)
        return 0;
    int scale = buffer.width / logical.width;
    return buffer.height == scale * logical.height ? scale : 0;
}

double ScaleOf(const Surface& s) { return s.output != nullptr ? s.output->scale : s.window->scale; }

// A window's pixels are drawn for the saver's monitor, as Windows draws a program for its
// monitor's DPI; standing on its own, it shows them at that monitor's scale.
host::BackendWindow* CreateWindow(const platform::WindowSpec& spec, PlatformWindow* hostWindow) {
    auto w = std::make_unique<Window>();
    w->hostWindow = hostWindow;
    w->spec = spec;
    const host::Monitor* monitor = host::SaverMonitor();
    w->scale = monitor != nullptr ? monitor->scale : 1.0;
    Wl().windows.push_back(w.get());
    Place(*w, WantedScreenRect(*w));
    return w.release();
}

void DestroyWindow(host::BackendWindow* backend) {
    Window* window = &WindowOf(backend);
    DropSurfaces(*window);
    std::erase(Wl().windows, window);
    delete window;
}

// A compositor never says when it shows a surface: the window counts as shown at once, and its
// pixels go to the screen with the surface's first configure.
void ShowWindow(host::BackendWindow* backend) {
    Window& w = WindowOf(backend);
    w.shown = true;
    Rebuild(w);
    host::Viewable(w.hostWindow, true);
    host::Activated(w.hostWindow);
}

void HideWindow(host::BackendWindow* backend) {
    Window& w = WindowOf(backend);
    w.shown = false;
    Rebuild(w);
    host::Viewable(w.hostWindow, false);
}

void ApplyLook(host::BackendWindow* backend, const platform::WindowLook& look) {
    Window& w = WindowOf(backend);
    w.spec.look = look;
    if (TRect wanted = WantedScreenRect(w); wanted != w.screenRect)
        Place(w, wanted);
    Rebuild(w);
}

void ApplyWindowCursor(host::BackendWindow* backend, TCursor cursor) {
    WindowOf(backend).spec.cursor = cursor;
    ApplyCursor(WindowOf(backend));
}

host::PresentStats Present(host::BackendWindow* backend, const raster::Surface& pixels,
                           raster::UnreadChanges& unread) {
    const raster::Changes changes = unread.List();
    auto& surfaces = WindowOf(backend).surfaces;
    auto main = std::find_if(surfaces.begin(), surfaces.end(), [](auto& s) { return s->main; });
    // Before the surface's first configure, or while it takes a new size, the fresh buffers it
    // gets then take every pixel.
    if (main == surfaces.end() || (*main)->memory.data == nullptr ||
        pixels.Width() != (*main)->width || pixels.Height() != (*main)->height)
        return {0, changes.Count(pixels.Width(), pixels.Height()), 0, true};
    Surface& s = **main;
    s.damage.Add(changes);
    for (Buffer& b : s.buffers)
        b.missed.Add(changes);
    s.pending = true;
    std::uint32_t changed = changes.Count(s.width, s.height);
    if (!CanCommit(s, {pixels.Width(), pixels.Height()}))
        return {0, changed, 0, true};
    Buffer& b = *FreeBuffer(s);
    WriteMissed(b, pixels);
    Committed sent = Commit(s, b);
    return {sent.rects, changed, sent.pixels};
}

const Output* SaverOutput() {
    const host::Monitor* monitor = host::SaverMonitor();
    for (const auto& output : Wl().outputs)
        if (monitor != nullptr && output->described && output->name == monitor->name)
            return output.get();
    return nullptr;
}

// A window has at most one surface on an output.
void OutputGone(const Output& output) {
    for (Window* w : std::vector<Window*>(Wl().windows)) {
        auto on = std::find_if(w->surfaces.begin(), w->surfaces.end(),
                               [&](const auto& s) { return s->output == &output; });
        if (on != w->surfaces.end())
            RemoveSurface(*w, **on);
    }
}

// A window that covers the screen follows the saver's monitor, and its surfaces their outputs'
// scales.
void CoverOutputs() {
    for (Window* w : Wl().windows) {
        if (TRect wanted = WantedScreenRect(*w); w->covering && wanted != w->screenRect)
            Place(*w, wanted);
        Rebuild(*w);
        for (auto& s : w->surfaces)
            if (s->output != nullptr && s->logical.width > 0)
                Configured(*s, s->logical);
    }
}

void AfterEvents() {
    for (wl_surface* surface : Wl().retired)
        wl_surface_destroy(surface);
    Wl().retired.clear();
    for (Window* w : Wl().windows)
        for (auto& s : w->surfaces)
            s->main ? AskForFrame(*s) : CommitBlack(*s);
}

std::optional<std::uint64_t> NextCommitDue() {
    std::optional<std::uint64_t> due;
    for (Window* w : Wl().windows)
        for (auto& s : w->surfaces)
            if (s->pending && s->frame != nullptr)
                due = std::min(due.value_or(UINT64_MAX), s->frameAsked + kFrameWaitMs);
    return due;
}

void DestroyWindows() {
    for (Window* w : Wl().windows)
        DropSurfaces(*w);
    AfterEvents();
}

} // namespace forms::wayland
