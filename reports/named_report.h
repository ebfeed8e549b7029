// Reports named by a request text: «OUT.TXT,LOANS.RPT,/FILE=LOANS» is the
// device string, the layout file, and the data files to open for it; an
// «/INDEX=2» names the key the report walks.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Item 1 (the device string) or 2 (the layout) of a request: an item
// that is a text expression is replaced by its value, any other is trimmed.
// With one item only, that item is the layout and the device is empty. 163
// for another part. One new string-area entry.
TextSlice reportSpecPart(TextSlice request, uint16_t which);

// Runs the named report: opens the FILE list (the last file current,
// read from its first record along the key INDEX names, else its current
// key), runs the layout on `device` when it is not
// empty, else on the request's device, else on the device the text
// variable PRN$ names, else on "reports.txt"; then puts the previous set of
// open files back. A layout followed by ";" and a procedure file compiles
// that file for the run, so the report's expressions can call its
// functions; a compile error ends it. The report's result, or the file
// list's or the compile's error.
Code runNamedReport(TextSlice request, TextSlice device);

}  // namespace rt
