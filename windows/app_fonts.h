// Application fonts: the font table, the character cell it gives, the fonts
// made from it and the font file "KVFONT.PPN".
//
// Up to kMaxFonts (7) entries; registering takes the next one and makes it
// current, and one beyond the seventh is ignored. The cell is the current
// font's width and height, or, with no font (or one of height 0), the system
// font's average width + 1 by its height + 3 (9 x 26). The window system
// lays out its windows on that cell.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "platform/metrics.h"
#include "windows/window_stack.h"

namespace rt {

struct FontEntry {
  uint16_t height = 0;
  uint16_t width = 0;
  uint16_t weight = 0;
  char face[kFontFaceMax + 1] = {};
};

// Height or width kUseDefault: the system font's cell. Weight 0 is 400 and 1
// is 700; others stand. A face longer than 31 characters leaves it empty.
// Gives the entry's number, or kUseDefault when the table is full.
uint16_t RegisterFont(uint16_t height, uint16_t width, uint16_t weight, TextSlice face);
// Entry n, or null.
const FontEntry* ApplicationFont(uint16_t n);
// The current entry's number, or kUseDefault with none.
uint16_t CurrentFontNumber();

struct CellSize {
  int32_t width = 0;
  int32_t height = 0;
};
CellSize CurrentCellSize();

// A font for the entry: height - 3, width - max(RoundDiv(width, 16), 1),
// the entry's weight and face.
platform::FontId CreateAppFont(const FontEntry& entry);
// Mode 0 sends the system font to the window, mode 2 the current entry's
// font (the OEM fixed font with no entry); 163 for other modes.
inline constexpr uint16_t kSystemFontMode = 0;
inline constexpr uint16_t kAppFontMode = 2;
Code ApplyFont(WindowHandle window, uint16_t mode);

// Registers the font of the first line of "KVFONT.PPN" in the data folders:
// «height;width;style;face», bold when the style holds "BOLD", the face
// trimmed. 65535 and no change when the file is missing; a file that cannot
// be read gives its code.
Code LoadFontFile();

// Empties the table (at teardown).
void ClearFonts();

}  // namespace rt
