/*
 * Maps keys and control notifications to window commands, each a 16-bit value with the command
 * number in the low byte and its parameter in the high byte. KeyClass reduces a key and its
 * modifiers to a class, and KeyMapCommand looks that class up in one of two constant tables built
 * by MakeMap. NotificationCommand turns a control identifier into a command, first by two fixed
 * identifiers and then by ordered ranges.
 */
#include "screens/key_maps.h"

#include <array>

#include "platform/window_types.h"
#include "screens/action_buttons.h"
#include "screens/field_commands.h"
#include "screens/screen_windows.h"

namespace rt {

namespace {

// An action-button command has fieldcommand::kAction in the low byte and the action position in
// the high byte; for example, PRV (3) gives kAction | 0x300.
constexpr uint16_t Button(uint16_t action) {
  return static_cast<uint16_t>(fieldcommand::kAction | action << 8);
}

// Action positions in kActionWords.
enum : uint16_t {
  PRV = 3,
  NXT = 5,
  FND = 7,
  INS = 9,
  DEL = 10,
  NLS = 12,
  BLS = 13,
  IMP = 14,
  MDE = 15,
  DDE = 16,
  PRN = 17
};

using KeyMap = std::array<uint16_t, keyclass::kCount>;

// The two maps differ only in classes 13, 14 and 21, which are F3, F4 and F11 by KeyClass. Every
// class not set here stays 0, meaning no command; this includes class 6 and kPassed.
constexpr KeyMap MakeMap(uint16_t f3, uint16_t f4, uint16_t f11) {
  KeyMap m{};
  m[keyclass::kEnter] = fieldcommand::kNext;
  m[keyclass::kEsc] = command::kCancel;
  m[keyclass::kShiftTab] = fieldcommand::kPrevious;
  m[keyclass::kTab] = fieldcommand::kNext;
  m[11] = command::kHelp;
  m[12] = fieldcommand::kRestore;
  m[13] = f3;
  m[14] = f4;
  m[15] = Button(PRN);
  m[16] = Button(FND);
  m[17] = Button(IMP);
  m[18] = Button(DEL);
  m[19] = Button(INS);
  m[20] = Button(DDE);
  m[21] = f11;
  m[keyclass::kUp] = fieldcommand::kUp;
  m[keyclass::kPgUp] = Button(PRV);
  m[keyclass::kDown] = fieldcommand::kDown;
  m[keyclass::kPgDn] = Button(NXT);
  m[32] = fieldcommand::kEnd;
  return m;
}

// Map 0 gives F3, F4 and F11 the BLS, NLS and DDE buttons. Map 1 gives both F3 and F11 the MDE
// button and leaves F4 with no command.
constexpr std::array<KeyMap, 2> kKeyMaps{MakeMap(Button(BLS), Button(NLS), Button(DDE)),
                                         MakeMap(Button(MDE), 0, Button(MDE))};

constexpr uint32_t kKey239 = 239;

struct Range {
  int32_t first;
  int32_t last;
  uint8_t command;
};
// The ranges are checked in order and the first match wins. The parameter is the offset from
// first, cut to its low byte: 3650 gives kOther with 0, and 3906 gives 0 again.
constexpr Range kRanges[] = {{1500, 1699, command::kMenuEntry},
                             {1700, 1949, command::kPanel},
                             {3000, 3020, fieldcommand::kAction},
                             {3600, 3649, command::kList},
                             {3650, 0x7FFFFFFF, command::kOther}};

uint16_t WithParameter(uint8_t number, int32_t parameter) {
  return static_cast<uint16_t>(number | (parameter & 0xFF) << 8);
}

}  // namespace

uint8_t KeyClass(uint32_t key, intptr_t modifiers) {
  namespace k = platform::key;
  const bool shift_only = modifiers == platform::mod::kShift;
  const bool ctrl_only = modifiers == platform::mod::kCtrl;
  // F1 to F11 become classes 11 to 21. F12 falls to the switch, which has no case for it, so it
  // becomes kPassed.
  if (key >= k::kF1 && key < k::kF12) return static_cast<uint8_t>(11 + key - k::kF1);
  switch (key) {
    case k::kEnter:
      return keyclass::kEnter;
    case k::kEsc:
      return keyclass::kEsc;
    case kKey239:
      return 6;
    case k::kTab:
      return shift_only ? keyclass::kShiftTab : keyclass::kTab;
    case k::kUp:
      return keyclass::kUp;
    case k::kPgUp:
      return keyclass::kPgUp;
    case k::kDown:
      return keyclass::kDown;
    case k::kPgDn:
      return keyclass::kPgDn;
    case k::kEnd:
      // Ctrl+End becomes class 32, which both maps turn into fieldcommand::kEnd.
      return ctrl_only ? 32 : keyclass::kPassed;
    default:
      return keyclass::kPassed;
  }
}

uint16_t KeyMapCommand(int32_t map, uint8_t key_class) {
  // A map or class out of range gives 0, the same as an unmapped class.
  if (map < 0 || map >= static_cast<int32_t>(kKeyMaps.size()) || key_class >= keyclass::kCount) {
    return 0;
  }
  return kKeyMaps[static_cast<size_t>(map)][key_class];
}

uint16_t NotificationCommand(int32_t id) {
  // The OK and status buttons are tested before the ranges, each with its own fixed parameter.
  if (id == kOkButtonId) return WithParameter(fieldcommand::kAction, kOkParameter);
  if (id == kStatusButtonId) return WithParameter(fieldcommand::kAction, kStatusParameter);
  for (const Range& r : kRanges) {
    if (id >= r.first && id <= r.last) return WithParameter(r.command, id - r.first);
  }
  return 0;
}

}  // namespace rt
