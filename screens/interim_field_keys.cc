/*
 * Hooks an edit control's window procedure so that focus changes and navigation keys reach the
 * field commands before the edit control handles them. AddInterimFieldKeys installs FieldKeys only
 * on controls of the edit class. FieldKeys sets _LASTKEY, runs a field command, and passes every
 * message except a handled Tab or Enter on to platform::EditProcedure.
 */
#include "screens/interim_field_keys.h"

#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "platform/controls.h"
#include "platform/windows.h"
#include "screens/field_commands.h"

namespace rt {

namespace {

// Key classes written to _LASTKEY. They are the same numbers as keyclass::kEnter, kPassed,
// kShiftTab and kTab in key_maps.h.
constexpr int16_t kEnterClass = 0;
constexpr int16_t kPassedClass = 4;
constexpr int16_t kShiftTabClass = 8;
constexpr int16_t kTabClass = 9;

intptr_t FieldKeys(platform::WindowId control, uint32_t message, uintptr_t wparam,
                   intptr_t lparam) {
  namespace k = platform::key;
  switch (message) {
    case platform::msg::kSetFocus:
      // When the focus command reports bad user data, the message is consumed and the edit
      // control's own focus handling does not run.
      if (RunFieldCommand(control, fieldcommand::kFocus) == err::BadUserData) return 0;
      break;
    case platform::msg::kKillFocus:
      RunFieldCommand(control, fieldcommand::kFocusLost);
      break;
    case platform::msg::kKeyDown:
      if (wparam == k::kTab || wparam == k::kEnter) {
        // Only Tab with Shift counts as going back; Shift+Enter still moves to the next field.
        const bool back = wparam == k::kTab && (lparam & platform::mod::kShift);
        SysIntSet(sysvar::LastKey, back                ? kShiftTabClass
                                   : wparam == k::kTab ? kTabClass
                                                       : kEnterClass);
        RunFieldCommand(control, back ? fieldcommand::kPrevious : fieldcommand::kNext);
        // Returning 0 keeps Tab and Enter from reaching the edit control, so they never insert or
        // beep there.
        return 0;
      }
      SysIntSet(sysvar::LastKey, kPassedClass);
      break;
    case platform::msg::kChar:
      SysIntSet(sysvar::LastKey, kPassedClass);
      break;
    default:
      break;
  }
  return platform::EditProcedure(control, message, wparam, lparam);
}

}  // namespace

void AddInterimFieldKeys(platform::WindowId control) {
  if (platform::ClassName(control) == platform::kEditClass) {
    platform::SetProcedure(control, &FieldKeys);
  }
}

}  // namespace rt
