// The runtime's own %NAME% references inside texts such as file names.
#pragma once

#include "foundation/text_slice.h"

namespace rt {

// The first two characters of the first ":"-separated item of slot (0,2).
TextSlice ApplicationPrefix();
// Replaces %APNAME% by the application prefix, the other runtime names by
// their slots, and removes unknown names.
TextSlice ExpandRuntimeNames(TextSlice text);

}  // namespace rt
