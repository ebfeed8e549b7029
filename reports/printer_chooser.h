// The printer chooser: a modal window listing the system's printers, the
// default one selected. Enter or a double click picks one, Esc cancels.
#pragma once

#include "foundation/text_slice.h"

namespace rt {

// The chosen printer's name on the string area; ErrorText(122) when
// cancelled, ErrorText(141) when no printer is installed, ErrorText(179)
// when the window cannot be made.
TextSlice choosePrinter();

}  // namespace rt
