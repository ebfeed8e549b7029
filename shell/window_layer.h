// The window layer: application fonts, the screen area, the main window and
// the message loop.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

struct FontSpec {
  uint16_t height = 0;
  uint16_t width = 0;
  uint16_t weight = 0;
  char face[32] = {};
};

// The process instance, kept for creating windows.
void SetProgramInstance(void* instance);
// Fixed area in pixels in which windows are placed.
void SetScreenArea(uint16_t width, uint16_t height);
// Registers the next application font; gives its number or 65535 when full.
uint16_t RegisterFont(uint16_t height, uint16_t width, uint16_t weight, TextSlice face);
const FontSpec* ApplicationFont(uint16_t n);
// Reads "KVFONT.PPN"; a missing file gives 65535 and changes nothing.
Code LoadFontFile();
// Creates the main window and opens the start menu in it.
Code OpenStartMenu(TextSlice specification);
// Pumps messages until no window is left (or `window` is no longer on top).
void RunMessageLoop(void* window);
uint16_t OpenWindowCount();
// Forgets fonts and the screen area at teardown.
void WindowLayerReset();

}  // namespace rt
