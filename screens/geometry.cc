/*
 * Converts screen geometry in character cells into client-area pixels and keeps two file-level
 * geometries: the shell's default and the one currently being built or shown.
 * GeometryFromParameters lays SCREENSIZE$ items over the given defaults. Every pixel function
 * scales by CurrentCellSize at the moment it is called, so its results follow the font then in
 * effect.
 */
#include "screens/geometry.h"

#include "foundation/string_area.h"
#include "params/parameter_blocks.h"
#include "params/parameter_names.h"
#include "windows/app_fonts.h"

namespace rt {

namespace {

ScreenGeometry default_geometry;
ScreenGeometry current_geometry;

uint16_t SizeItem(int16_t item, uint16_t fallback) {
  const int16_t value = CurrentParameterInt(param::ScreenSize, item);
  // A missing, zero or negative item keeps the fallback.
  return value > 0 ? static_cast<uint16_t>(value) : fallback;
}

}  // namespace

void SetDefaultGeometry(const ScreenGeometry& geometry) {
  default_geometry = geometry;
}
const ScreenGeometry& DefaultGeometry() {
  return default_geometry;
}
ScreenGeometry& CurrentGeometry() {
  return current_geometry;
}

ScreenGeometry GeometryFromParameters(const ScreenGeometry& defaults) {
  ScreenGeometry g;
  g.columns = SizeItem(1, NonZeroOr(defaults.columns, default_geometry.columns));
  g.rows = SizeItem(2, NonZeroOr(defaults.rows, default_geometry.rows));
  g.left_margin = SizeItem(3, defaults.left_margin);
  g.top_margin = SizeItem(4, defaults.top_margin);
  g.bottom_margin = SizeItem(5, defaults.bottom_margin);
  g.line_spacing = SizeItem(6, defaults.line_spacing);
  return g;
}

ScreenArea GeometryClientSize(const ScreenGeometry& g) {
  return ScreenArea{ColumnsWidth(g, -1), RowsHeight(g, -1)};
}

namespace {

int32_t AllRows(const ScreenGeometry& g) {
  return g.rows + g.top_margin + g.bottom_margin;
}

// The top of the row with 0-based number `row`, margins counted.
int32_t RowTop(const ScreenGeometry& g, int32_t row) {
  // Multiplying before dividing keeps the spacing's fraction: with cell height 16 and spacing 25,
  // row 4 starts at 4*16*125/100 = 80.
  return row * CurrentCellSize().height * (100 + g.line_spacing) / 100;
}

}  // namespace

int32_t ColumnX(const ScreenGeometry& g, int32_t column) {
  // With left margin 2 and cell width 8, column 1 lies at (1+2-1)*8+1 = 17.
  return (column + g.left_margin - 1) * CurrentCellSize().width + 1;
}

int32_t RowY(const ScreenGeometry& g, int32_t row) {
  return RowTop(g, row + g.top_margin - 1) + 1;
}

int32_t ColumnFromRightX(const ScreenGeometry& g, int32_t n) {
  // With 80 columns, left margin 2 and cell width 8, n = 1 gives (80+2-1)*8 = 648, the left edge
  // of the last column.
  return (g.columns + g.left_margin - n) * CurrentCellSize().width;
}

int32_t RowFromBottomY(const ScreenGeometry& g, int32_t n) {
  return RowTop(g, AllRows(g) - n);
}

int32_t ColumnsWidth(const ScreenGeometry& g, int32_t n) {
  return (n == -1 ? g.columns + g.left_margin : n) * CurrentCellSize().width;
}

int32_t RowsHeight(const ScreenGeometry& g, int32_t n) {
  return RowTop(g, n == -1 ? AllRows(g) : n);
}

}  // namespace rt
