// The saver's frames as a raster backend is handed them, for the tests of what a backend makes of
// a frame's changes.
#pragma once

#include "forms/Types.h"
#include "forms/raster/ChangedPixels.h"
#include "shell/SimProgram.h"

#include <algorithm>
#include <span>
#include <vector>

namespace tavik::test {

// The changed pixels of each present of the saver on the simulated system at that size, over that
// many frames after the start; the presents of the whole window left out.
inline std::vector<std::vector<forms::raster::PixelChange>> SaverFrameChanges(int width, int height,
                                                                              int frames) {
    SimProgram program({width, height, "Tavik.scr /s", false});
    auto& world = program.World();
    world.recordPresentations = true;
    world.Advance(100 + frames * 20);
    std::vector<std::vector<forms::raster::PixelChange>> changes;
    for (const auto& presentation : world.presentations)
        if (!presentation.whole)
            changes.push_back(presentation.pixels);
    return changes;
}

// The first of the rectangles that holds the pixel; the end when none does.
inline std::span<const forms::TRect>::iterator RectHolding(std::span<const forms::TRect> rects,
                                                           forms::TPoint p) {
    return std::find_if(rects.begin(), rects.end(), [&](const forms::TRect& r) {
        return p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom;
    });
}

} // namespace tavik::test
