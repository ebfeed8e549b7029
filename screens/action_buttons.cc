/*
 * Builds the controls of a maintenance window: a centred row of action buttons from comma lists of
 * codes and labels, the bottom-row companions chosen by flag bits, and an OK button. Sizes come
 * from the current screen geometry and cell size. Each control's identifier encodes what it is,
 * which lets SetButtonEnabled find action button 3000 + code again through the current screen
 * window.
 */
#include "screens/action_buttons.h"

#include <algorithm>

#include "foundation/action_words.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "platform/windows.h"
#include "screens/geometry.h"
#include "screens/open_screen.h"
#include "screens/screen_windows.h"
#include "windows/app_fonts.h"

namespace rt {

namespace {

constexpr int32_t kBarTop = 2;
constexpr int32_t kStatusButtonWidth = 60;
constexpr int32_t kStatusBoxColumns = 7;
constexpr int32_t kOkColumns = 12;
constexpr int32_t kOkFromRight = 14;
constexpr char kOkCaption[] = "Ok";

// An empty list allows every position; otherwise the 1-based position must equal one of the list's
// numeric items.
bool IsAllowed(TextSlice allowed, uint16_t position) {
  if (allowed.empty()) return true;
  const uint16_t n = ListCount(allowed, ',');
  for (uint16_t i = 1; i <= n; i++) {
    if (ListItemInt(allowed, ',', i) == position) return true;
  }
  return false;
}

// A disabled box of the window's status line.
bool AddStatusBox(WindowHandle window, int32_t id, const platform::Rect& r) {
  const platform::WindowId box =
      MakeControl(window, platform::kStaticClass, id, T(""), platform::style::kDisabled, r);
  platform::SetStatusLine(box, true);
  return box != 0;
}

// The bottom row's companions, left to right.
bool AddCompanions(WindowHandle window, const ScreenGeometry& g, uint16_t flags) {
  // The companions share the bottom row and are laid out left to right, with x moving past each
  // one that is made.
  const int32_t y = RowFromBottomY(g, 1);
  const int32_t height = CurrentCellSize().height;
  int32_t x = 0;
  if (flags & actionbar::kStatusButton) {
    const platform::Rect r{x, y, kStatusButtonWidth, height};
    if (MakeControl(window, platform::kButtonClass, kStatusButtonId, T(""),
                    platform::style::kButtonPush, r) == 0) {
      return false;
    }
    x += kStatusButtonWidth;
  }
  if (flags & actionbar::kStatusBox) {
    const int32_t width = ColumnsWidth(g, kStatusBoxColumns);
    if (!AddStatusBox(window, kStatusBoxId, platform::Rect{x, y, width, height})) return false;
    x += width;
  }
  if (flags & actionbar::kStatusLine) {
    // The status line takes whatever is left of the client width, never less than zero.
    const int32_t width = std::max(ColumnsWidth(g, -1) - x, 0);
    if (!AddStatusBox(window, kStatusLineId, platform::Rect{x, y, width, height})) return false;
  }
  return true;
}

}  // namespace

Code AddActionButtons(WindowHandle window, TextSlice codes, TextSlice labels, uint16_t flags,
                      TextSlice allowed) {
  AreaMark mark;
  const ScreenGeometry& g = CurrentGeometry();
  const uint16_t n = ListCount(codes, ',');
  if (n != 0) {
    // The width divides by every code, but the centring counts only the buttons shown: with a
    // 600-pixel client and four codes, each button is 150 wide, and three shown start at (600 -
    // 450) / 2 = 75.
    const int32_t width = ColumnsWidth(g, -1) / n;
    uint16_t shown = 0;
    for (uint16_t i = 1; i <= n; i++) {
      if (IsAllowed(allowed, i) && ActionCode(ListItem(codes, ',', i)) != 0) shown++;
    }
    int32_t x = (ColumnsWidth(g, -1) - shown * width) / 2;
    for (uint16_t i = 1; i <= n; i++) {
      const uint16_t code = ActionCode(ListItem(codes, ',', i));
      if (!IsAllowed(allowed, i) || code == 0) continue;
      const TextSlice label = Unquote(TrimText(ListItem(labels, ',', i), 3));
      const platform::Rect r{x, kBarTop, width, CurrentCellSize().height};
      // The identifier is built from the action code, not from the button's position in the list.
      if (MakeControl(window, platform::kButtonClass, kActionFirstId + code, label,
                      platform::style::kButtonPush, r) == 0) {
        // The first failure returns at once; buttons already made stay on the window.
        return err::WindowsControlError;
      }
      x += width;
    }
  }
  return AddCompanions(window, g, flags) ? 0 : err::WindowsControlError;
}

Code AddOkButton(WindowHandle window) {
  // An existing control 3100 counts as success, so repeated calls add no second button.
  if (platform::Control(window, kOkButtonId) != 0) return 0;
  const ScreenGeometry& g = CurrentGeometry();
  const CellSize cell = CurrentCellSize();
  const platform::Rect r{ColumnFromRightX(g, kOkFromRight), RowFromBottomY(g, 1) - cell.height / 2,
                         ColumnsWidth(g, kOkColumns), cell.height};
  namespace s = platform::style;
  return MakeControl(window, platform::kButtonClass, kOkButtonId, T(kOkCaption),
                     s::kTabStop | s::kButtonDefault, r) != 0
             ? 0
             : err::WindowsControlError;
}

void SetButtonEnabled(uint16_t position, bool on) {
  const ScreenWindow* w = ScreenWindowAt(CurrentWindowIndex());
  if (w == nullptr) return;
  platform::EnableWindow(platform::Control(w->window, kActionFirstId + position), on);
}

}  // namespace rt
