// Default screen geometry in character cells, set by the application shell.
#pragma once

#include <cstdint>

namespace rt {

struct ScreenGeometry {
  uint16_t columns = 0;
  uint16_t rows = 0;
  uint16_t left_margin = 0;
  uint16_t top_margin = 0;
  uint16_t bottom_margin = 0;
  uint16_t line_spacing = 0;
};

void SetDefaultGeometry(const ScreenGeometry& geometry);
const ScreenGeometry& DefaultGeometry();

}  // namespace rt
