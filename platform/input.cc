/*
 * Turns what the front ends hand in into posted messages for the queue. Keys and characters go to
 * KeyboardTarget and are dropped while its top-level window is disabled; clicks need Reachable.
 * CloseTopForGood keeps its state in the caller's variable, so repeated calls go from a close
 * request to destruction.
 */
#include "platform/input.h"

#include "platform/message_queue.h"
#include "platform/windows.h"

namespace platform {

WindowId KeyboardTarget() {
  const WindowId focus = FocusedWindow();
  return focus != 0 ? focus : ActiveWindow();
}

bool Reachable(WindowId window) {
  // Every ancestor is checked, not only the top-level one; window 0 skips the loop and gives
  // false.
  for (WindowId w = window; w != 0; w = Parent(w)) {
    if (!IsEnabled(w) || !IsVisible(w)) return false;
  }
  return window != 0;
}

void InputKey(uint32_t key, intptr_t modifiers) {
  const WindowId target = KeyboardTarget();
  if (IsEnabled(TopLevel(target))) PostMessage(target, msg::kKeyDown, key, modifiers);
}

void InputChar(unsigned char c) {
  const WindowId target = KeyboardTarget();
  if (IsEnabled(TopLevel(target))) PostMessage(target, msg::kChar, c, 0);
}

void InputText(std::string_view text) {
  for (char c : text) InputChar(static_cast<unsigned char>(c));
}

void InputClick(WindowId window) {
  if (Reachable(window)) PostMessage(window, msg::kClick, 0, 0);
}

void InputClose(WindowId window) {
  if (IsWindow(window) && IsEnabled(window)) PostMessage(window, msg::kClose, 0, 0);
}

void CloseTopForGood(WindowId* asked) {
  WindowId top = ActiveWindow();
  if (top == 0 && !TopLevelWindows().empty()) top = TopLevelWindows().back();
  if (top == 0) return;
  if (top == *asked) {
    DestroyWindow(top);
    return;
  }
  *asked = top;
  PostMessage(top, msg::kClose, 0, 0);
}

}  // namespace platform
