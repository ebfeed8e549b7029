// The modes of a maintenance window: the zone of the current field (header,
// document type, index search, editing, lines, summary, past the end), the
// new-record bit on top, the fields each mode lets the operator reach, and
// the status line that names the mode.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "screens/screen_def.h"

namespace rt {

namespace mantmode {
inline constexpr uint8_t kHeader = 0;
inline constexpr uint8_t kDocumentType = 1;
inline constexpr uint8_t kIndexSearch = 2;
inline constexpr uint8_t kEditing = 3;
inline constexpr uint8_t kLines = 4;
inline constexpr uint8_t kSummary = 5;
inline constexpr uint8_t kSaved = 6;  // moved past the last field
inline constexpr uint8_t kNew = 8;    // a new record is being entered
inline constexpr uint8_t kCompute = 255;
}  // namespace mantmode

// Item mode + 1 of message 0027; every mode of 8 or more is item 9. A view
// or one new string-area entry.
TextSlice ModeName(uint8_t mode);

// The zone of field n (0: no field, past the end) on a window working by
// key `index`.
uint8_t FieldZone(const ScreenDef& screen, uint16_t n, uint16_t index);

// Applies a mode to the field window: `mode`, or with kCompute the zone of
// the current field plus the window's new-record bit (zones 0 and 1 stay
// Editing while editing; entering the key fields keeps the values before the
// begin field as saved values). Mode 8 goes to the first editable field;
// a current field the mode does not allow gives way to the first one it
// allows. Gives the mode stored.
uint8_t ApplyMode(uint8_t mode);

// The default field command with mode tracking: past the last field the
// mode becomes 6 (with the new-record bit) and the answer 0; while editing,
// a move that lands on the key fields goes on in the same direction, and
// when it cannot leave them the current field goes back to where it was.
// Any other answer as DefaultFieldCommand gives it; after 0 the mode is
// applied again.
Code TrackedFieldCommand(uint16_t command);

// Shows the window's state: with a mode other than kCompute the mode is
// stored first; the status button shows "[ n ]" with the index number (no
// line area), the status line 1481 the mode's name followed by " [text]"
// and " [STATMSG$]" when not empty (bracket-expanded; a four-character
// text naming a message is that message; an expansion error shows
// nothing); with window flag 4 the editable fields are enabled as the mode
// allows; the focus goes to the current field, its text selected. 177 for
// no such window.
Code UpdateMaintenanceStatus(uint8_t mode, TextSlice text, uint16_t window);

}  // namespace rt
