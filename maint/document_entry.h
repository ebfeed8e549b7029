// Document entry, the "MantMovs" action: the header, lines and summary of
// one document after another over the window definition's screens n, n + 1
// and n + 2, until the operator goes back past the header.
#pragma once

#include "foundation/text_slice.h"

namespace rt {

// Returns 0, or the first error of 122 or more that ended the entry.
Code DocumentEntry(TextSlice arguments);

}  // namespace rt
