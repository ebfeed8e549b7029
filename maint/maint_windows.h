// Record maintenance windows and document entry, opened by the application
// shell's action handler.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "maint/document_entry.h"

namespace rt {

// MantMain: a record maintenance window over the window definition named.
Code MantWindow(TextSlice arguments, uint16_t flags);

}  // namespace rt
