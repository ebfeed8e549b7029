// Lists of a screen's fields: by range and flags, by edit order,
// by name, and their values joined.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "screens/field_values.h"
#include "screens/screen_def.h"

namespace rt {

// FieldsWhere's bit for edit order.
inline constexpr uint16_t kByEditOrder = 512;

// The fields of the field window's screen from first to last (0xFFFF: to
// the end) whose field flags have any of `bits` (0: every field), in field
// order. With bit 512 the fields are the editable ones (field flag 512)
// whose edit order lies from first to last, ordered by edit order (equal
// orders by field number).
FieldList FieldsWhere(uint16_t bits, uint16_t first, uint16_t last);
// The fields named by a comma list of names, in list order; a name that is
// no field is skipped.
FieldList FieldsNamed(TextSlice names);
// The same on a given screen, for a list with another separator.
FieldList FieldsNamedIn(const ScreenDef& screen, TextSlice names, char separator);
// The number of the first field with exactly that name, or 0.
uint16_t FieldNumber(TextSlice name);
// The values of the listed fields one after another (a record key, Part
// 7.1), one new string-area entry; 168 for a number that is no field.
TextSlice ConcatValues(const FieldList& list);

}  // namespace rt
