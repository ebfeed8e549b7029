// Walking a data file's records along its current key to the next record
// that satisfies a condition, within a key bound: the step behind record
// selections and record searches.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// The text of the first field of the file's current key, as buffer 1 holds
// it; a "D" field is shown as a date with four-digit years. The empty text
// for file 0. One new string-area entry, or an error value.
TextSlice KeyDisplayValue(uint16_t file);

// Called by WalkMatching after each move with the key display value of the
// record reached; a non-zero result ends the walk with it.
using WalkHandler = Code (*)(TextSlice key_display);

// WalkMatching flag: the first round moves too (without it the walk starts
// on the current record, which a read left there).
inline constexpr uint16_t kWalkMoveFirst = 128;

// Rounds over records from the current one: each round but the first (or
// every one, with kWalkMoveFirst) first moves with the move flags
// (moveflag::*); every round checks the record against the key bound
// (prefixCheck: a record past it ends the walk with kEndOfFile) and then
// evaluates the condition (empty: true) over it. Gives 0 on the first
// record where the condition holds; a move's or bound's status other than 0
// (on the first round without kWalkMoveFirst, kNotFound is a record that a
// read with findflag::kNextGreater left current); the handler's non-zero
// result; or the condition's code of 122 or more, which is never a match.
Code WalkMatching(uint16_t file, uint16_t flags, TextSlice condition, TextSlice bound,
                  WalkHandler handler);

}  // namespace rt
