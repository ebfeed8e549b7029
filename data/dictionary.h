// The data dictionary: the application's data files, their fields and keys,
// loaded at start-up from the prefix's "DICC.DAT" and "REL.DAT".
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

inline constexpr const char kDictionaryFiles[] = "DICC.DAT,REL.DAT,RELUP.DAT,RELUPSQL.DAT,MENU.PPN";

// Loads both files of `prefix` from the comma list of folders. A missing first
// file is 164 with its path as error text, latched for the data-file module.
Code loadDictionary(TextSlice folders, TextSlice prefix);
uint8_t fileCount();

}  // namespace rt
