/*
 * Connects the runtime to the platform window system. StartWindowLayer installs a destroy hook
 * that removes destroyed windows from the window stack, and routes message boxes through this
 * layer. WindowLayerReset undoes both and clears the state of each unit. CreateAppWindow puts new
 * windows on the stack, each owned by the current top window, and a modal window disables that
 * owner. The remaining functions read or set texts and styles.
 */
#include "windows/window_layer.h"

#include <algorithm>
#include <string_view>

#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "platform/message_queue.h"
#include "platform/metrics.h"
#include "platform/windows.h"
#include "windows/app_fonts.h"

namespace rt {

namespace {

// This is the stack value of each window made by CreateAppWindow; WindowValue reports it as 65535.
constexpr int16_t kAppWindowValue = -1;
constexpr uint32_t kEditBase = 0x50010080;  // child, visible, tab stop, auto scroll
constexpr char kRightAlignedTypes[] = "NL123456789";

// Message boxes: owned by the top window; with none open, what waits in
// the queue is stale and is dropped first.
BoxButton ShowBoxOverWindows(TextSlice caption, TextSlice text, int kind, bool owned) {
  if (owned && TopWindow() == 0) platform::DiscardMessages();
  return ShowPlatformBox(caption, text, kind);
}

void LeaveStack(platform::WindowId window) {
  UnregisterWindow(window);
}

}  // namespace

void StartWindowLayer() {
  platform::SetDestroyHook(&LeaveStack);
  SetMessageBoxOwner(&ShowBoxOverWindows);
}

void WindowLayerReset() {
  // Removing the hook first keeps DestroyAllWindows from unregistering windows one by one, which
  // would enable and focus each new top during teardown. The stack is then cleared in one step.
  platform::SetDestroyHook(nullptr);
  platform::DestroyAllWindows();
  platform::ResetMessageQueue();
  ClearWindowStack();
  ClearFonts();
  SetScreenArea(0, 0);
  SetMessageBoxOwner(nullptr);
}

WindowHandle CreateAppWindow(TextSlice class_name, TextSlice title, uint32_t style, int32_t x,
                             int32_t y, int32_t width, int32_t height,
                             platform::WindowProc procedure) {
  const std::string_view name = View(class_name);
  if (!platform::IsClassRegistered(name)) {
    // A class registered earlier keeps its first procedure, and a later, different procedure is
    // ignored.
    platform::RegisterWindowClass(name,
                                  procedure != nullptr ? procedure : &platform::DefaultProcedure);
  }
  const ScreenArea area = CurrentScreenArea();
  // Either default size replaces both. An 800 by 600 area gives 400 by 300, and a default position
  // then centres the window at (200, 150).
  if (width == kUseDefault || height == kUseDefault) {
    width = area.width / 2;
    height = area.height / 2;
  }
  if (x == kUseDefault || y == kUseDefault) {
    const Position centred = CentredPosition(width, height);
    x = centred.x;
    y = centred.y;
  }
  const WindowHandle owner = TopWindow();
  const bool modal = (style & kModalStyle) != 0;
  if (modal) platform::EnableWindow(owner, false);

  platform::WindowSpec wanted;
  wanted.class_name = name;
  wanted.text = View(title);
  wanted.style = style;
  wanted.rect = platform::Rect{x, y, width, height};
  wanted.parent = owner;
  const WindowHandle window = platform::CreateWindow(wanted);
  if (window != 0 && RegisterWindow(window, kAppWindowValue) != 0) return window;
  if (!modal) return window;
  // A modal window that is not on the stack could never end its loop, and
  // its owner would stay disabled.
  platform::EnableWindow(owner, true);
  platform::DestroyWindow(window);
  if (owner != 0) platform::SetFocus(owner);
  return 0;
}

void SetTitle(WindowHandle window, TextSlice title) {
  platform::SetWindowText(window, View(title));
}

Code SetControlText(int32_t id, TextSlice text) {
  const platform::WindowId control = platform::Control(TopWindow(), id);
  if (control == 0 || text.is_error()) return err::WindowsControlError;
  platform::SetWindowText(control, View(text));
  return 0;
}

TextSlice WindowText(WindowHandle window, uint16_t maximum) {
  if (!platform::IsWindow(window)) return ErrorText(err::BadInputData);
  if (maximum == kUseDefault) maximum = kWindowTextMax;
  const std::string text = platform::WindowText(window);
  // The copy is cut to maximum bytes and pushed onto the string area. The result is that top
  // entry, or the push's error code as error text.
  const size_t n = std::min<size_t>(text.size(), maximum);
  const Code code = Push(MakeText(text.data(), static_cast<uint32_t>(n)));
  return code == 0 ? Top() : ErrorText(code);
}

Position CursorPosition() {
  const platform::Point p = platform::CursorPosition();
  return Position{p.x, p.y};
}

void PaintPanel(WindowHandle window, TextSlice text) {
  platform::SetPanelText(window, View(text));
}

uint32_t EditStyle(char type, bool has_edit_position, bool read_only) {
  const uint32_t base = type == 'L' ? kEditBase | platform::style::kEditRight : kEditBase;
  // Read-only takes precedence over every type, so a read-only P field is not a password. Type L
  // is still right-aligned, because that bit is already in base.
  if (!has_edit_position || read_only) return base | platform::style::kEditReadOnly;
  if (type == 'P') return base | platform::style::kEditPassword;
  if (type != '\0' && std::string_view(kRightAlignedTypes).find(type) != std::string_view::npos) {
    return base | platform::style::kEditRight;
  }
  return base;
}

}  // namespace rt
