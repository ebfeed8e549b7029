// A hash index over the comma lists of variable names, so that finding a
// name costs the same with thousands of variables as with a few.
//
// The index follows the lists: names appended since the last look are added
// when the list is next searched, and a list found shorter than indexed
// makes the whole index start again. Whoever cuts or replaces a list calls
// forgetNameIndex. Past kNameIndexSlots * 3 / 4 names the index stops
// growing and searches walk the list.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// The 0-based position of `name` in `list`, the name list of `kind` (0..3),
// or NotFound. Names hold no commas.
uint16_t findName(uint16_t kind, TextSlice list, TextSlice name);
void forgetNameIndex();

}  // namespace rt
