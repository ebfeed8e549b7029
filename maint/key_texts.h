// The keys a maintenance window works by: the screen fields that make up an
// index of the main file, the key text typed into them (or given by
// IK$(n)), and the key range IK$(1) sets.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "screens/field_values.h"
#include "screens/screen_def.h"

namespace rt {

// Only indexes 1 to 3 have an IK$ parameter.
inline constexpr uint16_t kMostKeyTexts = 3;

// The screen's fields bound to main-file fields that lie in a part of key
// `index`, in field order; empty without a main file or for no such key.
FieldList KeyFieldsOf(const ScreenDef& screen, uint16_t index);
bool IsKeyField(const ScreenDef& screen, uint16_t n, uint16_t index);

// The key text of index n of the field window: the values of IK$(n)'s comma
// items, each evaluated as text, joined; when IK$(n) is empty (or n is past
// 3), the values of the key fields joined, with trailing blanks removed for
// index 2 and above when there is one key field. One new string-area
// entry, or the evaluation's error.
TextSlice KeyText(uint16_t index);

// The key range of the field window: IK$(1)'s key text, empty for none. A
// record belongs to it when its key 1 begins with the range.
TextSlice KeyRange();
// True when buffer 1 of the file holds a record inside the range (any
// record when the range is empty).
bool InKeyRange(uint16_t file, TextSlice range);

}  // namespace rt
