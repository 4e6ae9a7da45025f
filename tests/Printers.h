// How the tests print the library's values when an expectation fails, so that a failure says
// what it saw instead of its bytes.
#pragma once

#include "forms/Types.h"
#include "forms/sim/SimWorld.h"

#include <ostream>

namespace forms {

inline void PrintTo(const TPoint& p, std::ostream* out) { *out << "(" << p.x << "," << p.y << ")"; }

inline void PrintTo(const TRect& r, std::ostream* out) {
    *out << "{" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << "}";
}

} // namespace forms

namespace forms::raster {

inline void PrintTo(const Surface& surface, std::ostream* out) {
    *out << "a surface of " << surface.Width() << "x" << surface.Height();
}

} // namespace forms::raster

namespace forms::sim {

inline void PrintTo(const ErrorReport& report, std::ostream* out) {
    *out << "[" << report.title << "] " << report.text;
}

} // namespace forms::sim

namespace forms::host {

inline void PrintTo(const DrawCall& call, std::ostream* out) {
    static constexpr const char* kKinds[] = {"Line", "Rectangle", "Ellipse", "Text"};
    *out << kKinds[int(call.kind)] << " ";
    PrintTo(call.at, out);
    *out << std::hex << " pen " << call.pen << " brush " << call.brush << std::dec;
}

} // namespace forms::host
