// The screen layer's resolver for variable names beginning with "_": a name
// that is a field of the current screen is read and assigned as that field.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Mode 1 reads. A null text with code 163 means "not a screen field": the
// variable layer then uses an ordinary variable. Its type is VariableHook
// (expr/variables.h), the type the variable layer calls slot 0 with.
TextSlice ScreenFieldHook(TextSlice name, uint16_t mode);

}  // namespace rt
