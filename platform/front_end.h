// Window system: the front end that shows the windows and brings the input.
//
// Two exist: the terminal (ncurses) and headless (a script of events). The
// first use chooses one: the environment variable CORVANE_UI ("terminal" or
// "headless"), else the terminal when standard input and output are both
// terminals, else headless. A terminal that cannot be started falls back to
// headless.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/message_box.h"
#include "platform/popup_menu.h"

namespace platform {

struct FrontEnd {
  // Shows the windows, waits up to `timeout_ms` (-1: as long as it takes)
  // for input and posts what came.
  void (*wait)(int64_t timeout_ms);
  // Milliseconds on the front end's clock (headless: moved by pauses only).
  int64_t (*now_ms)();
  BoxAnswer (*message_box)(std::string_view caption, std::string_view text, BoxKind kind,
                           BoxIcon icon);
  uint32_t (*popup_menu)(const std::vector<MenuItem>& items, Point at);
  // Gives the display back (the terminal's state), at shutdown.
  void (*close)();
};

const FrontEnd& CurrentFrontEnd();
// Installs a front end (the previous one is closed); null closes the current
// one and lets the next use choose again.
void UseFrontEnd(const FrontEnd* front_end);

}  // namespace platform
