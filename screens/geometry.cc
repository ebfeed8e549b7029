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
  const CellSize cell = CurrentCellSize();
  const int32_t rows = g.rows + g.top_margin + g.bottom_margin;
  return ScreenArea{(g.columns + g.left_margin) * cell.width,
                    rows * cell.height * (100 + g.line_spacing) / 100};
}

}  // namespace rt
