// Moving among a screen window's fields: ALARM$ conditions, the
// next field in edit order, the current field and the keyboard focus. Every
// operation works on the field window (field_window.h).
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// _SCRSTAT bit 16: NextField wrapped round the line area (a line was left).
inline constexpr uint16_t kLineLeft = 16;

// 0 when field n's ALARM$ condition holds, is absent, or n is 0. When it is
// false: 126 "Bad user data" with the alarm's message as the error text:
// the item's first operand, evaluated and bracket-expanded, when the item
// is a quoted text, a ";" and the condition; else an empty text. An
// evaluation error is its code, with the error's name as error text.
Code CheckAlarm(uint16_t n);

// The next (+1) or previous (-1) editable field after `current` in edit
// order (equal orders by field number), or -1. Hidden fields are not
// candidates. When `current` lies in the line area only the fields whose
// edit order lies within the line area are, and stepping past either end
// wraps round and sets _SCRSTAT bit 16; outside it stepping past an end
// gives -1. With no current field (0), +1 gives the first candidate; a
// current field that is no candidate gives -1.
int32_t NextField(uint16_t current, int32_t direction);

// Makes field n the window's current field, unless moving forward (to a
// field later in edit order) from a current field whose ALARM$ fails:
// then the window's command 30 runs (the alarm is shown), the current field
// stays and the result is 126. _CUREDFLD becomes n in both cases.
Code SetCurrentField(uint16_t n);

// Enters field n (above 80: the current field, or 1): SetCurrentField when
// n is not the current field, and when that refuses, the focus goes back to
// the current field's control, its text selected for correcting, and the
// refusal is the result; then the focus goes to field n's control, whose
// whole text is selected.
Code GoToField(uint16_t n);

// The window's command 30 (show the alarm) through its command entry; gives
// `code`, normally 126.
Code IssueAlarm(Code code);

// The current field of the field window, 0 for none.
uint16_t CurrentField();

}  // namespace rt
