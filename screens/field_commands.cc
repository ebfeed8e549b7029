/*
 * Routes each command that reaches a screen window. ScreenCommand is the entry point. It sets the
 * field window scope, treats focus arriving on a field control and focus leaving it apart, stores
 * typed text after navigation keys, and tests the alarm before commands that may write a record.
 * It then hands the command to Dispatch, which runs the window's handler and post-handler chain,
 * or DefaultFieldCommand. StoreTypedText turns a control's text into the field's stored form, and
 * ApplyReturnAssignment uses up the pending lookup result. Errors from FirstError up are shown
 * once, in ScreenCommand.
 */
#include "screens/field_commands.h"

#include <string>

#include "expr/evaluate.h"
#include "expr/numbers.h"
#include "format/field_format.h"
#include "format/numeric_input.h"
#include "format/typed_date.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "platform/windows.h"
#include "screens/field_control_text.h"
#include "screens/field_lists.h"
#include "screens/field_navigation.h"
#include "screens/field_values.h"
#include "screens/field_window.h"
#include "screens/screen_windows.h"

namespace rt {

namespace {

constexpr uint16_t kNoActionHandler = 128;
constexpr uint8_t kLineMode = 4;
constexpr int16_t kEscClass = 3;
// Handler results below this are bits; from it up, warnings and errors.
constexpr Code kFirstWarning = 122;
// A post-handler that keeps giving commands ends after this many.
constexpr int kMostChained = 64;

// The base itself is excluded: kFieldIdBase + 1 is field 1.
bool IsFieldControl(int32_t id) {
  return id > kFieldIdBase && id <= kLastFieldId;
}

// Enter, Shift+Tab, Tab, F9, Up, Down, PgDn, PgUp, Ctrl+End.
bool IsNavigationKey(int16_t key_class) {
  switch (key_class) {
    case 0:
    case 8:
    case 9:
    case 19:
    case 22:
    case 23:
    case 28:
    case 29:
    case 32:
      return true;
    default:
      return false;
  }
}

// Commands after which a record of the window may be written.
bool MayWriteRecord(uint8_t number) {
  return number == fieldcommand::kEnd || number == fieldcommand::kAction ||
         number == fieldcommand::kSave;
}

// Typed numeric input as the number it reads as, so that a numeric field
// only ever holds a number: what follows the accepted characters is gone
// and a "D" exponent is applied ("155D" is 155, "5D3" 5000). Input without
// a digit leaves the field blank.
TextSlice TypedNumber(TextSlice typed) {
  // Cleaning errors pass straight through as error text.
  const TextSlice cleaned = cleanNumericInput(typed);
  if (cleaned.is_error()) return cleaned;
  // Input without a digit is stored blank, not as 0.
  if (FindAnyChar(cleaned, T("0123456789"), true) == NotFound) return T("");
  int64_t value;
  if (const Code code = textToNumber(cleaned, &value)) return ErrorText(code);
  // The number is written back at the current precision.
  return numberToText(value, precision());
}

// The typed text in the stored form of field f.
TextSlice StoredForm(const ScreenField& f, TextSlice typed) {
  // Only yes-words become "1"; other logical input is kept as typed.
  if (f.type == 'L' && IsYesWord(TrimText(typed, 3))) return T("1");
  if (isNumericType(f.type)) return TypedNumber(typed);
  // Date and F fields are read as dates only when a separator was typed; without one the text is
  // stored as typed.
  if ((f.type == 'D' || f.type == 'F') && FindAnyChar(typed, T("-./"), true) != NotFound) {
    return readDate(typed);
  }
  return typed;
}

// Focus arriving on field n's control.
Code FocusArrived(uint16_t n) {
  const FieldSite site = SiteOf(FieldWindow());
  // Only flags equal to 128 skip focus handling; Dispatch tests bit 128 instead.
  if (site.window == nullptr || site.window->flags == kNoActionHandler) return 0;
  const uint16_t current = site.window->current_field;
  if (current != 0 && current != n) {
    // Leaving a field whose alarm fails issues the alarm and sends the focus back to that field,
    // with the field window scope set to this window again before GoToField.
    if (const Code code = CheckAlarm(current)) {
      IssueAlarm(code);
      FieldWindowScope scope(site.index);
      GoToField(current);
      return code;
    }
  }
  const ScreenField f = FieldAt(site, n);
  // A field with a status, or one that is not editable, takes the focus without being entered.
  if (f.status != 0 || !(f.flags & fieldflag::kEditable)) return 0;
  if (const Code code = GoToField(n)) return code;
  // The handler learns of the entry through command 38, sent as a command of its own.
  ScreenCommand(site.index, fieldcommand::kEntered, 0);
  return 0;
}

// The handler chain, or the default field commands.
Code Dispatch(uint16_t index, uint16_t command) {
  ScreenWindow* w = ScreenWindowAt(index);
  if (w->handler == nullptr || (w->flags & kNoActionHandler)) return DefaultFieldCommand(command);
  const WindowHandle window = w->window;
  const bool menu = w->kind == kMenuWindowKind;
  Code result = 0;
  // The round limit stops a post-handler that keeps giving new commands.
  for (int round = 0; round < kMostChained; round++) {
    FieldWindowScope scope(index);
    const uint8_t mode_before = w->mode;
    // Records never move; a handler that closes its window finds the
    // record emptied, not gone.
    const Code raw = w->handler(*w, command);
    // Below 122, bit 2 is dropped (raw 10 gives 8); codes from 122 up are kept whole.
    result = raw < kFirstWarning ? static_cast<Code>(raw & ~2) : raw;
    // The chain stops when the window was replaced or closed, when there is no post-handler, or
    // when the handler gave anything but 0 or 2.
    if (w->window != window || w->post_handler == nullptr || (raw != 0 && raw != 2)) break;
    FieldWindowScope again(index);
    const int32_t next = w->post_handler(*w, mode_before, command);
    // The post-handler's command runs only after a result of 0.
    if (result != 0 || next == -1 || w->window != window) break;
    command = static_cast<uint16_t>(next);
  }
  // Codes from 122 up are warnings and errors, not bits: 126 (a failed
  // alarm) must not close the window.
  if (menu || result >= kFirstWarning) return result;
  // Result 12 closes the window and, once bits 4, 8 and 16 are cleared, answers 0.
  if ((result & 8) && w->window == window) CloseScreenWindow(window);
  return static_cast<Code>(result & ~(4 | 8 | 16));
}

// The first editable field after the line area, in edit order; 0 for none.
uint16_t FirstAfterLines(const ScreenDef& screen) {
  uint16_t found = 0;
  // Fields are numbered from 1; only those after last_line are scanned, and the lowest edit order
  // wins.
  for (uint16_t n = static_cast<uint16_t>(screen.last_line + 1); n <= screen.fields.size(); n++) {
    const ScreenField& f = screen.fields[n - 1];
    if (!(f.flags & fieldflag::kEditable) || f.edit_order == kHiddenOrder) continue;
    if (found == 0 || f.edit_order < screen.fields[found - 1].edit_order) found = n;
  }
  return found;
}

uint16_t IndexOfWindow(const ScreenWindow* w) {
  for (uint16_t i = 0; i < kMaxWindows; i++) {
    if (ScreenWindowAt(i) == w) return i;
  }
  return kNoWindow;
}

}  // namespace

Code ScreenCommand(uint16_t index, uint16_t command, int32_t from) {
  if (ScreenWindowAt(index) == nullptr) return err::ScreenStructError;
  FieldWindowScope scope(index);
  // Only the low byte is tested here; the full command, parameter byte included, goes on to
  // Dispatch.
  const auto number = static_cast<uint8_t>(command & 0xFF);
  const bool field = IsFieldControl(from);
  Code code = 0;
  if (field && number == fieldcommand::kFocus) {
    code = FocusArrived(static_cast<uint16_t>(from - kFieldIdBase));
  } else if (field && number == fieldcommand::kFocusLost) {
    // After a navigation key the text is not stored here, because the command that key produces
    // stores it first.
    if (!IsNavigationKey(SysIntGet(sysvar::LastKey))) code = StoreTypedText(from);
  } else {
    if (field && IsNavigationKey(SysIntGet(sysvar::LastKey))) code = StoreTypedText(from);
    if (code == 0 && MayWriteRecord(number)) {
      FieldWindowScope again(index);
      code = AlarmBeforeWrite();
    }
    // Storing or the alarm may have closed the window, so it is looked up again before dispatch.
    if (code == 0 && ScreenWindowAt(index) != nullptr) {
      FieldWindowScope again(index);
      code = Dispatch(index, command);
    }
  }
  // 163 is a command nobody takes: the window ignores it.
  if (code >= err::FirstError && code != err::BadInputData) ShowError(code);
  return code;
}

Code RunFieldCommand(platform::WindowId control, uint16_t command) {
  // A control's screen window is its parent; a parent that is no screen window gives kNoWindow.
  const uint16_t index = IndexOfWindow(ScreenWindowOf(platform::Parent(control)));
  if (index == kNoWindow) return err::ScreenStructError;
  return ScreenCommand(index, command, platform::ControlId(control));
}

Code DefaultFieldCommand(uint16_t command) {
  const FieldSite site = SiteOf(FieldWindow());
  if (site.window == nullptr) return err::ScreenStructError;
  ScreenWindow& w = *site.window;
  const uint16_t current = w.current_field;
  switch (command & 0xFF) {
    case fieldcommand::kNext:
    case fieldcommand::kDown: {
      w.lookup_field = 0;
      const int32_t next = NextField(current, 1);
      if (next > 0) return GoToField(static_cast<uint16_t>(next));
      // Past the last field a failing alarm is issued; otherwise 64 tells the caller the fields
      // are done.
      if (const Code code = CheckAlarm(current)) return IssueAlarm(code);
      return kEndOfFields;
    }
    case fieldcommand::kPrevious:
    case fieldcommand::kUp: {
      const int32_t previous = NextField(current, -1);
      return previous > 0 ? GoToField(static_cast<uint16_t>(previous)) : 0;
    }
    case fieldcommand::kRestore: {
      // With no current field there is nothing to restore.
      if (current == 0) return 0;
      AreaMark mark;
      const TextSlice saved = FieldValue(valueflag::kSaved, current);
      return StoreFieldValue(valueflag::kTyped, current, saved);
    }
    case fieldcommand::kEnd: {
      // Only line mode (4) on a screen with a line area jumps past the lines.
      const uint16_t after = site.screen != nullptr && w.mode == kLineMode && site.screen->last_line
                                 ? FirstAfterLines(*site.screen)
                                 : 0;
      return after != 0 ? GoToField(after) : kEndOfFields;
    }
    case fieldcommand::kClose:
      CloseScreenWindow(site.handle);
      return 0;
    case fieldcommand::kShowAlarm:
      ShowError(err::BadUserData);
      return 0;
    case fieldcommand::kFocus:
      return ApplyReturnAssignment(current);
    case fieldcommand::kFirstFocus: {
      const int32_t first = NextField(0, 1);
      return first > 0 ? GoToField(static_cast<uint16_t>(first)) : 0;
    }
    default:
      // 163 is the answer to a command no default takes; ScreenCommand does not show it.
      return err::BadInputData;
  }
}

Code StoreTypedText(int32_t id) {
  // After Esc, typed text is never stored.
  if (!IsFieldControl(id) || SysIntGet(sysvar::LastKey) == kEscClass) return 0;
  const FieldSite site = SiteOf(FieldWindow());
  const auto n = static_cast<uint16_t>(id - kFieldIdBase);
  const ScreenField f = FieldAt(site, n);
  if (f.status != 0) return f.status;
  AreaMark mark;
  const TextSlice typed = FieldControlText(site.handle, id, f.edit_length);
  if (typed.is_error()) {
    const Code code = SliceStatus(typed);
    // Read errors below FirstError are dropped as 0.
    return code < err::FirstError ? 0 : code;
  }
  const TextSlice stored = StoredForm(f, typed);
  if (stored.is_error()) return SliceStatus(stored);
  return StoreFieldValue(valueflag::kTyped, n, stored);
}

Code AlarmBeforeWrite() {
  const Code code = CheckAlarm(CurrentField());
  return code != 0 ? IssueAlarm(code) : 0;
}

Code ApplyReturnAssignment(uint16_t current) {
  const FieldSite site = SiteOf(FieldWindow());
  // The assignment is taken and cleared before evaluation, so a failing expression is not tried
  // again.
  if (site.window == nullptr || site.window->pending_assignment.empty()) return 0;
  const std::string assignment = std::move(site.window->pending_assignment);
  site.window->pending_assignment.clear();
  AreaMark mark;
  // The text is copied into the string area so that its slices live under the mark.
  const TextSlice text = CopyText(TextOf(assignment));
  const uint16_t colon = FindChar(text, ':', false);
  const TextSlice expression = colon == NotFound ? text : SubText(text, 0, colon);
  // Without a colon there are no names, and no further fields are recomputed.
  const TextSlice names = colon == NotFound ? T("") : SubText(text, colon + 1, text.len);
  const TextSlice value = evaluateText(expression);
  if (value.is_error()) return SliceStatus(value);
  FieldWindowScope scope(site.index);
  if (current != 0) {
    if (const Code code = StoreFieldValue(valueflag::kTyped, current, value)) return code;
  }
  FieldWindowScope again(site.index);
  // Storing the value may have closed the window; then nothing is refreshed.
  if (!StillOpen(site)) return 0;
  return RefreshFields(valueflag::kTypedNoRead, FieldsNamedIn(*site.screen, names, ';'));
}

}  // namespace rt
