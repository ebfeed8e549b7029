#include "screens/field_controls.h"

#include <string>

#include "format/field_format.h"
#include "foundation/env_slots.h"
#include "foundation/limits.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "platform/controls.h"
#include "platform/windows.h"
#include "screens/field_commands.h"
#include "screens/key_maps.h"
#include "screens/screen_windows.h"

namespace rt {

namespace {

constexpr uint16_t kStandardControls = 512;  // _COMPAT: fields keep the standard behaviour
constexpr unsigned char kSequenceStart = 29;
constexpr size_t kSequenceMax = 255;  // a scanner's code is far shorter

// The prefixed input sequence in progress: one keyboard, one at a time.
struct Sequence {
  bool active = false;
  std::string text;
};
Sequence g_sequence;

// A key of the control's class table: its class to _LASTKEY and its command
// run. False for a class-4 key, which the control takes.
bool TakeKey(platform::WindowId control, uintptr_t key, intptr_t modifiers) {
  const uint8_t key_class = KeyClass(static_cast<uint32_t>(key), modifiers);
  if (key_class == keyclass::kPassed) return false;
  SysIntSet(sysvar::LastKey, key_class);
  const uint16_t command = KeyMapCommand(SysIntGet(sysvar::KeyMap), key_class);
  if (command != 0) RunFieldCommand(control, command);
  return true;
}

// A typed character while a sequence may start or run; true when it is
// taken here.
bool TakeSequenceChar(platform::WindowId control, unsigned char c) {
  if (!g_sequence.active) {
    if (c != kSequenceStart) return false;
    g_sequence = Sequence{true, {}};
    return true;
  }
  if (c >= 32) {
    if (g_sequence.text.size() < kSequenceMax) g_sequence.text.push_back(static_cast<char>(c));
    return false;
  }
  const std::string text = std::move(g_sequence.text);
  g_sequence = Sequence{};
  EnvPush(kGroupResults, TextOf(text));
  RunFieldCommand(control, command::kScanned);
  return true;
}

intptr_t EditFieldProcedure(platform::WindowId control, uint32_t message, uintptr_t wparam,
                            intptr_t lparam) {
  switch (message) {
    case platform::msg::kSetFocus:
      RevealControl(control);
      if (RunFieldCommand(control, fieldcommand::kFocus) == err::BadUserData) return 0;
      break;
    case platform::msg::kKillFocus:
      g_sequence = Sequence{};
      RunFieldCommand(control, fieldcommand::kFocusLost);
      break;
    case platform::msg::kKeyDown:
      if (!g_sequence.active && TakeKey(control, wparam, lparam)) return 0;
      break;
    case platform::msg::kChar:
      if (TakeSequenceChar(control, static_cast<unsigned char>(wparam))) return 0;
      // A typed character is a key of class 4: leaving the field by the
      // mouse then stores what was typed.
      SysIntSet(sysvar::LastKey, keyclass::kPassed);
      break;
    case kPerformMessage:
      RunFieldCommand(control, command::kPerform);
      return 0;
    default:
      break;
  }
  return platform::EditProcedure(control, message, wparam, lparam);
}

// On: cleared and emptied; off: set, showing a logical "1".
void Toggle(platform::WindowId box) {
  const bool on = platform::ButtonCheck(box) != 0;
  platform::ButtonSetCheck(box, on ? 0 : 1);
  AreaMark mark;
  const TextSlice yes = formatForField('L', T("1"), 1);
  platform::SetWindowText(box, on || yes.is_error() ? std::string_view() : View(TrimText(yes, 3)));
}

intptr_t CheckBoxProcedure(platform::WindowId box, uint32_t message, uintptr_t wparam,
                           intptr_t lparam) {
  namespace k = platform::key;
  switch (message) {
    case platform::msg::kSetFocus:
      RevealControl(box);
      RunFieldCommand(box, fieldcommand::kFocus);
      return 0;
    case platform::msg::kKillFocus:
      RunFieldCommand(box, fieldcommand::kFocusLost);
      return 0;
    case platform::msg::kClick:
      if (!platform::IsEnabled(box)) return 0;
      platform::SetFocus(box);
      if (platform::IsWindow(box)) Toggle(box);
      return 0;
    case platform::msg::kKeyDown:
      if (wparam == k::kSpace) {
        Toggle(box);
        return 0;
      }
      if (wparam == k::kEnter || wparam == k::kTab || wparam == k::kEsc) {
        TakeKey(box, wparam, lparam);
        return 0;
      }
      break;
    case kPerformMessage:
      RunFieldCommand(box, command::kPerform);
      return 0;
    default:
      break;
  }
  return platform::ButtonProcedure(box, message, wparam, lparam);
}

}  // namespace

void AddFieldBehaviour(platform::WindowId control) {
  if (SysIntTest(sysvar::Compat, kStandardControls)) return;
  if (platform::IsCheckBox(control)) {
    platform::SetProcedure(control, &CheckBoxProcedure);
  } else if (platform::ClassName(control) == platform::kEditClass) {
    platform::SetProcedure(control, &EditFieldProcedure);
  }
}

}  // namespace rt
