// Lookup windows of screen fields: the WINDOWS$ item of a field names an
// action (a maintenance window, a data-capture window, a statement) that the
// operator opens from the field to pick or enter its value.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Runs a lookup window text: an action text whose kind word (kActionKinds)
// may be left out for `default_kind`. Accept and AcceptRun test the ALARM$
// of the field being edited (_CUREDFLD) and open a data-capture window
// (ActionWindow, flags 106); MantMain a maintenance window (flags 102);
// both run until their window closes. ExpEval runs item 1 as a statement.
// Any other kind is 147.
Code RunWindowText(uint16_t field, TextSlice text, uint16_t default_kind);

// Window `window`'s current field's WINDOWS$ item, a ";" list: the last
// item, written plainly, a condition; the first the action text. With the
// condition empty or true the field becomes the window's lookup field and
// the text runs (default AcceptRun); a result below 122 becomes 32. With it
// false the field is cleared (flags 17) and the answer is 126.
Code OpenFieldWindow(uint16_t window);

}  // namespace rt
