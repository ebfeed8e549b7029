/*
 * Lays out and creates a grid of buttons from a comma list. AddButtonPanel takes a leading "/#n"
 * item off as a default attribute, measures the parent's client area less the geometry's margins,
 * and asks LayoutButtonPanel for columns, rows, button size and gaps. It then creates one button
 * window per item, row by row. ButtonKind chooses each button's style by calling ButtonAttribute,
 * which both reads and writes the screen's parallel attribute_ids and attribute_values arrays, so
 * building a panel also records its attributes in that table.
 */
#include "screens/button_panel.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "platform/windows.h"
#include "screens/geometry.h"
#include "screens/screen_windows.h"
#include "windows/app_fonts.h"

namespace rt {

namespace {

constexpr int32_t kDefaultWidth = 200;
constexpr int32_t kDefaultHeight = 50;
constexpr int32_t kGap = 6;

// One shrink step is 10 %, rounded down and never below 1 (200, 180, 162, ...). A size of 1 stays
// 1, which lets the layout loop see that nothing changed and stop.
int32_t Shrunk(int32_t size) {
  return std::max(size * 9 / 10, 1);
}

// The caption without a trailing "/#n".
TextSlice Caption(TextSlice item) {
  // Everything before the first "/#" is the caption, trimmed; an item without "/#" is its whole
  // trimmed text.
  const uint16_t at = FindText(item, T("/#"), false);
  return TrimText(at == NotFound ? item : SubText(item, 0, at), 3);
}

bool IsAttributeOnly(TextSlice item) {
  const TextSlice t = TrimText(item, 3);
  // The item is tested after trimming, and it must be longer than two characters, so a bare "/#"
  // is not taken as an attribute item.
  return t.len > 2 && t.ptr[0] == '/' && t.ptr[1] == '#';
}

// The n of a trailing "/#n"; 0 for none.
int16_t Attribute(TextSlice item) {
  const uint16_t at = FindText(item, T("/#"), false);
  // The digits after "/#" are read as the attribute, so "Save/#3" gives 3.
  return at == NotFound ? 0 : TextToInt(TrimText(SubText(item, at + 2, item.len), 3));
}

// Owner-drawn when the window's screen keeps the button's attribute.
uint32_t ButtonKind(WindowHandle parent, int32_t id, int16_t attribute) {
  const ScreenWindow* w = ScreenWindowOf(parent);
  ScreenDef* screen = w != nullptr ? ScreenAt(w->screen) : nullptr;
  // An attribute of 0 or below, or a parent that is no screen window, always gives a plain push
  // button.
  if (attribute <= 0 || screen == nullptr) return platform::style::kButtonPush;
  // The call stores the attribute in the screen's table. It returns the attribute when the id's
  // pair or a free pair takes it, and -1 when the table is full, which gives a push button.
  return ButtonAttribute(*screen, static_cast<uint16_t>(id), attribute) == attribute
             ? platform::style::kButtonOwnerDraw
             : platform::style::kButtonPush;
}

}  // namespace

PanelLayout LayoutButtonPanel(uint16_t n, const PanelRequest& q) {
  PanelLayout p;
  if (n == 0) return p;
  // 255 is mapped to 3 so that only the two spread bits remain for the tests below.
  const uint16_t flags = q.flags == panel::kBoth ? 3 : q.flags;
  const int32_t W = std::max(q.width, 0);
  const int32_t H = std::max(q.height, 0);
  const bool free_rows = q.rows == 0;
  const bool free_columns = q.columns == 0;
  int32_t w = q.button_width > 0 ? q.button_width : kDefaultWidth;
  // A fixed column count that does not fit narrows the buttons to the area less a sixteenth: W
  // 640, 4 columns of 200 need 800, so w becomes (640 - 40) / 4 = 150.
  if (!free_columns && w * q.columns > W) w = std::max((W - W / 16) / q.columns, 1);
  int32_t h = q.button_height > 0 ? q.button_height : kDefaultHeight;
  if (!free_rows && h * q.rows > H) h = std::max((H - H / 64) / q.rows, 1);

  int32_t k = q.columns;
  int32_t r = q.rows;
  auto recompute = [&] {
    // A free count allows a quarter of a button as spacing: H 400 with h 50 gives 400 / 62 = 6
    // rows.
    if (free_rows) r = std::max(H / (h + h / 4), 1);
    if (free_columns) k = std::max(W / (w + w / 4), 1);
  };
  recompute();
  // A single free column widens its buttons to three quarters of the area.
  if (free_columns && k == 1) w = std::max(w, W - W / 4);
  // A button wider than the area would hang out of its window.
  if (free_columns) w = std::min(w, std::max(W, 1));
  // Only free dimensions shrink. For n 30 in 640 by 400 with default sizes, k 2 and r 6 hold 12;
  // one step gives 180 by 45, so k 2 and r 7 hold 14, and the loop goes on.
  while (k * r < n && (free_rows || free_columns)) {
    const int32_t old_w = w;
    const int32_t old_h = h;
    if (free_columns) w = Shrunk(w);
    if (free_rows) h = Shrunk(h);
    if (w == old_w && h == old_h) break;  // nothing left to shrink
    recompute();
  }
  // Spreading drops rows that are no longer needed so that the rest spread out: k 3, r 7 and n 10
  // end at r 4.
  if ((flags & panel::kSpreadRows) && free_rows) {
    while (r > 1 && k * (r - 1) >= n) r--;
  }
  if ((flags & panel::kSpreadColumns) && free_columns) {
    while (k > 1 && (k - 1) * r >= n) k--;
  }
  p.columns = static_cast<uint16_t>(k);
  p.rows = static_cast<uint16_t>(r);
  p.button_width = w;
  p.button_height = h;
  // A spread gap is the leftover width per column: W 640, k 3, w 180 gives (640 - 540) / 3 = 33.
  // Buttons get half a gap before the first column.
  p.gap_x = (flags & panel::kSpreadColumns) ? (W - std::min(W, k * w)) / k : kGap;
  p.gap_y = (flags & panel::kSpreadRows) ? (H - std::min(H, r * h)) / r : kGap;
  return p;
}

uint16_t AddButtonPanel(WindowHandle parent, TextSlice items, int32_t first_id, uint16_t flags) {
  AreaMark mark;
  int16_t all = 0;
  // A first item of only "/#n" sets every button's attribute and is taken off the list, so it
  // makes no button.
  if (IsAttributeOnly(ListItem(items, ',', 1))) {
    all = Attribute(ListItem(items, ',', 1));
    items = ListRest(items, ',');
  }
  const uint16_t n = ListCount(items, ',');
  const platform::Rect client = platform::ClientRect(parent);
  if (flags == panel::kBoth) flags = panel::kSpreadRows | panel::kSpreadColumns;
  const ScreenGeometry& g = CurrentGeometry();
  const CellSize cell = CurrentCellSize();
  const bool margins = (flags & panel::kNoMargins) == 0;
  // Margins are counted in character cells and turned into pixels with the current cell size.
  const int32_t left = margins ? g.left_margin * cell.width : 0;
  const int32_t top = margins ? g.top_margin * cell.height : 0;
  PanelRequest request;
  request.width = client.width - left;
  request.height = client.height - top;
  request.flags = flags;
  const PanelLayout p = LayoutButtonPanel(n, request);
  uint16_t created = 0;
  // The columns check covers the empty layout, where no grid can be divided.
  for (uint16_t i = 0; i < n && p.columns != 0; i++) {
    const int32_t row = i / p.columns;
    const int32_t column = i % p.columns;
    platform::WindowSpec wanted;
    wanted.class_name = platform::kButtonClass;
    const TextSlice item = ListItem(items, ',', static_cast<uint16_t>(i + 1));
    const int16_t own = Attribute(item);
    wanted.text = View(Unquote(Caption(item)));
    wanted.style = platform::style::kChild | platform::style::kVisible | platform::style::kTabStop |
                   ButtonKind(parent, first_id + i, own != 0 ? own : all);
    wanted.rect = platform::Rect{left + p.gap_x / 2 + column * (p.button_width + p.gap_x),
                                 top + p.gap_y / 2 + row * (p.button_height + p.gap_y),
                                 p.button_width, p.button_height};
    wanted.parent = parent;
    wanted.id = first_id + i;
    // The identifier first_id + i is used even when creation fails, so identifiers stay tied to
    // list positions.
    if (platform::CreateWindow(wanted) != 0) created++;
  }
  return created;
}

int16_t ButtonAttribute(ScreenDef& screen, uint16_t id, int16_t attribute) {
  std::vector<uint16_t>& ids = screen.attribute_ids;
  size_t at = std::find(ids.begin(), ids.end(), id) - ids.begin();
  // Attribute -1 only reads: the value paired with id, or 0 when id has no pair.
  if (attribute == -1)
    return at < ids.size() ? static_cast<int16_t>(screen.attribute_values[at]) : 0;
  // A pair whose id is 0 counts as free, and it is taken when id has no pair yet.
  if (at == ids.size()) at = std::find(ids.begin(), ids.end(), 0) - ids.begin();
  if (at == ids.size()) return -1;
  ids[at] = id;
  screen.attribute_values[at] = static_cast<uint16_t>(attribute);
  return attribute;
}

}  // namespace rt
