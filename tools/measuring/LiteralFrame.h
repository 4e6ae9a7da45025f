// The frame as its algorithm literally says it, for the measurement to weigh the saver's own
// frame against (see BENCHMARKS.md): the same pixels, drawn with one GDI call per column.
#pragma once

#include "saver/MainUnit.h"

namespace tavik::measuring {

// One animation tick: the landscape as a MoveToEx to column 0 and a LineTo to each column after
// it, the bicycle's frame as a MoveToEx and a LineTo to each of its points, and the previous
// picture wiped by drawing all of it again in black.
void DrawLiteralFrame(TMain& form);

// Makes the form's animation timer draw the literal frame instead of the saver's.
void UseLiteralFrame(TMain& form);

} // namespace tavik::measuring
