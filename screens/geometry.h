// Screen geometry in character cells: columns, rows, margins and line
// spacing, and the pixels they measure with the application font's cell.
#pragma once

#include <cstdint>

#include "windows/window_geometry.h"

namespace rt {

struct ScreenGeometry {
  uint16_t columns = 0;
  uint16_t rows = 0;
  uint16_t left_margin = 0;
  uint16_t top_margin = 0;
  uint16_t bottom_margin = 0;
  uint16_t line_spacing = 0;  // percent of the character height added to each row
};

// The application shell's default, for windows whose definition gives none.
void SetDefaultGeometry(const ScreenGeometry& geometry);
const ScreenGeometry& DefaultGeometry();

// The geometry of the screen being built or shown; a window being closed
// resets it.
ScreenGeometry& CurrentGeometry();

// SCREENSIZE$ items 1-6 of the current parameter block, in field order,
// each defaulting to the same item of `defaults`; columns and rows of 0 take
// the default geometry's.
ScreenGeometry GeometryFromParameters(const ScreenGeometry& defaults);
// (columns + left) cells wide, (rows + top + bottom) rows high with the
// line spacing added.
ScreenArea GeometryClientSize(const ScreenGeometry& geometry);

}  // namespace rt
