#include "forms/x11/Monitors.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <string>

namespace forms::x11 {

namespace {

// Asked of Xlib first: the extensions' own libraries keep a record they never free when the server
// lacks the extension.
bool ServerHas(Display* display, const char* extension) {
    int opcode = 0, eventBase = 0, errorBase = 0;
    return XQueryExtension(display, extension, &opcode, &eventBase, &errorBase);
}

// RandR names monitors and tells which is primary from version 1.5 on.
bool RandrHasMonitors(Display* display, int& eventBase) {
    int errorBase = 0, major = 0, minor = 0;
    return ServerHas(display, RANDR_NAME) && XRRQueryExtension(display, &eventBase, &errorBase) &&
           XRRQueryVersion(display, &major, &minor) && (major > 1 || (major == 1 && minor >= 5));
}

// The parts of the rectangles outside hole: for each, the bands above, below, left and right of
// the part it shares with hole, those not empty.
std::vector<TRect> Outside(const std::vector<TRect>& rects, TRect hole) {
    std::vector<TRect> parts;
    for (const TRect& r : rects) {
        TRect h = Intersection(r, hole);
        if (IsEmpty(h)) {
            parts.push_back(r);
            continue;
        }
        const TRect bands[] = {{r.Left, r.Top, r.Right, h.Top},
                               {r.Left, h.Bottom, r.Right, r.Bottom},
                               {r.Left, h.Top, h.Left, h.Bottom},
                               {h.Right, h.Top, r.Right, h.Bottom}};
        for (const TRect& band : bands)
            if (!IsEmpty(band))
                parts.push_back(band);
    }
    return parts;
}

std::string AtomName(Display* display, Atom atom) {
    char* name = XGetAtomName(display, atom);
    std::string text = name != nullptr ? name : "";
    XFree(name);
    return text;
}

} // namespace

// The root window's own changes of size come as its ConfigureNotify; RandR reports the rest,
// and a change of RandR's monitors comes as the root's ConfigureNotify too.
MonitorSource::MonitorSource(Display* display, int screen)
    : display_(display), root_(RootWindow(display, screen)) {
    XSelectInput(display_, root_, StructureNotifyMask);
    randr_ = RandrHasMonitors(display_, randrEventBase_);
    if (randr_)
        XRRSelectInput(display_, root_,
                       RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask |
                           RROutputChangeNotifyMask);
    int eventBase = 0, errorBase = 0;
    xinerama_ = !randr_ && ServerHas(display_, "XINERAMA") &&
                XineramaQueryExtension(display_, &eventBase, &errorBase) &&
                XineramaIsActive(display_);
}

std::vector<host::Monitor> MonitorSource::Read(TRect screen) const {
    std::vector<host::Monitor> monitors = randr_ ? ReadRandr() : ReadXinerama();
    if (monitors.empty())
        monitors.push_back({"screen", screen, 1.0, true});
    return monitors;
}

bool MonitorSource::Changed(XEvent& event) const {
    bool rootConfigured = event.type == ConfigureNotify && event.xconfigure.window == root_;
    bool randrEvent = randr_ && (event.type == randrEventBase_ + RRScreenChangeNotify ||
                                 event.type == randrEventBase_ + RRNotify);
    if (randr_ && (rootConfigured || randrEvent))
        XRRUpdateConfiguration(&event);
    return rootConfigured || randrEvent;
}

std::vector<host::Monitor> MonitorSource::ReadRandr() const {
    int count = 0;
    XRRMonitorInfo* list = XRRGetMonitors(display_, root_, True, &count);
    std::vector<host::Monitor> monitors;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = list[i];
        monitors.push_back({AtomName(display_, m.name),
                            {m.x, m.y, m.x + m.width, m.y + m.height},
                            1.0,
                            m.primary != 0});
    }
    if (list != nullptr)
        XRRFreeMonitors(list);
    return monitors;
}

// Xinerama's heads have no names: each is called by its number, as Xinerama counts them.
std::vector<host::Monitor> MonitorSource::ReadXinerama() const {
    if (!xinerama_)
        return {};
    int count = 0;
    XineramaScreenInfo* list = XineramaQueryScreens(display_, &count);
    std::vector<host::Monitor> monitors;
    for (int i = 0; i < count; ++i) {
        const XineramaScreenInfo& head = list[i];
        monitors.push_back(
            {std::to_string(head.screen_number),
             {head.x_org, head.y_org, head.x_org + head.width, head.y_org + head.height},
             1.0,
             false});
    }
    if (list != nullptr)
        XFree(list);
    return monitors;
}

std::vector<TRect> BlackAreas(std::span<const host::Monitor> monitors, TRect window, TRect image) {
    std::vector<TRect> areas{window};
    for (const host::Monitor& monitor : monitors)
        areas = Outside(areas, monitor.rect);
    for (const host::Monitor& monitor : monitors)
        if (TRect part = Intersection(monitor.rect, window);
            !IsEmpty(part) && host::RoleOf(monitor.name) == MonitorRole::Black)
            areas.push_back(part);
    return Outside(areas, image);
}

} // namespace forms::x11
