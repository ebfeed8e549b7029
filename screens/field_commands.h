// What a command does when it reaches a screen window: the
// command entry with the handler chaining, the default field commands, the
// typed text stored when a field is left, focus arriving on a field, and the
// return assignment of a lookup window.
//
// Commands are 16 bits: the low byte the number, the high byte a parameter.
// The front end (key maps, control notifications, field controls) turns
// what the operator does into commands and hands them to RunFieldCommand
// (from a field's control) or RunWindowCommand (screen_windows.h).
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "platform/window_types.h"

namespace rt {

namespace fieldcommand {
inline constexpr uint8_t kNext = 1;         // Enter, Tab
inline constexpr uint8_t kPrevious = 2;     // Shift+Tab
inline constexpr uint8_t kRestore = 20;     // F2: the saved value again
inline constexpr uint8_t kEnd = 22;         // Ctrl+End
inline constexpr uint8_t kAction = 25;      // an action button
inline constexpr uint8_t kClose = 29;       // close the window
inline constexpr uint8_t kShowAlarm = 30;   // show 126 with the error text
inline constexpr uint8_t kDown = 31;        // Down
inline constexpr uint8_t kUp = 32;          // Up
inline constexpr uint8_t kEntered = 38;     // a field was entered
inline constexpr uint8_t kSave = 42;        // save the record
inline constexpr uint8_t kFocus = 91;       // the window or a field got the focus
inline constexpr uint8_t kFocusLost = 92;   // a field lost it
inline constexpr uint8_t kFirstFocus = 95;  // the window got the focus the first time
}  // namespace fieldcommand

// DefaultFieldCommand's answer when no field follows the last one.
inline constexpr Code kEndOfFields = 64;

// The command entry of screen window `index`; `from` is the identifier of
// the field control the command came from (2000-2999), or 0.
// - From a field: 91 is focus arriving on the field: unless the window's
//   flags are exactly 128, a current field other than this one has its
//   ALARM$ tested first, and a failure runs command 30 and sends the focus
//   back (126); otherwise an editable field is entered (GoToField) and the
//   handler gets 38. 92 is leaving it: the typed text is stored
//   (StoreTypedText) unless the last key (_LASTKEY) was a navigation key
//   (classes 0, 8, 9, 19, 22, 23, 28, 29, 32). After a navigation key any
//   other command stores the typed text first and runs only when that gave
//   0.
// - Commands that may write the record (22, 25, 42) first test the current
//   field's ALARM$ (AlarmBeforeWrite), so that no value that fails it is
//   ever saved.
// - Then the handler chain: the window's key handler answers; a result
//   below 122 loses bit 2; after 0 or 2 a post-handler gives the next
//   command, run while the result is 0 and it is not -1. A result below 122
//   with bit 8 closes the window (not a menu window), and bits 4, 8 and 16
//   are cleared; 122 and above (126 among them) are codes, not bits. A window without a handler, or
//   whose flags have bit 128, runs DefaultFieldCommand instead.
// An error of 128 or more is shown once, here, but for 163 (a command
// nobody takes), which the window ignores. 177 for no such window.
Code ScreenCommand(uint16_t index, uint16_t command, int32_t from);

// ScreenCommand for a command from a field control: the control's window,
// and its identifier as `from`. 177 when the control is in no screen window.
Code RunFieldCommand(platform::WindowId control, uint16_t command);

// The field commands of every screen window, on the field window:
// - 1, 31: the next field in edit order is entered (GoToField; the lookup
//   field mark is cleared first); past the last one the current field's
//   ALARM$ is tested, its failure showing it (126), else 64;
// - 2, 32: the previous field is entered; none: 0;
// - 20: the current field's saved value is stored again (flags 118);
// - 22: in mode 4 the first editable field after the line area is entered;
//   else (or with none) 64;
// - 29: the window is closed; 30: 126 is shown with the error text (the
//   alarm's message); 91: ApplyReturnAssignment; 95: the first editable
//   field is entered;
// - any other: 163.
// A refused move answers 126 after command 30 ran.
Code DefaultFieldCommand(uint16_t command);

// Only for identifiers 2000-2999, and not after Esc (_LASTKEY 3): reads the
// text typed into field (id - 1999)'s control, at most its edit length,
// turns it into the stored form (numeric input cleaned by the user's
// separators, a logical yes-word as "1", a date typed with separators read
// in the language's order) and stores it with flags 118. A read error
// below 128 is ignored (0).
Code StoreTypedText(int32_t id);

// Command 30 for the current field when its ALARM$ fails: 126 (or the
// evaluation's error), else 0. Called before a record of the window is
// written.
Code AlarmBeforeWrite();

// The window's pending return assignment (left by the lookup window it
// opened), removed in any case: its expression's value stored in
// field `current` (flags 118), then the fields named after its ":" (";"
// between names) recomputed (flags 116). 0 when none is pending.
Code ApplyReturnAssignment(uint16_t current);

}  // namespace rt
