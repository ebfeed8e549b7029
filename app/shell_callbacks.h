// The application shell's two callbacks: start-up phases and actions.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Phase 2 sets _ADMSTAT bit 2 and runs the start-up expression files.
Code ShellStartup(uint16_t phase);
// Prints a saved document: DOC$ names the device and the layout, DOCSETS$
// the limits (the document entry's printer).
Code PrintSavedDocument(TextSlice doc, TextSlice settings);
// MantMain and MantMovs open the shell's windows; the rest go to the runtime.
Code ShellAction(uint32_t packed, TextSlice arguments);

}  // namespace rt
