// The application's start-up expression files, run once the dictionary is
// loaded: "%APNAME%CLCUSR.DAT", then "%APNAME%CLCFIX.DAT".
#pragma once

#include "foundation/text_slice.h"

namespace rt {

// Runs both files (a missing one is nothing) with the administration bit of
// _ADMSTAT set; the first error.
Code runStartupFiles();

}  // namespace rt
