#include "maint/maint_windows.h"

#include <algorithm>
#include <iterator>

#include "data/data_files.h"
#include "data/record_buffers.h"
#include "format/field_format.h"
#include "foundation/action_words.h"
#include "foundation/lists.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "platform/windows.h"
#include "screens/action_buttons.h"
#include "screens/field_commands.h"
#include "screens/geometry.h"
#include "screens/open_screen.h"
#include "screens/screen_windows.h"
#include "screens/window_definition.h"
#include "windows/window_layer.h"

namespace rt {

namespace {

// Button set 1 of record maintenance, its labels (message 0028, or the
// short ones on a screen of 30 columns or fewer) and its companions: the
// status button and the status line.
constexpr char kRecordButtons[] = "NEW,TOP,PRV,NXT,BOT,FND,SVE,DEL";
constexpr char kShortLabels[] = "\"/ / /\",<<,<,>,>>,?,[x],X";
constexpr uint16_t kShortLabelColumns = 30;
constexpr uint16_t kBarFlags = actionbar::kStatusButton | actionbar::kStatusLine;
// What the window does so far: browse. The other buttons stay disabled.
constexpr uint16_t kBrowsing[] = {action::Top, action::Previous, action::Next, action::Bottom};
constexpr uint16_t kNotYet[] = {action::New, action::Find, action::Save, action::Delete};
constexpr uint16_t kEditingMode = 3;

// The main file's record in the fields bound to it.
void ShowRecord(const ScreenDef& screen) {
  const uint8_t file = screen.main_file;
  for (const ScreenField& f : screen.fields) {
    if (f.control == 0 || f.file != file) continue;
    AreaMark mark;
    const TextSlice shown = formatForField(f.type, readField(file, f.field), f.display_width);
    if (!shown.is_error()) platform::SetWindowText(f.control, View(TrimText(shown, 3)));
  }
}

// The status line: what the last move found (message 0023), else the
// mode's name (message 0027); a narrow window has room for one of them.
void ShowStatus(WindowHandle window, Code status) {
  AreaMark mark;
  TextSlice text = status != 0 ? ListItem(MessageText(T("0023")), ',', status) : T("");
  if (text.empty()) text = ListItem(MessageText(T("0027")), ',', kEditingMode + 1);
  platform::SetWindowText(platform::Control(window, kStatusLineId), View(text));
  platform::SetWindowText(platform::Control(window, kStatusButtonId), "[ 1 ]");
}

// The editable field first in edit order takes the focus.
void FocusFirstField(const ScreenDef& screen) {
  const ScreenField* first = nullptr;
  for (const ScreenField& f : screen.fields) {
    if (f.control == 0 || f.edit_order == 0 || f.edit_order == kHiddenOrder) continue;
    if (first == nullptr || f.edit_order < first->edit_order) first = &f;
  }
  if (first != nullptr) platform::SetFocus(first->control);
}

uint16_t MoveFlag(uint16_t action) {
  switch (action) {
    case action::Top:
      return moveflag::kTop;
    case action::Previous:
      return moveflag::kPrevious | moveflag::kAccept;
    case action::Next:
      return moveflag::kNext;
    default:
      return moveflag::kBottom;
  }
}

// The browsing buttons move along the window's index; the close box
// closes; the other commands are the default field commands.
Code BrowseCommand(ScreenWindow& window, uint16_t command) {
  const auto number = static_cast<uint8_t>(command & 0xFF);
  const auto action = static_cast<uint16_t>(command >> 8);
  if (number == command::kWindowClose) {
    CloseScreenWindow(window.window);
    return 4;
  }
  const ScreenDef* screen = ScreenAt(window.screen);
  if (number != fieldcommand::kAction || screen == nullptr || screen->main_file == 0 ||
      std::find(std::begin(kBrowsing), std::end(kBrowsing), action) == std::end(kBrowsing)) {
    return DefaultFieldCommand(command);
  }
  const Code status = moveTo(screen->main_file, MoveFlag(action));
  if (status >= err::FirstError) return status;
  if (status == filestatus::kFound || status == filestatus::kNotFound) ShowRecord(*screen);
  ShowStatus(window.window, status);
  return 0;
}

Code AddRecordButtons(WindowHandle window, const ScreenDef& screen) {
  AreaMark mark;
  const TextSlice labels = screen.geometry.columns <= kShortLabelColumns
                               ? T(kShortLabels)
                               : CopyText(MessageText(T("0028")));
  const Code code = AddActionButtons(window, T(kRecordButtons), labels, kBarFlags, T(""));
  for (uint16_t action : kNotYet) SetButtonEnabled(action, false);
  return code;
}

}  // namespace

// The window opens over its screen with the action button bar and the
// status line, and shows the main file's first record; its buttons and
// PgUp/PgDn browse the records. Changing them is still to come.
Code MantWindow(TextSlice arguments, uint16_t) {
  AreaMark mark;
  const WindowDefinition d = ReadWindowDefinition(arguments);
  SysIntSet(sysvar::WMaxRow, static_cast<int16_t>(d.max_rows));
  CurrentGeometry() = ScreenGeometry{d.columns, d.rows, 0, 1, 1, 0};
  const ScreenWindowResult created = CreateScreenWindow(kMaintenanceWindowKind, 0, T(""));
  if (created.code != 0) return created.code;
  const WindowHandle window = ScreenWindowAt(created.index)->window;
  ScreenRequest request;
  request.file = d.file;
  request.key_name = d.key_name;
  request.screen = d.screen;
  request.columns = d.columns;
  request.rows = d.rows;
  request.main_file = static_cast<uint8_t>(d.main_file);
  request.return_assignment = d.return_assignment;
  Code code = OpenScreen(request);
  if (code == 0) code = ScreenSetWin(0);
  if (code == 0) code = ScrBack();
  const ScreenDef* screen = ScreenAt(CurrentScreen());
  if (code == 0 && screen != nullptr) {
    FitScreenWindow(window);
    code = AddRecordButtons(window, *screen);
  }
  if (code != 0) {
    CloseScreenWindow(window);
    return code;
  }
  SetActionHandler(created.index, &BrowseCommand, nullptr, 0);
  const Code status =
      screen->main_file != 0 ? moveTo(screen->main_file, moveflag::kTop) : filestatus::kEndOfFile;
  if (status == filestatus::kFound) ShowRecord(*screen);
  ShowStatus(window, status < err::FirstError ? status : 0);
  FocusFirstField(*screen);
  ShowScreenWindow(created.index);
  return 0;
}

}  // namespace rt
