// The text of a screen window's control, read and written by identifier
// (fields are 1999 + n): what the field values show, and what the
// operator typed.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "windows/window_stack.h"

namespace rt {

// Field n's control has identifier 1999 + n; field controls lie in
// 2000-2999.
inline constexpr int32_t kFieldIdBase = 1999;
inline constexpr int32_t kLastFieldId = 2999;
inline int32_t FieldControlId(uint16_t n) {
  return kFieldIdBase + n;
}

// The control's text, at most `limit` characters (0: all of it), as one new
// string-area entry; for a check box, its text. 179 (Windows Control Error)
// when the window has no such control.
TextSlice FieldControlText(WindowHandle window, int32_t id, uint16_t limit);
// Sets the control's text; 179 when the window has no such control.
Code SetFieldControlText(WindowHandle window, int32_t id, TextSlice text);
// Sets or clears a check box's check; 179 when the control is no check box.
Code SetFieldControlCheck(WindowHandle window, int32_t id, bool checked);
// True when the control is a check box.
bool IsFieldCheckBox(WindowHandle window, int32_t id);

}  // namespace rt
