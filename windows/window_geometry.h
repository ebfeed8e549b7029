// Window geometry: the screen area windows are placed in, window sizes for
// client sizes, and where a new window goes.
//
// The shell may fix the screen area (240 x 294 pixels for Corvane); without
// it the area is the whole screen. A fixed area also sizes windows its own
// way and forbids maximising. Positions and sizes are in pixels; the
// character cell (app_fonts.h) turns rows and columns into pixels.
#pragma once

#include <cstdint>

#include "windows/window_stack.h"

namespace rt {

struct ScreenArea {
  int32_t width = 0;
  int32_t height = 0;
};

struct Position {
  int32_t x = 0;
  int32_t y = 0;
};

// A width or height of 0 removes the fixed area.
void SetScreenArea(uint16_t width, uint16_t height);
bool HasFixedScreenArea();
// The fixed area, or the screen.
ScreenArea CurrentScreenArea();

// A window's client area; for 0, the screen area.
ScreenArea ClientSize(WindowHandle window);
// Window kinds of WindowSize: 5 is a pop-up with caption and system menu,
// the others captioned windows with system menu and minimise box.
inline constexpr uint16_t kPopupKind = 5;
// The window size for a client size: with a fixed area, one cell wider and
// one cell (plus the dialog frame) higher; otherwise as the window system
// adds the frame for the kind's style.
ScreenArea WindowSize(int32_t width, int32_t height, uint16_t kind);
Position WindowOrigin(WindowHandle window);
// ((area width - width) / 2, (area height - height) / 2), neither below 0.
Position CentredPosition(int32_t width, int32_t height);
// Moved left and up until the window fits in the area, never below 0.
Position ClampedPosition(int32_t x, int32_t y, int32_t width, int32_t height);

// Flag of NextWindowPosition: open under the focused control.
inline constexpr uint16_t kUnderFocus = 64;
// Where a window of the size opens: centred with no window open; else the
// top window's origin moved by (+100, +60), which also holds with no window
// when _SCRSTAT bit 8 is set (a RUN start). With kUnderFocus and a focused
// control: the control's origin moved down by its height, and when
// _WMAXROW is not 0, no lower than the top window's y + _WMAXROW rows.
Position NextWindowPosition(uint16_t flags, int32_t width, int32_t height);

// Places the top window. Width kUseDefault: the size from its client size
// (WindowSize); x 0: centred; x kUseDefault: its own origin, clamped;
// otherwise at (x, y). A size larger than the area is cut to it, with
// scroll bars over the part that does not show.
void PlaceTopWindow(int32_t x, int32_t y, int32_t width, int32_t height);
// When the content exceeds what is visible, shows the bar with the range
// 0..content - visible and gives true.
bool ScrollNeed(WindowHandle window, uintptr_t bar, int32_t content, int32_t visible);

}  // namespace rt
