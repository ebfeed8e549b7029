// The console device: the report's text collects in a private temporary
// file and is shown, when the report ends, in the report window (class
// "Report", title "ReportWin"). One console at a time.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Creates the temporary file (exclusively, readable by this user only) and
// opens it for appending; its stream number in `stream`. 130 when it cannot
// be made, or while another console is open.
Code openConsole(uint16_t* stream);
// Closes the file, shows its text in a read-only window of `width` columns
// and `lines` rows (each limited by the screen) with a row of buttons (the
// captions of slot (0,9), else message 0020), and runs it until it closes:
// a button stores its number in _CUREDFLD, Esc closes like the close box.
// The window's owner is disabled meanwhile and enabled again on every path;
// the file is removed. 146 for a text above 67,108,863 bytes, 130 when it
// cannot be read, 179 when the window cannot be made.
Code showReportWindow(uint16_t width, uint16_t lines);
// Closes and removes the file when the window was not shown (a report that
// ended on an error); nothing otherwise.
void closeConsole();

}  // namespace rt
