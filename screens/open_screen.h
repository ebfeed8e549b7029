// Opening a screen in the current window: its definition built from its
// files (or reused), its labels, caption and field controls.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "screens/screen_def.h"
#include "screens/screen_windows.h"

namespace rt {

struct ScreenRequest {
  TextSlice file;      // the screen file's name, without extension
  TextSlice key_name;  // registered under; empty: file and screen number
  uint16_t screen = 0;
  uint16_t columns = 0;  // defaults for SCREENSIZE$
  uint16_t rows = 0;
  uint8_t main_file = 0;
  TextSlice return_assignment;
};

// Builds the screen (or reuses the one registered under the key name) and
// gives it to the top window's screen window; its labels and caption go on
// the window. 0, or 164 "File Not Found" with the screen file named when it
// has no line of the screen, 177 when the top window is no screen window, or
// the build's error; nothing is registered then.
Code OpenScreen(const ScreenRequest& request);
// Gives the registered screen to the window and makes it current: one use
// more, its key map, and the window's values and record buffers blank.
void AttachScreen(ScreenWindow& window, uint16_t index);
// A visible child control of `parent` with identifier `id`, replacing one
// that already has it; the control's window id, 0 when it cannot be made.
platform::WindowId MakeControl(WindowHandle parent, const char* cls, int32_t id, TextSlice text,
                               uint32_t style, const platform::Rect& rect);
// A label: the text right-aligned at its row and column of the geometry.
void AddScreenLabel(WindowHandle window, const ScreenGeometry& g, uint16_t row, uint16_t column,
                    TextSlice text);
// Creates the field controls of the current screen in the top window,
// skipping the line area and hidden fields; flag 1 creates none. The flags
// become the screen's window flags.
Code ScreenSetWin(uint16_t flags);
// Creates field n's control in the top window (none for a field of the line
// area or a hidden one).
Code AddFieldControl(uint16_t n);
// The field of the current screen (1-based); for 0 or past the count a
// field whose status is 124 on an inline dialog's screen, else 168.
ScreenField Field(uint16_t n);
// The window caption: " text  |  date  |  database folder |  ".
Code SetScreenCaption(TextSlice text);

// SET$ item 1 of the current screen evaluated as text; a value
// "SCRBACK=NAME" copies the text variable NAME into the window's saved
// values when it fits. Item 2 (or item 1 when the list has one) is run as a
// statement by RunSetStatement(2).
Code ScrBack();
Code RunSetStatement(uint16_t item);

}  // namespace rt
