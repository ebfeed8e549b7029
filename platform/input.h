// Window system: what the user does, as the front ends hand it in.
//
// Keys and characters go to the window with the keyboard focus, or to the
// active window when no window has it; a click goes to the window clicked.
// Input for a window whose top-level window is disabled (the owner of a
// modal window) is dropped, as a user cannot reach it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/window_types.h"

namespace platform {

WindowId KeyboardTarget();
// Whether the user can reach the window: it and its top-level window are
// enabled and visible.
bool Reachable(WindowId window);

void InputKey(uint32_t key, intptr_t modifiers);
void InputChar(unsigned char c);
// One character for each byte.
void InputText(std::string_view text);
void InputClick(WindowId window);
// The close box of a top-level window.
void InputClose(WindowId window);

// When input has ended for good: the top window (the active one, else the
// topmost) is asked to close as by its close box; when it is still the top
// at the next call (`asked` remembers it), it is destroyed, so that the
// windows always run out.
void CloseTopForGood(WindowId* asked);

}  // namespace platform
