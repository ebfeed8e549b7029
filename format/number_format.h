// The number-format environment: separators, digits and month names that
// value formatting reads from slot (0,0).
#pragma once

#include "foundation/codes.h"

namespace rt {

// Reads slot (0,0) (messages 0019 and 0117 joined by NUL bytes).
Code NumberFormatInit();

}  // namespace rt
