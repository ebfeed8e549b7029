// The trace log: lines written by _TRACE bits to "log.txt" or the
// application's "<prefix>log.txt" in the current folder; and the error log's
// banner and default file (error_log.h) as the shell gives them.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Slot (9,10) when set; otherwise the application prefix and "log.txt".
TextSlice LogFileName();
// Slot (9,10) becomes `name` and any existing file of that name is deleted.
void StartLog(TextSlice name);
// Appends the text and CR LF at the end of the file; nothing for an empty name.
Code AppendLine(TextSlice file, TextSlice text);
// Appends `text` to the log file when `flag` shares a low-byte bit with
// _TRACE; an error value is written as "Error #" and its code.
void TraceLine(TextSlice text, uint16_t flag);
// Error-log entries are dated as date display type 2 ("05-03-2024", day
// first in ES, FR and IT) of today's date and timed "HH:MM:SS" from the
// runtime's clock (CORVANE_TODAY, CORVANE_NOW); an empty file name is the
// log file.
void InstallLogHooks();

}  // namespace rt
