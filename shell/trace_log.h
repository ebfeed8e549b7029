// The trace log: lines written by _TRACE bits to "log.txt" or the
// application's "<prefix>log.txt" in the current folder.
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

}  // namespace rt
