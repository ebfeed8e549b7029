// Finding records in a maintenance window: by the key typed into the key
// fields, by switching to the next index, and by a search dialog over the
// main file's fields. They work on the field window and its main file.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Environment slot of the condition of the last record search.
inline constexpr uint16_t kSearchConditionGroup = 9;
inline constexpr uint16_t kSearchConditionSlot = 11;

// Reads the record whose key `index` begins with `key` (else the nearest
// one after it) inside the key range; the status goes to _IER. Found: the
// fields are loaded as after a move (230, nothing written back), 0.
// Otherwise message 0023's item for the status is shown, the key fields are
// cleared and the status is the result. A blank key switches to the next
// index instead and gives 2.
Code FindByKey(TextSlice key, uint16_t index);

// The window's index number goes to the next key of the file (past the last
// back to 1), which becomes the file's current key. Gives the first key
// field of the new index on the screen, 0 for none.
uint16_t NextIndex(uint16_t window, uint16_t file);

// The search dialog (message 0096 "Fields Selection"), one field per field
// of the main file (its first 80): the first record from the start of the
// current index that satisfies the condition built from the filled fields
// (a text field compared without the blanks that pad it) is read and
// loaded (230). 0 when found; 122 when the dialog was
// cancelled or nothing was filled; the search's status (shown as message
// 0023's item) or error otherwise.
Code SearchRecord(uint16_t window);

}  // namespace rt
