// The error log: dated entries appended to a log file.
//
// An entry is a banner with the date, the time and the user, the entry's text
// as given, and a closing line, with CR LF line ends. Failed internal checks
// are logged this way to kAssertionLog in the current folder.
#pragma once

#include "foundation/text_slice.h"

namespace rt {

inline constexpr const char kAssertionLog[] = "assertions.log";

// Appends an entry to `file` (empty: the log file the shell names), creating
// it when missing. 163 for an empty name with no log file installed; 164 when
// the file cannot be opened and 131 when it cannot be written, both with the
// file name as error text.
Code ErrorLogEntry(TextSlice text, TextSlice file);

// What the shell above supplies: the banner's date and time texts (new
// string-area entries) and the name of its log file. Until installed, the
// banner is dated from the system clock, month first (day first in ES, FR
// and IT), and an empty name has no file.
struct ErrorLogHooks {
  TextSlice (*date)() = nullptr;
  TextSlice (*time)() = nullptr;
  TextSlice (*log_file)() = nullptr;
};
void InstallErrorLogHooks(const ErrorLogHooks& hooks);

}  // namespace rt
