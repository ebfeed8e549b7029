// Sorted lists: fixed-width records kept in key order, walked with a cursor.
//
// The store behind the expression function SORT$. A list holds records of
// itemWidth bytes (shorter items are padded with spaces) ordered by their
// first keyWidth bytes, byte for byte; equal keys keep the order in which
// they were added. The records of each list lie in one tag-12 block that
// starts with room for 256 records and doubles when full.
//
// A list is named by a 24-byte handle text that expressions carry around. The
// handle names an entry of the store's own table of live lists together with
// that entry's generation, so a handle that was freed, forged or cut short is
// refused with 163 (BADINPUTDATA) and never followed. The store's blocks take
// entries of the block table: lists are freed by freeSorted, or all at once
// by releaseSortedLists, which memory teardown calls before the leak check.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Lists alive at once (each also takes an entry of the block table).
inline constexpr uint16_t kMaxSortedLists = 64;
inline constexpr uint16_t kSortedHandleLength = 24;
// Records of a list at most: its count is 16-bit.
inline constexpr uint16_t kMaxSortedRecords = 65535;

namespace sortflag {
inline constexpr uint8_t kUnique = 1;           // a second item with the same key is refused
inline constexpr uint8_t kDescending = 2;       // greatest key first
inline constexpr uint8_t kNulSeparated = 0x40;  // sortList: items separated by NUL, not ","
inline constexpr uint8_t kTrimItems = 0x80;     // sortList: trailing spaces removed on output
}  // namespace sortflag

// A new empty list whose keyWidth is the smaller of the widths and whose
// itemWidth the larger; its handle, pushed on the string area. 168
// (DATAOUTBOUND) for a width of 0; 145 (OUTOFMEMORY) when the block or an
// entry of the store cannot be had.
TextSlice newSortedList(uint16_t width_a, uint16_t width_b, uint8_t flags);

// Inserts the item, padded to itemWidth, after the records whose key is not
// greater (descending: not smaller). 0 when added; 5 when the list is unique
// and the key is present (nothing added); 163 for an item longer than
// itemWidth or a handle that is not a live list; 145 when the list holds
// kMaxSortedRecords records or the block cannot grow (the list stays as it
// was). The cursor keeps its position.
Code addSorted(TextSlice handle, TextSlice item);

// Moves the cursor by a maintenance action word, case-insensitive and
// trimmed: TOP the first record, PRV (PREVIOUS) the previous, NXT (NEXT) the
// next, BOT (BOTTOM) the last; any other word, or none, leaves it. 0 when the
// cursor is then on a record; 2 when the list is empty or the move went past
// an end, the cursor then resting on the record at that end. 163 for a handle
// that is not a live list.
Code moveSorted(TextSlice handle, TextSlice move);

// A copy of the record under the cursor (itemWidth bytes) pushed on the
// string area; the empty text for an empty list. Error 163 for a handle that
// is not a live list.
TextSlice getSorted(TextSlice handle);

// Frees the list; its handle is refused from then on. 163 for a handle that
// is not a live list.
Code freeSorted(TextSlice handle);

// Frees every live list. Called at teardown, before the leak check.
void releaseSortedLists();

// The items of a comma list (NUL list with kNulSeparated) sorted by a list of
// the longest item's width with the flags, joined with the same separator and
// pushed on the string area. Items are padded to that width; with kTrimItems
// their trailing spaces are removed and items left empty vanish with their
// separator. A list of only empty items is given back as it is. The list's
// codes of 128 and above pass through, 146 (STRINGTOOLONG) when the result
// would pass 65535 bytes.
TextSlice sortList(TextSlice list, uint8_t flags);

// Installs the sorted-list store as the handler of SORT$.
void InstallSortedLists();

}  // namespace rt
