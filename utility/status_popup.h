// The status pop-up of long utility runs: one small top-most window without
// a caption that shows what is being worked on.
#pragma once

#include "foundation/text_slice.h"

namespace rt {

// Shows the text in the pop-up, creating it on first use: its height the
// cell height times the CR-separated lines + 3, its width the cell width
// times the longest line (at most the screen width less 10 pixels), centred
// on the screen.
void showStatus(TextSlice text);
// Destroys the pop-up; nothing when none is shown.
void hideStatus();

}  // namespace rt
