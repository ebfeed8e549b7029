// Stream files: whole-file reads of definition files.
#pragma once

#include "foundation/text_slice.h"

namespace rt {

// The whole file with every CR LF, then every remaining LF, replaced by the
// separator. 164 with the name as error text when the file cannot be read.
TextSlice fileReadText(TextSlice name, TextSlice separator);

}  // namespace rt
