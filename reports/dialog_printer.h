// Printing drawn pages: the print-dialog printer ("WINPRN") and PDF files.
// Text is drawn line by line as on a line printer, on a virtual A4 page of
// 600 dots an inch in the Courier family; the pages become one PDF, sent to
// the chosen queue or written to the file. One drawn document at a time.
//
// Layout, W and H being the page's width and height in pixels: 64 lines per
// page in portrait, 36 in landscape; line height (H * 92 / 100) / lines; a
// page starts at y = H * 5 / 100 with x = H * 4 / 100, and a new page is
// started before a line when y has passed H * 97 / 100. The normal font's
// size is b = W * 175 / 8000 (W * 175 / 13600 in landscape).
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Shows the printer chooser and starts a document named `document` for the
// chosen queue; "/LANDSCAPE" in the device string turns the page. 122 when
// the choice is cancelled, 141 when no printer is installed.
Code openDialogPrinter(TextSlice device, TextSlice document);
// Starts a document that closeDialogPrinter writes to the file `path`.
Code openPdfFile(TextSlice path, TextSlice device, TextSlice document);
// Draws the text, cut into lines at each CR LF. Leading codes of a line
// choose its font and the lines after it: 0x0F condensed, 0x12 and 0x14
// normal, 0x0E expanded, 0x10 underline, 0x1C bold, 0x1E italic (0x11, 0x1D
// and 0x1F add nothing). 172 when no document is open.
Code drawText(TextSlice text);
// Ends the document and sends it: 172 with the printer's (or file's) name
// when the queue refuses it or the file cannot be written. Nothing stays
// open whatever the result.
Code closeDialogPrinter();

// Where the drawing stands, for tests: the page size, the pen and the
// current font's advance, and the number of pages started.
struct DrawnPage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t char_width = 0;
  bool bold = false;
  bool underline = false;
  uint16_t pages = 0;
};
DrawnPage drawnPage();

}  // namespace rt
