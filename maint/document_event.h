// Document events: what entering, leaving forward or back, and deleting do
// in each stage of document entry (document_stages.h), on the current
// screen window and the grid it carries.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "screens/screen_windows.h"

namespace rt {

// DocumentEvent's answer when the window stays open on a line.
inline constexpr Code kStayOnLine = 1;

// Prints a saved document: DOC$ item 1 the device, item 2 the layout, and
// DOCSETS$ the limits; installed by the layer that holds the report engine.
using DocumentPrinter = Code (*)(TextSlice doc, TextSlice settings);
void SetDocumentPrinter(DocumentPrinter printer);

// Runs one event of the stage: 0 when done (the window closes and the entry
// moves on by the event), kStayOnLine when the lines stage stays open on a
// new current line, 126 when ALARMLINS$ does not hold, or an error. _USER01
// becomes the event, or 0 when it failed. A failed save keeps the grid and
// the saved areas, so the operator stays on the summary to try again.
Code DocumentEvent(uint16_t stage, int16_t event, ScreenWindow& window);
// The line counter " %s / %s" (current line, lines used), without its
// blanks when longer than 7 characters; one new string-area entry.
TextSlice LineCounter(uint16_t current, uint16_t count);
// The counter of the window's grid in its status box.
void ShowLineCounter(const ScreenWindow& window);

}  // namespace rt
