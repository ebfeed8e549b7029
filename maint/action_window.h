// Action windows: data-capture windows over a screen whose confirmation
// runs a handler of the callback registry (a DialogCallback, inline_dialog.h)
// with the window's fields still there.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Opens the window of the definition: an ACCEPT window (accept_window.h)
// when the definition has fewer than four items or item 7 is 8; otherwise
// a data-capture window, its flags `flags` or else item 7, margins 0, 1, 2,
// its screen opened as a maintenance window's, all fields loaded, an OK
// button, and the handler dialogCommand calling the callback of `slot`, or
// of ACCEPT_PRC%, or (when that is 0) of slot 7, 6, 5 or 4 for the first of
// STEPS$, PRCNAME$, DOCNAME$, PARM_FILE$ that is set (4 runs the PARM_FILE$
// file first). No such callback: 163 with the text "ACCEPT_PRC%", the window
// closed. 0, or the opening's error.
Code ActionWindow(TextSlice definition, uint16_t flags, uint16_t slot);

}  // namespace rt
