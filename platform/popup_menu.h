// Pop-up menus: a list of items shown at a point, of which the user picks one
// or none.
//
// Headless, the script's next event picks an item when it is a "choose"
// event; otherwise the menu is dismissed. On the terminal the items are a row
// of choices over the windows, taken with the arrows and Enter, or dismissed
// with Esc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/metrics.h"

namespace platform {

struct MenuItem {
  uint32_t id = 0;  // 0 marks a separator, which cannot be picked
  std::string text;
};

// The picked item's id, or 0 when the menu was dismissed.
uint32_t PopupMenu(const std::vector<MenuItem>& items, Point at);

}  // namespace platform
