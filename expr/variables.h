// Variables: registration of the dictionary's file names as integer variables.
#pragma once

#include "foundation/codes.h"

namespace rt {

// For each data file i of the dictionary, an integer variable named after the
// file in lower case holds i. Stops at the first error.
Code defineFileVariables();

}  // namespace rt
