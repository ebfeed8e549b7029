// The screen layer's resolver for variable names beginning with "_" (callback
// slot 0): a name that is a field of the screen of the field window
// (field_window.h) is read and assigned as that field.
//
// Every "_" variable read passes through here first, system variables
// included, so a name is found through a hash of the screen's field names
// built once with the screen, never by a scan.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "screens/screen_def.h"

namespace rt {

// Hook modes.
namespace hookmode {
inline constexpr uint16_t kRead = 1;       // the current value
inline constexpr uint16_t kReadSaved = 2;  // the saved value
inline constexpr uint16_t kAssign = 5;     // the value on top of the string area
}  // namespace hookmode

// Builds the screen's name index from its fields' FD$ names (BuildScreen
// calls it before registering the screen).
void IndexFieldNames(ScreenDef& screen);
// The first field whose name is exactly `name` (case counts), or 0.
uint16_t FindFieldName(const ScreenDef& screen, TextSlice name);

// Its type is VariableHook (expr/variables.h). A name that is no field of
// the field window's screen, or any other mode, gives 163: the variable
// layer then uses an ordinary variable.
// - Modes 1 and 2: a view of the value (the saved value for 2) in the
//   window's areas, valid until the areas change; a logical field ("L")
//   whose value is blank reads "0".
// - Mode 5: the value on top of the string area (a number for a name of a
//   numeric kind, written as text first) is shaped to the field's type and
//   value length, padded or cut, and goes into the values area only: not
//   shown, not written to a record. A number too wide for the field is 168
//   with message 0017 for the field, and the value stays. The empty text
//   means done.
TextSlice ScreenFieldHook(TextSlice name, uint16_t mode);

}  // namespace rt
