// The terminal front end: ncurses.
//
// Each visible top-level window is a framed box of character cells, placed
// and sized by its pixels divided by the cell size, bottom to top; the title
// sits in the top border, and the active window holds the focus. Keys become
// the key numbers of window_types.h (Ctrl+W is the close box). Texts are
// Windows-1252 inside and converted to and from the terminal's UTF-8 at the
// edge; without a UTF-8 locale, bytes above 127 show as "?". A resize
// redraws everything.
#pragma once

#include "platform/front_end.h"

namespace platform {

// Starts ncurses on the process's terminal; null when that fails.
const FrontEnd* StartTerminal();

}  // namespace platform
