// Damage for a buffer shown at a scale that is no whole number: a compositor maps a damaged
// rectangle of the buffer onto its own units, and back onto the buffer it uploads, and KWin
// rounds each edge to the nearest; an edge inside a unit then loses the pixels beyond it, which
// keep what an earlier frame left there. Grown outward until its edges fall where buffer pixels
// and units meet, a rectangle maps onto whole units and back exactly.
#pragma once

#include "forms/Types.h"

namespace forms::raster {

// The fewest buffer pixels that make a whole number of units, across or down: at 1.5 three, at
// 1.25 five, at 1.75 seven, at 2 two; one at 1, or with no units.
int UnitPeriod(int pixels, int units);

// The rectangle of a buffer of width x height pixels, shown as unitsAcross x unitsDown units,
// grown outward to the nearest edges that fall on both, within the buffer.
TRect OnWholeUnits(const TRect& rect, int width, int height, int unitsAcross, int unitsDown);

} // namespace forms::raster
