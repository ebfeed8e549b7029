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

// Pixels in the client area of a window of the geometry: x of a column and
// y of a row (1-based, after the left and top margins), x of column n
// counted from the right edge, y of row n counted from the bottom (row 1 is
// the last row, inside the bottom margin), the width of n columns and the
// height of n rows (n = -1: the whole client area).
int32_t ColumnX(const ScreenGeometry& g, int32_t column);
int32_t RowY(const ScreenGeometry& g, int32_t row);
int32_t ColumnFromRightX(const ScreenGeometry& g, int32_t n);
int32_t RowFromBottomY(const ScreenGeometry& g, int32_t n);
int32_t ColumnsWidth(const ScreenGeometry& g, int32_t n);
int32_t RowsHeight(const ScreenGeometry& g, int32_t n);

}  // namespace rt
