// Separated lists: keyword tables, option lists and list-valued settings.
//
// A list is a text and a separator character; its items are the stretches
// between separators, numbered from 1, and a keyword's code is its position.
// Separators are found quote-aware (one inside '...' or "..." does not split),
// plainly when the separator is NUL. An empty text has no items; any other
// text has one item more than it has separators, so a trailing separator ends
// with an empty item. Items compare byte for byte: callers that want case
// blindness upper-case the key first.
//
// Views point into the list and live as long as it. Produced lists are one new
// string-area entry each. Error values pass through. Nothing allocates from
// the heap.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Position of the first separator, or the text's length when there is none.
uint16_t ListSeparatorPos(TextSlice t, char sep);
// View of what follows the first item and its separator; the empty text at
// the end when there is no separator.
TextSlice ListRest(TextSlice t, char sep);
// View of item n; an empty text for n = 0 (at the start) and past the end.
TextSlice ListItem(TextSlice t, char sep, uint16_t n);
// Number of items; 0 for an empty text or an error value.
uint16_t ListCount(TextSlice t, char sep);
// Position of the first item equal to `item`, or 0. An empty item after a
// trailing separator is never matched; an empty list holds one empty item.
uint16_t ListFind(TextSlice list, TextSlice item, char sep);

// Pushes on the string area a copy of the list in which: for n > 0, item n is
// `value` (empty items pad a list that is too short); for n = 0, `value` is
// appended as a new last item; for n < 0, item -n is deleted together with one
// separator next to it (a delete past the end leaves the list as it is).
// Gives 0 with the new list as the top entry, or the failure's code.
Code ListSetItem(TextSlice list, TextSlice value, char sep, int16_t n);
// ListSetItem's new list, or ErrorText with the code, which is also latched
// (no module).
TextSlice ListSetItemText(TextSlice list, TextSlice value, char sep, int16_t n);

// TextToInt of item n, trimmed and unquoted.
int16_t ListItemInt(TextSlice list, char sep, uint16_t n);

// A followed by each item of B (in order, repeats included) that is not an
// item of A, joined with A's separator. Empty items add nothing.
TextSlice ListUnion(TextSlice a, char a_sep, TextSlice b, char b_sep);
// The items of A that are not items of B, joined with A's separator.
TextSlice ListMinus(TextSlice a, char a_sep, TextSlice b, char b_sep);

// Mode 0: the greatest length of the unquoted items (0 for none); mode 1: the
// smallest, starting from the list's whole length.
uint16_t ListItemWidth(TextSlice list, char sep, int mode);

// True when `value` lies in the range "from-to" (a single number is both ends).
bool RangeContains(TextSlice range, int64_t value);
// Position of the first range of a comma list that contains `value`, or 0.
uint16_t RangeListFind(TextSlice ranges, int64_t value);

// The items as an array of views (see SliceAt in small_arrays.h), pushed on
// the string area as one entry whose length is count x kSliceSize; 146 when
// the array would pass 65535 bytes.
TextSlice ListSplit(TextSlice list, char sep);
// Item n (1-based) of a ListSplit array; an empty text for 0 and past the end.
TextSlice SliceArrayItem(TextSlice array, uint16_t n);

}  // namespace rt
