// Inline field dialogs run as modal data-capture windows over the current
// window, and the check-box dialog of a system variable's bits.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "screens/inline_dialog.h"

namespace rt {

// Opens the dialog of the inline field text in a window titled `title`
// over the current one, with an OK button, and runs it until it closes. A
// confirmation whose values fail (a bad number for a numeric target) shows
// the error and keeps the dialog open. The result of the confirmation; its
// status is 122 when the dialog was cancelled, or the error that kept it
// from opening.
DialogResult RunDialog(TextSlice title, TextSlice fields, uint16_t flags);

// One check box per caption of the comma list, checked as bit 2^(n-1) of
// system variable `variable` is set; when confirmed the bits are set from
// the boxes. 0, 122 when cancelled (nothing changes), 163 for more than 16
// captions, or the dialog's error. An empty list changes nothing.
Code editFlagBits(TextSlice title, TextSlice captions, uint16_t variable);

}  // namespace rt
