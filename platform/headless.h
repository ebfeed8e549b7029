// The headless front end: no display; input comes from a script of events
// (headless_script.h).
//
// The script is the file named by CORVANE_INPUT, or standard input. Each wait
// for input takes one event and hands it in; a bad event is reported on
// standard error as «input line N: what» and skipped, and so is an event that
// finds nothing to act on (no such button, a disabled one, no message box to
// answer). When the script has ended, each wait closes the top window as by
// its close box; a window that is still there at the next wait is destroyed,
// so a headless run always ends. The clock stands still except in pauses,
// which step from timer to timer so each fires in turn.
#pragma once

#include <cstdio>

#include "platform/front_end.h"

namespace platform {

// Opens the script (CORVANE_INPUT, else standard input) and gives the front
// end; an input file that cannot be opened is reported and read as empty.
const FrontEnd* StartHeadless();
// The front end reading `script` (closed at the end when `owned`).
const FrontEnd* StartHeadlessWith(std::FILE* script, bool owned);

}  // namespace platform
