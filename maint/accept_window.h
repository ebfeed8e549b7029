// The ACCEPT window: a window definition whose parameter block holds an
// inline field dialog (ACBOUND$), titled WINNAME$, whose confirmed values go
// to a handler of the callback registry (ACCEPT_PRC%, or the opener's slot).
// The ACCEPT statement of procedures runs it through the same function.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "screens/inline_dialog.h"

namespace rt {

// What a callback slot named by ACCEPT_PRC% holds.
using AcceptHandler = Code (*)(const DialogResult& result);

// True for a definition of fewer than four items or whose item 7 is 8.
bool IsAcceptDefinition(TextSlice definition);

// Loads the definition's parameter block (NAME.PPN, key item 2) and takes
// ACBOUND$ and WINNAME$ from it; the block is popped on every path. Runs the
// dialog and, when it is confirmed, calls the handler of `slot` (0: of
// ACCEPT_PRC%) with its results, giving the handler's code. 163 with the
// text "ACBOUND$" without a field text, 163 "ACCEPT_PRC%" without a handler
// (before anything is shown), 122 when cancelled, or the dialog's error.
Code AcceptWindow(TextSlice definition, uint16_t slot);

}  // namespace rt
