// The action button bar of maintenance windows, its companions on the
// bottom row (status button, status box and status line) and the OK button.
//
// Action button k of kActionWords has identifier 3000 + k; a click on it is
// command 25 with parameter k (key_maps.h).
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "windows/window_stack.h"

namespace rt {

inline constexpr int32_t kActionFirstId = 3000;
inline constexpr int32_t kActionLastId = 3020;
inline constexpr int32_t kOkButtonId = 3100;
inline constexpr int32_t kStatusButtonId = 3101;
inline constexpr int32_t kStatusBoxId = 1480;
inline constexpr int32_t kStatusLineId = 1481;
inline constexpr uint8_t kOkParameter = 100;
inline constexpr uint8_t kStatusParameter = 101;

// Companions of the bar.
namespace actionbar {
inline constexpr uint16_t kStatusButton = 16;  // 3101, 60 pixels wide, at the left
inline constexpr uint16_t kStatusBox = 32;     // 1480, 7 columns wide
inline constexpr uint16_t kStatusLine = 64;    // 1481, to the right edge
}  // namespace actionbar

// Adds one button per action word of `codes` (a comma list; "NEXT",
// "PREVIOUS" and "BOTTOM" stand for NXT, PRV and BOT), labelled by the same
// item of `labels`, along the top of the window, 2 pixels down and one row
// high. Each button is the client width divided by the number of codes
// wide; the buttons follow each other without gaps in a row centred in the
// window. With `allowed` (a comma list of positions in `codes`, counted
// from 1) only those buttons are made; a word that names no action makes
// none. The companions that `flags` ask for go on the geometry's bottom
// row; the status box and line are disabled and belong to the window's
// status line. 0, or 179 when a control cannot be made.
Code AddActionButtons(WindowHandle window, TextSlice codes, TextSlice labels, uint16_t flags,
                      TextSlice allowed);

// Adds "Ok" (3100), 12 columns wide, 14 columns from the right edge, half a
// row above the bottom row, unless the window has a control 3100. 0 or 179.
Code AddOkButton(WindowHandle window);

// Enables or disables action button 3000 + position of the current screen
// window; nothing when it has none.
void SetButtonEnabled(uint16_t position, bool on);

}  // namespace rt
