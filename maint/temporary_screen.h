// Generated screens: a window definition with window flag 8 names a screen
// file made for one opening, removed once the window is open.
#pragma once

#include "foundation/text_slice.h"

namespace rt {

// Removes the definition's screen file (item 1, extension "PAN") when it
// lies in the TEMP folder; a screen file anywhere else, the application's
// own in its definition folder above all, is never removed.
void RemoveTemporaryScreen(TextSlice definition);

}  // namespace rt
