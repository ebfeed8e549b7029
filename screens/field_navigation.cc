/*
 * Moves among the field window's fields in edit order, and checks a field's ALARM$ condition when
 * the current field is left going forward. NextField collects the editable, visible fields and
 * orders them with Before. SetCurrentField checks the alarm of the field being left and only then
 * stores the new current field. GoToField wraps SetCurrentField and moves the keyboard focus.
 * IssueAlarm sends the window's show-alarm command. Every function resolves the window named by
 * FieldWindow once, through SiteOf.
 */
#include "screens/field_navigation.h"

#include <algorithm>
#include <vector>

#include "expr/evaluate.h"
#include "foundation/error_latch.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "platform/controls.h"
#include "platform/windows.h"
#include "screens/bracket_expansion.h"
#include "screens/field_commands.h"
#include "screens/field_control_text.h"
#include "screens/field_values.h"
#include "screens/field_window.h"

namespace rt {

namespace {

// The screen command number that IssueAlarm sends to show the alarm.
constexpr uint8_t kShowAlarm = 30;

// The quoted message in front of an alarm condition: «'text';condition».
TextSlice AlarmMessage(TextSlice item) {
  // Only an item that opens with a quote carries a message. For 'Too big';_N#<10 the closing quote
  // is at 8, and the trimmed rest ";_N#<10" starts with ";".
  if (item.len < 2 || (item.ptr[0] != '\'' && item.ptr[0] != '"')) return T("");
  const uint16_t close = FindCharFrom(item, 1, item.ptr[0], true);
  if (close == NotFound) return T("");
  const TextSlice rest = TrimText(SubText(item, close + 1, item.len), 1);
  if (rest.len < 2 || rest.ptr[0] != ';') return T("");
  // Only the quoted operand, close + 1 characters, is evaluated. A failed evaluation gives an
  // empty message, and a failed expansion keeps the unexpanded message.
  const TextSlice message = evaluateText(SubText(item, 0, static_cast<uint16_t>(close + 1)));
  if (message.is_error()) return T("");
  const TextSlice expanded = ExpandBrackets(message, 0, T(""));
  return expanded.is_error() ? message : expanded;
}

// Edit order, then field number: the order keys move by.
bool Before(const ScreenDef& screen, uint16_t a, uint16_t b) {
  const uint16_t oa = screen.fields[a - 1].edit_order;
  const uint16_t ob = screen.fields[b - 1].edit_order;
  // Equal edit orders fall back to field number, so the order is total and sorting is
  // deterministic.
  return oa != ob ? oa < ob : a < b;
}

platform::WindowId ControlOf(const FieldSite& site, uint16_t n) {
  return n == 0 ? 0 : platform::Control(site.handle, FieldControlId(n));
}

// The focus to the control, its whole text selected.
void FocusAndSelect(platform::WindowId control) {
  // Control 0, meaning no field or no such control, does nothing.
  if (control == 0) return;
  // SetFocus is only called when another window holds the focus.
  if (platform::FocusedWindow() != control) platform::SetFocus(control);
  if (platform::ClassName(control) == platform::kEditClass) {
    const auto length = static_cast<uint32_t>(platform::WindowText(control).size());
    platform::EditSetSelection(control, 0, length);
  }
}

}  // namespace

Code CheckAlarm(uint16_t n) {
  if (n == 0) return 0;
  const FieldSite site = SiteOf(FieldWindow());
  const ScreenField f = FieldAt(site, n);
  if (f.status != 0) return f.status;
  if (f.alarm.len == 0) return 0;
  AreaMark mark;
  const TextSlice item = CopyText(PartText(*site.screen, f.alarm));
  FieldWindowScope scope(site.index);
  // 1 means the condition holds and 0 that it fails. Any other value is an error code, reported
  // with its name as the error text.
  const Code holds = evaluateCondition(item);
  if (holds == 1) return 0;
  if (holds != 0) return SetErrorText(holds, ErrorName(holds), false);
  // A second scope sets the field window again for the message's evaluation and bracket expansion.
  FieldWindowScope again(site.index);
  return SetErrorText(err::BadUserData, AlarmMessage(item), false);
}

int32_t NextField(uint16_t current, int32_t direction) {
  const FieldSite site = SiteOf(FieldWindow());
  if (site.screen == nullptr) return -1;
  const ScreenDef& screen = *site.screen;
  // Inside holds only when the screen has a line area (first_line not 0) and current lies from
  // first_line to last_line.
  const bool inside =
      screen.first_line != 0 && current >= screen.first_line && current <= screen.last_line;
  std::vector<uint16_t> candidates;
  for (uint16_t n = 1; n <= screen.fields.size(); n++) {
    const ScreenField& f = screen.fields[n - 1];
    if (!(f.flags & fieldflag::kEditable) || f.edit_order == kHiddenOrder) continue;
    if (inside && (f.edit_order < screen.first_line || f.edit_order > screen.last_line)) continue;
    candidates.push_back(n);
  }
  std::sort(candidates.begin(), candidates.end(),
            [&](uint16_t a, uint16_t b) { return Before(screen, a, b); });
  // With no candidates, or no current field going backward, there is no field to move to.
  if (candidates.empty()) return -1;
  if (current == 0) return direction > 0 ? candidates.front() : -1;
  const auto at = std::find(candidates.begin(), candidates.end(), current);
  if (at == candidates.end()) return -1;
  const int32_t count = static_cast<int32_t>(candidates.size());
  // For example, with candidates 4, 7, 9 and current 9 going forward, next is 3. Inside the line
  // area this wraps to 4 and sets kLineLeft; outside it the result is -1.
  int32_t next = static_cast<int32_t>(at - candidates.begin()) + (direction < 0 ? -1 : 1);
  if (next >= 0 && next < count) return candidates[next];
  if (!inside) return -1;
  SysIntSetBits(sysvar::ScrStat, kLineLeft, true);
  return candidates[next < 0 ? count - 1 : 0];
}

Code SetCurrentField(uint16_t n) {
  const FieldSite site = SiteOf(FieldWindow());
  if (site.screen == nullptr) return err::ScreenStructError;
  const uint16_t current = site.window->current_field;
  // _CUREDFLD takes n before the alarm check, so it changes even when the move is refused.
  SysIntSet(sysvar::CurEdFld, static_cast<int16_t>(n));
  // Both numbers must lie within the field count before Before indexes fields with them. Moving
  // backward, or to the same field, skips the alarm.
  const bool forward = current != 0 && current != n && n >= 1 && n <= site.screen->fields.size() &&
                       current <= site.screen->fields.size() && Before(*site.screen, current, n);
  if (forward) {
    if (const Code code = CheckAlarm(current)) return IssueAlarm(code);
  }
  // StillOpen guards the write in case the window changed while the alarm was checked.
  if (StillOpen(site)) site.window->current_field = n;
  return 0;
}

Code GoToField(uint16_t n) {
  const FieldSite site = SiteOf(FieldWindow());
  if (site.screen == nullptr) return err::ScreenStructError;
  // A number above kMaxScreenFields falls back to the current field, or to field 1 when there is
  // none.
  if (n > kMaxScreenFields) n = site.window->current_field != 0 ? site.window->current_field : 1;
  if (n != site.window->current_field) {
    if (const Code code = SetCurrentField(n)) {
      FieldWindowScope scope(site.index);
      // After a refusal the focus returns to the field that stays current, read again under the
      // scope.
      FocusAndSelect(ControlOf(site, CurrentField()));
      return code;
    }
  }
  FocusAndSelect(ControlOf(site, n));
  return 0;
}

Code IssueAlarm(Code code) {
  const FieldSite site = SiteOf(FieldWindow());
  // Without a screen window no command runs, but the code is still returned.
  if (site.window != nullptr) ScreenCommand(site.index, kShowAlarm, 0);
  return code;
}

uint16_t CurrentField() {
  const ScreenWindow* w = ScreenWindowAt(FieldWindow());
  return w != nullptr ? w->current_field : 0;
}

}  // namespace rt
