// Inline field dialogs: a small dialog described by one inline field text
// (inline_fields.h), built in the current screen window, its values loaded,
// its commands answered while it is open, and the entered values turned
// into a status, a values list and a condition when it closes.
//
// Each field's ":" items: 1 label, 2 type, 3 target (an operand, optionally
// followed by an operator: "NAME{CLIENTS}==" makes a condition term), 4
// default (an expression), 5 the variable that receives the value. Slot
// (9,6) keeps the field list of the dialog opened last, (9,7) the values of
// the last confirmed one and (9,1) its condition.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/text_slice.h"
#include "screens/screen_windows.h"

namespace rt {

namespace dialogflag {
inline constexpr uint16_t kFitFields = 0x40;  // the window's rows fit its fields
inline constexpr uint16_t kOneLine = 0x80;    // all fields on one row, no labels
}  // namespace dialogflag

namespace dialogslot {
inline constexpr uint16_t kGroup = 9;
inline constexpr uint16_t kCondition = 1;
inline constexpr uint16_t kFieldList = 6;
inline constexpr uint16_t kValues = 7;
}  // namespace dialogslot

// Callback slot of an application's help handler for dialogs:
// Code (*)(WindowHandle window).
inline constexpr uint16_t kDialogHelpSlot = 22;

// Shows the help page "NAME,n" (help page NAME, field n) when no handler
// is in slot 22; installed by the layer that shows help pages.
using DialogHelpPage = Code (*)(TextSlice reference);
void InstallDialogHelpPage(DialogHelpPage page);
// The page "NAME,n" through the installed DialogHelpPage; 0 without one.
Code ShowHelpPage(TextSlice reference);

struct DialogResult {
  uint16_t key_class = 0;  // the class of the key that closed it
  std::string values;      // 'v1','v2',... one quoted value per field
  std::string condition;   // terms joined by "&&"
  Code status = 0;         // 0, 122 when cancelled, or the first failure
};

// What a data-capture window calls when it is confirmed or cancelled, with
// the command number, while its fields are still there. Its result is the
// command's: 24 closes the window, 0 keeps it open.
using DialogCallback = Code (*)(uintptr_t context, uint16_t command);
struct DialogHook {
  DialogCallback call = nullptr;
  uintptr_t context = 0;
};

// Builds the dialog's screen in the current screen window (there must be
// one): its fields, their controls and (without flag 0x80) their labels.
// Opening a dialog whose field list is not the one of slot (9,6) forgets
// the remembered values. 0, or the reading's or the build's error.
Code buildDialog(TextSlice fields, uint16_t flags);

// Each field's default: item 4 evaluated as text, else the remembered
// value (normalised), stored with value flags 118. The first failure.
Code loadDialogValues(TextSlice fields);

// The handler of data-capture windows; the window's data is a DialogHook*
// or 0. OK (25/100) and a move past the last field confirm; Esc (21) and
// the close box (28, which confirms only after a confirming key) cancel.
// Either runs the screen's ON_CONFIRM$ or ON_CANCEL$ and then the hook;
// without one the answer is 24 (close).
Code dialogCommand(ScreenWindow& window, uint16_t command);

// The entered values of the current screen window's dialog: the status is
// 122 unless the key class confirms (0, 9, 28, 29, 32); then, field by
// field, the value is assigned, quoted into the values list and, for a
// target followed by an operator, made a condition term (163 for a value
// that is no number for a numeric target). Slots (9,7) and (9,1) are set
// on success only.
DialogResult confirmDialog(TextSlice fields, uint16_t key_class);

}  // namespace rt
