// Keys and control notifications as window commands.
//
// A key pressed on a field control is reduced to a key class (kept in
// _LASTKEY); the screen's key map (_KEYMAP, 0 or 1) turns the class into a
// command: the low byte the command number, the high byte its parameter.
// Command 25 with parameter k is action button k of kActionWords. A click or
// a menu choice becomes a command by its control identifier's range.
#pragma once

#include <cstdint>

namespace rt {

namespace keyclass {
inline constexpr uint8_t kEnter = 0;
inline constexpr uint8_t kEsc = 3;
inline constexpr uint8_t kPassed = 4;  // no command: the key goes to the control
inline constexpr uint8_t kShiftTab = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kUp = 22;
inline constexpr uint8_t kPgUp = 23;
inline constexpr uint8_t kDown = 28;
inline constexpr uint8_t kPgDn = 29;
inline constexpr uint8_t kCount = 33;
}  // namespace keyclass

// The class of a key with its modifiers (platform::mod bits). Shift+Tab and
// Ctrl+End count only with that one modifier held: Shift+Ctrl+Tab is Tab.
uint8_t KeyClass(uint32_t key, intptr_t modifiers);

// The command key map `map` gives a key class; 0 for none, and for a map
// other than 0 and 1.
uint16_t KeyMapCommand(int32_t map, uint8_t key_class);

// The command a click on control `id` gives, 0 for none: 1500-1699 → 16,
// 1700-1949 → 15, 3000-3020 → 25, 3100 → 25/100, 3101 → 25/101,
// 3600-3649 → 43, 3650 and up → 44, each with the offset in its range as
// parameter.
uint16_t NotificationCommand(int32_t id);

}  // namespace rt
