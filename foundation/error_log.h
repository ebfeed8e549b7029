// The error log: dated entries appended to a log file.
//
// An entry is a banner with the date, the time and the user, the entry's text
// as given, and a closing line, with CR LF line ends. Failed internal checks
// are logged this way to kAssertionLog in the current folder. Choosing the
// application's own log file is the shell's business: callers name the file.
#pragma once

#include "foundation/text_slice.h"

namespace rt {

inline constexpr const char kAssertionLog[] = "assertions.log";

// Appends an entry to `file`, creating it when missing. 163 for an empty
// name; 164 when the file cannot be opened and 131 when it cannot be written,
// both with the file name as error text.
Code ErrorLogEntry(TextSlice text, TextSlice file);

}  // namespace rt
