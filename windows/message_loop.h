// The message loop: the one place that takes messages from the queue.
//
// Modal windows run the same loop until they close, so nesting is by
// recursion on one thread. When the queue is empty the loop waits for the
// front end's next input (or the next timer) instead of spinning.
#pragma once

#include "windows/window_stack.h"

namespace rt {

// Takes and dispatches, with translation, every message waiting for the
// window (0: for the whole thread) without waiting; stops early at a quit
// message. True when a quit message was seen or no window is left.
bool PumpMessages(WindowHandle window);
// Shows the top window (ShowTopWindow(-1)), then pumps and waits until a
// quit message comes or no window is left, or, when a window is given, until
// it is no longer the top; then dispatches what is still waiting. A quit
// message that ends a modal loop is posted again for the loop outside it.
void RunMessageLoop(WindowHandle window);
// Posts a quit message for the window.
void PostQuit(WindowHandle window);

}  // namespace rt
