// Printing raw to a system printer: the report's bytes go to one print job
// on the named queue unchanged. One job at a time.
#pragma once

#include "foundation/text_slice.h"

namespace rt {

// Starts a raw job named `document` on the printer (the default one when
// the name is empty). 141 when there is no default printer; 163 with the
// name as error text for an unknown printer; 172 with the name when the
// job cannot start (the queue is stopped or refuses jobs), and nothing
// stays open.
Code openSpooledPrinter(TextSlice printer, TextSlice document);
// 172 when the bytes could not all be sent.
Code writeSpooled(TextSlice text);
// Ends the job; 172 with the printer's name when it was not taken whole.
// Nothing stays open whatever the result.
Code closeSpooledPrinter();
// 0 when a printer of that name is installed, else 163.
Code printerExists(TextSlice printer);

}  // namespace rt
