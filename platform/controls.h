// Window system: the control classes "EDIT", "BUTTON", "STATIC" and
// "LISTBOX", their default procedures and their state.
//
// A window procedure that subclasses a control passes what it does not take
// to the procedure it replaced. The defaults:
// - EDIT: typed characters replace the selection (not when read-only, not
//   past the text limit, upper-cased with kEditUpperCase), Backspace and Del
//   delete, Left, Right, Home and End move the caret (Shift extends the
//   selection), gaining the focus selects the whole text of a single-line
//   field; a change is notified to the parent (notify::kChange). A
//   multi-line field also takes Enter (CR LF), Up and Down.
// - BUTTON: a click, Space, or Enter on a push button presses it: an
//   automatic check box toggles, and the parent gets notify::kClicked.
// - LISTBOX: Up, Down, Home, End, PgUp and PgDn move the selection and a
//   typed character selects the next item starting with it
//   (notify::kSelChange); Enter confirms it (notify::kSelOk); a click on
//   the list that has the focus is a double click (notify::kDoubleClick).
// - STATIC: never takes the focus.
// Keys a control does not take go up to its parent's procedure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/window_types.h"

namespace platform {

intptr_t EditProcedure(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t ButtonProcedure(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t StaticProcedure(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t ListBoxProcedure(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Sends kCommand with the control's identifier and `code` to its parent.
void Notify(WindowId control, uint16_t code);

// Edit fields. The limit counts characters; 0 means the text maximum.
void EditSetLimit(WindowId edit, uint32_t limit);
uint32_t EditLimit(WindowId edit);
struct Selection {
  uint32_t start = 0;
  uint32_t end = 0;
};
// Positions past the text stand for its end; the caret goes to `end`.
void EditSetSelection(WindowId edit, uint32_t start, uint32_t end);
Selection EditSelection(WindowId edit);
uint32_t EditCaret(WindowId edit);
// What the field shows: its text, or one "*" a character for a password.
std::string EditDisplayText(WindowId edit);

// Buttons.
bool IsCheckBox(WindowId button);
void ButtonSetCheck(WindowId button, int32_t check);
int32_t ButtonCheck(WindowId button);
// A click as the user makes it: focus, toggle, notification. Nothing for a
// disabled or hidden button.
void ButtonClick(WindowId button);

// Lists. Indexes are 0-based; -1 is no selection.
int32_t ListAddItem(WindowId list, std::string_view text);
void ListDeleteItem(WindowId list, int32_t index);
void ListClear(WindowId list);
int32_t ListCount(WindowId list);
std::string ListItem(WindowId list, int32_t index);
// An index out of range clears the selection.
void ListSelect(WindowId list, int32_t index);
int32_t ListSelection(WindowId list);
int32_t ListTop(WindowId list);

}  // namespace platform
