// What the parts of the Wayland backend share: the connection's globals, the outputs, and each
// window's surfaces with their buffers.
#pragma once

#include "forms/host/Backend.h"
#include "forms/posix/SharedMemory.h"
#include "forms/raster/DamageRegion.h"

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace forms::wayland {

// Two spaces meet here. The compositor's logical space places the outputs and sizes the surfaces.
// The host's screen space, where its monitors, windows and pointer stand (host::Monitor), has each
// output's corner where the logical space has it, and counts device pixels from there. Only
// ScreenRectOf and ScreenPointOn (Window.cpp) go from the one to the other.

struct Window;

struct Size {
    int width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Output {
    std::uint32_t id = 0; // the registry's name of the global
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    std::string name;  // the compositor's, e.g. HEADLESS-1 or DP-1
    TRect logicalRect; // where surfaces take their sizes
    Size mode;         // the current mode's pixels, before the output's transform; 0: untold
    std::int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;
    bool modeTold = false;  // wl_output has sent its done (at version 1, which has none: at once)
    bool placeTold = false; // xdg-output has told the name and the place
    bool described = false; // both have
    // As the host sees it: in screen space, and the device pixels per logical unit.
    TRect screenRect;
    double scale = 1.0;
};

struct Buffer {
    wl_buffer* buffer = nullptr;
    std::byte* pixels = nullptr;
    bool busy = false;           // the compositor holds it until it releases it
    raster::DamageRegion missed; // the window's pixels that changed since it was written
};

// One wl_surface of a window: its toplevel, or its layer (or full-screen toplevel) on one output.
struct Surface {
    Window* window = nullptr;
    Output* output = nullptr; // null: a window of its own size, on no output in particular
    bool main = true;         // shows the window's pixels; the others show black
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    int width = 0, height = 0; // of the buffers, in device pixels; 0 until the first configure
    Size logical;              // the surface's size in the compositor's space
    wp_viewport* viewport = nullptr; // shows the buffers at a scale that is no whole number
    wp_fractional_scale_v1* fractionalScale = nullptr;
    // Device pixels per unit the compositor prefers, in 120ths, as told once the surface is on
    // an output; 0: untold.
    std::uint32_t preferredScale = 0;
    bool entered = false;
    posix::SharedMemory memory; // both buffers'
    std::array<Buffer, 2> buffers;
    raster::DamageRegion damage; // changed since the last commit
    bool pending = false;        // has a change to commit
    wl_callback* frame = nullptr;
    std::uint64_t frameAsked = 0;
};

struct Window : host::BackendWindow {
    PlatformWindow* hostWindow = nullptr; // the host's handle, which its reports name
    platform::WindowSpec spec;
    bool shown = false;
    bool covering = false; // has surfaces on the outputs
    // The client area in screen space: as many device pixels as the window has.
    TRect screenRect;
    double scale = 1.0; // device pixels per unit of the compositor's space, standing on its own
    std::vector<std::unique_ptr<Surface>> surfaces;
};

// How a window's changes become damage for the compositor at hand: rectangles tight around the
// changed pixels (forms/raster/DamageRegion.h), or a few columns around them
// (forms/raster/DamageColumns.h).
enum class DamageShape { Tight, Columns };

struct Globals {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    zxdg_output_manager_v1* outputManager = nullptr;
    wp_viewporter* viewporter = nullptr;                        // null: a compositor without it
    wp_fractional_scale_manager_v1* fractionalScales = nullptr; // null: a compositor without it
    bool wlroots = false; // offers what wlroots alone does (screencopy)
    bool kwin = false;    // offers what KWin alone does (its window shadows)
    DamageShape damage = DamageShape::Tight;
    std::vector<std::unique_ptr<Output>> outputs;
    std::vector<Window*> windows;
    std::vector<wl_surface*> retired;    // to destroy after this dispatch
    std::vector<host::Monitor> monitors; // the described outputs, as the host sees them
};
Globals& Wl();

// Destroys a protocol object, if there is one, with its own destructor request.
template <class T> void Destroy(T*& object, void (*destroy)(T*)) {
    if (object != nullptr)
        destroy(object);
    object = nullptr;
}

// --- Window.cpp ---
// An output's rectangle in screen space: its logical corner, and its device pixels from there.
TRect ScreenRectOf(TRect logical, Size device);
// The device pixel in screen space that a point of the surface, in its logical units, is over.
TPoint ScreenPointOn(const Surface& surface, double x, double y);
// The whole number of buffer pixels a unit of the surface takes, the same across and down; 0 when
// there is none.
int WholeScale(Size buffer, Size logical);
// Device pixels per unit of the compositor's space on the surface.
double ScaleOf(const Surface& surface);
// The output of the host's saver monitor.
const Output* SaverOutput();
// The output has gone: so do the windows' surfaces on it.
void OutputGone(const Output& output);
// Gives the windows that cover the outputs a surface on each output that lacks one.
void CoverOutputs();
// After each dispatch: destroys the surfaces retired during it, commits the black surfaces, and
// asks the host for a frame (FrameWanted) of each window whose change a frame callback or a busy
// buffer held back, once its surface can take it.
void AfterEvents();
std::optional<std::uint64_t> NextCommitDue();
void DestroyWindows();
// The table's window functions.
host::BackendWindow* CreateWindow(const platform::WindowSpec& spec, PlatformWindow* hostWindow);
void DestroyWindow(host::BackendWindow* window);
void ShowWindow(host::BackendWindow* window);
void HideWindow(host::BackendWindow* window);
void ApplyLook(host::BackendWindow* window, const platform::WindowLook& look);
void ApplyWindowCursor(host::BackendWindow* window, TCursor cursor);
host::PresentStats Present(host::BackendWindow* window, const raster::Surface& pixels,
                           raster::UnreadChanges& changes);

// --- Input.cpp ---
void BindSeat(std::uint32_t id);
void ForgetSurface(const Surface& surface);
void ApplyCursor(const Window& window);
void ReleaseSeat();

} // namespace forms::wayland
