// The built-in English messages, by number.
#pragma once

#include "foundation/text_slice.h"

namespace rt {

// The built-in text of a 4-digit reference («0031»), a view into the table
// that lives as long as the program; an empty text when the number has no
// entry. Language files are not consulted: see MessageText.
TextSlice BuiltInMessage(TextSlice reference);

}  // namespace rt
