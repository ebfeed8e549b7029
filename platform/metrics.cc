/*
 * Holds process-wide font and screen state behind M. Created fonts are kept in a list and
 * identified by their index offset past kOemFixedFont, so the stock font ids never collide with
 * them. The cell size set by the runtime scales the screen size and the caption row.
 */
#include "platform/metrics.h"

#include <vector>

#include "platform/window_data.h"

namespace platform {

namespace {

constexpr TextMetrics kStockMetrics{8, 23};
constexpr int32_t kDefaultColumns = 80;
constexpr int32_t kDefaultRows = 25;

struct MetricsState {
  std::vector<FontSpec> fonts;  // created fonts, from kOemFixedFont + 1 on
  CellSize cell;
  int32_t columns = kDefaultColumns;
  int32_t rows = kDefaultRows;
};

MetricsState& M() {
  static MetricsState state;
  return state;
}

}  // namespace

FontId CreateFont(const FontSpec& wanted) {
  std::vector<FontSpec>& fonts = M().fonts;
  for (size_t i = 0; i < fonts.size(); i++) {
    const FontSpec& f = fonts[i];
    if (f.height == wanted.height && f.width == wanted.width && f.weight == wanted.weight &&
        f.face == wanted.face) {
      // Index i maps to id kOemFixedFont + 1 + i, so the first font created is 3.
      return static_cast<FontId>(kOemFixedFont + 1 + i);
    }
  }
  fonts.push_back(wanted);
  return static_cast<FontId>(kOemFixedFont + fonts.size());
}

TextMetrics FontMetrics(FontId font) {
  const std::vector<FontSpec>& fonts = M().fonts;
  // Ids at or below kOemFixedFont, and ids past the last created font, get the stock metrics: with
  // two fonts created, ids 3 and 4 are known and 5 gives 5 - 2 = 3 > 2.
  if (font <= kOemFixedFont || font - kOemFixedFont > fonts.size()) return kStockMetrics;
  const FontSpec& f = fonts[font - kOemFixedFont - 1];
  return TextMetrics{f.width, f.height};
}

int32_t TextWidth(FontId font, std::string_view text) {
  return FontMetrics(font).average_width * static_cast<int32_t>(text.size());
}

void SetWindowFont(WindowId window, FontId font, bool redraw) {
  WindowData* w = FindWindow(window);
  if (w == nullptr) return;
  w->font = font;
  SendMessage(window, msg::kSetFont, font, redraw ? 1 : 0);
}

FontId WindowFont(WindowId window) {
  const WindowData* w = FindWindow(window);
  return w != nullptr && w->font != 0 ? w->font : kSystemFont;
}

void SetCellSize(int32_t width, int32_t height) {
  if (width > 0) M().cell.width = width;
  if (height > 0) M().cell.height = height;
}

CellSize Cell() {
  return M().cell;
}

int32_t CaptionHeight() {
  return M().cell.height;
}

void SetScreenCells(int32_t columns, int32_t rows) {
  if (columns > 0) M().columns = columns;
  if (rows > 0) M().rows = rows;
}

Rect ScreenRect() {
  // With the defaults, 80 x 25 cells of 9 x 26 pixels give a 720 x 650 screen.
  return Rect{0, 0, M().columns * M().cell.width, M().rows * M().cell.height};
}

Point ScreenOrigin(WindowId window) {
  const Rect rect = WindowRect(window);
  const Rect client = ClientRect(window);
  const WindowId parent = Parent(window);
  const Point base = parent != 0 ? ScreenOrigin(parent) : Point{};
  // The difference between the window's height and its client height is taken as lying above the
  // client area.
  return Point{base.x + rect.x, base.y + rect.y + rect.height - client.height};
}

Point CursorPosition() {
  const WindowId focus = FocusedWindow();
  const WindowId parent = Parent(focus);
  const Point base = parent != 0 ? ScreenOrigin(parent) : Point{};
  const Rect rect = WindowRect(focus);
  return Point{base.x + rect.x, base.y + rect.y};
}

}  // namespace platform
