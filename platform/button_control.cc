// The "BUTTON" and "STATIC" controls' default behaviour.
#include "platform/controls.h"
#include "platform/window_data.h"

namespace platform {

namespace {

// The button kind is the part of the style that kButtonKindMask selects.
uint32_t Kind(const WindowData& w) {
  return w.style & style::kButtonKindMask;
}

bool CheckKind(uint32_t kind) {
  return kind == style::kButtonCheckBox || kind == style::kButtonAutoCheckBox;
}

}  // namespace

intptr_t ButtonProcedure(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  const WindowData* w = FindWindow(window);
  // An unknown window gets 0 and never reaches DefaultProcedure.
  if (w == nullptr) return 0;
  switch (message) {
    case msg::kClick:
      ButtonClick(window);
      return 0;
    case msg::kKeyDown:
      // Space presses every kind. Enter presses everything except the two check-box kinds; for
      // those, Enter goes on to DefaultProcedure.
      if (wparam == key::kSpace || (wparam == key::kEnter && !CheckKind(Kind(*w)))) {
        ButtonClick(window);
        return 0;
      }
      break;
    case msg::kChar:
      // Every character message is taken here and never reaches DefaultProcedure.
      return 0;
    default:
      break;
  }
  return DefaultProcedure(window, message, wparam, lparam);
}

intptr_t StaticProcedure(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  // Clicks on a static control are taken and ignored, so they never reach DefaultProcedure.
  if (message == msg::kClick) return 0;
  return DefaultProcedure(window, message, wparam, lparam);
}

bool IsCheckBox(WindowId button) {
  const WindowData* w = FindWindow(button);
  return w != nullptr && w->class_name == kButtonClass && CheckKind(Kind(*w));
}

void ButtonSetCheck(WindowId button, int32_t check) {
  // Any non-zero check is stored as 1.
  if (WindowData* w = FindWindow(button)) w->check = check != 0 ? 1 : 0;
}

int32_t ButtonCheck(WindowId button) {
  const WindowData* w = FindWindow(button);
  return w != nullptr ? w->check : 0;
}

void ButtonClick(WindowId button) {
  WindowData* w = FindWindow(button);
  if (w == nullptr || !w->enabled || !w->visible) return;
  SetFocus(button);
  // SetFocus runs before the state change, and the window is looked up again afterwards instead of
  // reusing the earlier pointer.
  w = FindWindow(button);
  if (w == nullptr) return;
  // Only the automatic check box toggles, and it does so before Notify, so the parent reads the
  // new state.
  if (Kind(*w) == style::kButtonAutoCheckBox) w->check = w->check != 0 ? 0 : 1;
  Notify(button, notify::kClicked);
}

}  // namespace platform
