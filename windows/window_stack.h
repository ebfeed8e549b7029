// The window stack: the runtime's open windows in z-order, the top being the
// current window.
//
// 32 records (handle, value, show mode) and an order list from the bottom to
// the top. A new window is owned by the top one; windows close from the top,
// since the ones below a modal window are disabled. A window that the window
// system destroys leaves the stack by itself (see InstallWindowLayer), so the
// stack never holds a dead window.
#pragma once

#include <cstdint>

#include "platform/window_types.h"

namespace rt {

using WindowHandle = platform::WindowId;  // 0: none

// The top of the order list; 0 when no window is open.
WindowHandle TopWindow();
// A window already in the stack moves to the top and takes `value`; another
// takes the first free record and becomes the top. 0 when all 32 are used.
WindowHandle RegisterWindow(WindowHandle window, int16_t value);
// Takes the window out of the stack; when one remains, the new top is
// enabled and gets the keyboard focus. True when no window is left.
bool UnregisterWindow(WindowHandle window);
// The window's value; 65535 for a window not in the stack.
uint16_t WindowValue(WindowHandle window);
uint16_t OpenWindowCount();

// Show modes: 2 shows the top window normally; -1 shows it maximised when
// its show mode is 4 and no fixed screen area is set (normally otherwise);
// 1 is stored as 0, any other mode is stored as the top window's show mode.
// Gives the top window's show mode.
inline constexpr int16_t kShowMaximized = 4;
int16_t ShowTopWindow(int16_t mode);

// Empties the stack (at teardown).
void ClearWindowStack();

}  // namespace rt
