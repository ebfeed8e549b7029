/*
 * Hands the menu to the current front end; an empty list returns 0 unasked.
 */
#include "platform/popup_menu.h"

#include "platform/front_end.h"

namespace platform {

uint32_t PopupMenu(const std::vector<MenuItem>& items, Point at) {
  if (items.empty()) return 0;
  return CurrentFrontEnd().popup_menu(items, at);
}

}  // namespace platform
