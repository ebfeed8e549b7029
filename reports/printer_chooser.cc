/*
 * Shows a modal window whose list box holds the system's printer names and returns the one picked.
 * choosePrinter builds the window and the list, points the window's user data at a local Choice,
 * and runs the message loop. ChooserProcedure fills that Choice from the list's selection on a
 * select or double-click notification and destroys the window. When the loop ends without that,
 * chosen stays false and the result is the cancel error.
 */
#include "reports/printer_chooser.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/string_area.h"
#include "foundation/text.h"
#include "platform/controls.h"
#include "platform/metrics.h"
#include "platform/print_spooler.h"
#include "platform/windows.h"
#include "windows/message_loop.h"
#include "windows/window_layer.h"

namespace rt {

namespace {

// The list box's control id; command messages are matched against it to find the list's
// notifications.
constexpr int32_t kListId = 100;
// The client area is 40 cells wide and as many rows high as there are printers, capped at 12: 3
// printers give 3 rows, 20 give 12 rows.
constexpr int32_t kColumns = 40;
constexpr int32_t kMostRows = 12;
constexpr uint32_t kStyle =
    platform::style::kPopup | platform::style::kCaption | platform::style::kSysMenu | kModalStyle;

// The printer picked in the open chooser.
struct Choice {
  std::string printer;
  bool chosen = false;
};

intptr_t ChooserProcedure(platform::WindowId window, uint32_t message, uintptr_t wparam,
                          intptr_t lparam) {
  // The low word of wparam carries the control id and the high word carries the notification code.
  if (message == platform::msg::kCommand && (wparam & 0xFFFF) == kListId) {
    const auto code = static_cast<uint16_t>(wparam >> 16);
    if (code == platform::notify::kSelOk || code == platform::notify::kDoubleClick) {
      auto* choice = reinterpret_cast<Choice*>(platform::UserData(window));
      const platform::WindowId list = platform::Control(window, kListId);
      const int32_t at = platform::ListSelection(list);
      // The user data is set only after the window is created, so messages that come earlier find
      // no Choice. With no selection, at is negative and nothing is picked.
      if (choice != nullptr && at >= 0) {
        choice->printer = platform::ListItem(list, at);
        choice->chosen = true;
        platform::DestroyWindow(window);
      }
      return 0;
    }
  }
  return platform::DefaultProcedure(window, message, wparam, lparam);
}

}  // namespace

TextSlice choosePrinter() {
  const std::vector<std::string> names = platform::PrinterNames();
  if (names.empty()) return ErrorText(err::InternalError);
  const platform::CellSize cell = platform::Cell();
  const int32_t rows = std::min<int32_t>(static_cast<int32_t>(names.size()), kMostRows);
  // Grows the wanted client size to the outer window size for this style.
  const platform::Rect size = platform::AdjustWindowRect(
      platform::Rect{0, 0, kColumns * cell.width, rows * cell.height}, kStyle);
  const WindowHandle window =
      CreateAppWindow(T("Printers"), T("Print"), kStyle, kUseDefault, kUseDefault, size.width,
                      size.height, &ChooserProcedure);
  if (window == 0) return ErrorText(err::WindowsControlError);
  Choice choice;
  platform::SetUserData(window, reinterpret_cast<intptr_t>(&choice));
  const platform::Rect client = platform::ClientRect(window);
  platform::WindowSpec wanted;
  wanted.class_name = platform::kListBoxClass;
  wanted.style = platform::style::kChild | platform::style::kVisible | platform::style::kTabStop |
                 platform::style::kVScroll;
  wanted.rect = platform::Rect{0, 0, client.width, client.height};
  wanted.parent = window;
  wanted.id = kListId;
  const platform::WindowId list = platform::CreateWindow(wanted);
  for (const std::string& name : names) platform::ListAddItem(list, name);
  // The first name starts selected, so Enter alone picks it.
  platform::ListSelect(list, 0);
  platform::ShowWindow(window, true);
  platform::SetFocus(list);
  RunMessageLoop(window);
  // The loop can end while the window still exists; it is destroyed before the local Choice goes
  // out of scope.
  if (platform::IsWindow(window)) platform::DestroyWindow(window);
  if (!choice.chosen) return ErrorText(err::UserCanceled);
  // The name is copied onto the string area, and Top returns that entry; a failing push returns
  // its code as an error value.
  const Code code = Push(TextOf(choice.printer));
  return code == 0 ? Top() : ErrorText(code);
}

}  // namespace rt
