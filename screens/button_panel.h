// Button panels: a grid of buttons, one per item of a comma list, with
// identifiers counting up from a first one (1500 for menus).
//
// An item may end in "/#n" (the button's display attribute n); a first item
// of only "/#n" gives every button the attribute. Attributes select
// owner-drawn buttons from a screen's attribute table; a window without one
// (a menu window has no screen) shows ordinary push buttons.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "screens/screen_def.h"
#include "windows/window_stack.h"

namespace rt {

// Panel flags: 1 rows spread over the height, 2 columns over the width
// (255 means both), 4 no window margins.
namespace panel {
inline constexpr uint16_t kSpreadRows = 1;
inline constexpr uint16_t kSpreadColumns = 2;
inline constexpr uint16_t kNoMargins = 4;
inline constexpr uint16_t kBoth = 255;
}  // namespace panel

// The area and what is asked of it; 0 leaves a dimension free.
struct PanelRequest {
  int32_t width = 0;
  int32_t height = 0;
  uint16_t columns = 0;
  uint16_t rows = 0;
  int32_t button_width = 0;
  int32_t button_height = 0;
  uint16_t flags = 0;
};

struct PanelLayout {
  uint16_t columns = 0;
  uint16_t rows = 0;
  int32_t button_width = 0;
  int32_t button_height = 0;
  int32_t gap_x = 0;
  int32_t gap_y = 0;
};

// The grid for n buttons: sizes shrink by 10 % a step until the free
// dimensions hold n, never below 1 pixel; rows and columns never below 1.
// n = 0 gives an empty layout.
PanelLayout LayoutButtonPanel(uint16_t n, const PanelRequest& request);

// Creates the buttons of `items` in the client area of `parent`, row by row;
// the geometry's margins are added unless flag 4 is given. A button with an
// attribute that the parent's screen can hold in its attribute table is
// owner-drawn. Gives the number of buttons created.
uint16_t AddButtonPanel(WindowHandle parent, TextSlice items, int32_t first_id, uint16_t flags);

// The screen's attribute table (MAX_IDS_ATTR% pairs of identifier and
// attribute). Attribute -1 asks for the identifier's attribute (0 for
// none); another attribute goes to the identifier's pair, or to a free one.
// Gives the attribute, or -1 when no pair can hold it.
int16_t ButtonAttribute(ScreenDef& screen, uint16_t id, int16_t attribute);

}  // namespace rt
