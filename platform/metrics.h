// Window system: fonts, text metrics and system metrics on the character-cell
// model.
//
// Every glyph of a font is one cell wide: a font's average character width
// is its width and a text's extent is its length times that. The screen and
// the windows are laid out in pixels; the front ends divide pixels by the
// cell size, which the runtime sets from its current application font (9 x 26
// pixels until then, the system font's cell).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/window_types.h"

namespace platform {

using FontId = uint32_t;
inline constexpr FontId kSystemFont = 1;
inline constexpr FontId kOemFixedFont = 2;

struct FontSpec {
  int32_t height = 0;
  int32_t width = 0;
  int32_t weight = 400;
  std::string face;
};

struct TextMetrics {
  int32_t average_width = 0;
  int32_t height = 0;
};

// A font of that height, width, weight and face; asking twice for the same
// one gives the same font.
FontId CreateFont(const FontSpec& wanted);
// The stock fonts' metrics are 8 x 23; an unknown font has the system font's.
TextMetrics FontMetrics(FontId font);
int32_t TextWidth(FontId font, std::string_view text);
// Sets the font a window (and the controls it creates later) is drawn with
// and sends it kSetFont; `redraw` is for the front end.
void SetWindowFont(WindowId window, FontId font, bool redraw);
// The window's font; the system font when none was set.
FontId WindowFont(WindowId window);

struct CellSize {
  int32_t width = 9;
  int32_t height = 26;
};
// Sizes of 0 or less keep the current value.
void SetCellSize(int32_t width, int32_t height);
CellSize Cell();
// A captioned window's title row: one cell.
int32_t CaptionHeight();

// The screen is the front end's cells times the cell size.
void SetScreenCells(int32_t columns, int32_t rows);
Rect ScreenRect();

// Where the pointer is: the focused window's top-left corner on the screen
// (there is no mouse; the focus is where the user works).
struct Point {
  int32_t x = 0;
  int32_t y = 0;
};
Point CursorPosition();
// A window's client-area origin on the screen.
Point ScreenOrigin(WindowId window);

}  // namespace platform
