// The bicycle: where its wheels, frame and handlebar lie on the landscape.
#pragma once

#include "forms/Types.h"
#include "saver/Landscape.h"

#include <cstring>
#include <optional>
#include <type_traits>

namespace tavik {

// The bicycle stands at the centre column m, each point lifted from the landscape under its own
// column. It reaches from m - 30 to m + 20, so a window narrower than 40 pixels shows no
// bicycle: there would be no landscape left of its rear wheel.
struct Bicycle {
    forms::TRect rearWheel;
    forms::TRect frontWheel;
    forms::TPoint frame[6]; // rear hub, lower joint, saddle, top of the handlebar, front joint,
                            // front hub
    forms::TRect handlebar; // the circle around the handlebar's top
};

// Whether other is a bicycle that stands where bicycle stands. Its parts are plain numbers.
static_assert(std::has_unique_object_representations_v<Bicycle>);
inline bool SameBicycle(const Bicycle& bicycle, const std::optional<Bicycle>& other) {
    return other && std::memcmp(&bicycle, &*other, sizeof bicycle) == 0;
}

// The bicycle on a window of that width, if it fits.
std::optional<Bicycle> BicycleOn(const Heights& heights, int width);

// Every pixel drawing the bicycle can light: an ellipse stays inside its rectangle without the
// right and bottom edges, a line inside the box of its ends.
forms::TRect BoundsOf(const Bicycle& bicycle);

} // namespace tavik
