// The field pop-up menu (F1 on a screen field): the screen's help page for
// the field and the field's lookup windows, offered in a pop-up menu at the
// field, and the two built-in adding calculators, whose total is stored
// into the field.
//
// The field's WINDOWS$ item is a ";" list of entries; an entry's ninth comma
// item is its caption (message 0073 "Untitled Window #n" without one). An
// entry whose first comma item is "Calculator" or "Add_Applet" is that
// calculator; one starting with the word "Accept" is a field dialog whose
// last value goes into the field; any other runs as a lookup window.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "platform/metrics.h"

namespace rt {

inline constexpr uint32_t kPopupFirstId = 1700;
inline constexpr char kCalculators[] = "Calculator,Add_Applet";
// The calculators' field dialogs, by their position in kCalculators.
inline constexpr const char* kCalculatorDialogs[] = {
    "Accept 'Kgs:':'26','Tot:':'26' /FD$=\"_SUM#,_TOT#\":ASSIGN$=\",_SUM#+_TOT#\":"
    "_SUM#$=\"_TOT#\":NO_EDIT$=\"_TOT#\"",
    "Accept 'Kgs:':'26':,'Tot:':'26' /ASSIGN$=\"0,_SCRF1#+_SCRF2#\":_SCRF1#$=\"_SCRF2#,_SCRF1#\":"
    "NOEDIT$=\"_SCRF2#\":WRITE$=\"_clc#=_SCRF2#\"",
};

// A pop-up menu of the comma list's captions (item n has the identifier
// 1700 + n - 1), its bottom edge at `at` (null: where the user works). The
// 1-based item chosen, or 0 when the menu was dismissed.
uint16_t popupMenu(TextSlice captions, const platform::Point* at);

// Runs a lookup window entry (the kind "MantMain" when it starts with no
// kind word); installed by the layer that dispatches actions.
using LookupWindowRunner = Code (*)(TextSlice entry);
void InstallLookupWindowRunner(LookupWindowRunner runner);

// For the current field of screen window `window` (nothing without one):
// the field's number goes to _CUREDFLD; "Help" (message 0070, when HELP$ is
// set) and the field's entries are offered, a single choice taken without a
// menu. Help shows the page HELP$ followed by "," and the field number, or
// by the number in two digits when HELP$ has two items; a page that cannot
// be shown (128 or more) gives a box of message 0072 and the reference.
// A lookup window's 0 is answered 32. 0, or the entry's error.
Code fieldPopupMenu(uint16_t window);

}  // namespace rt
