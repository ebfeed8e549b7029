// corvane-data writing the way an operator's screen writes: records go
// through the record writer with the file's relational update definitions,
// so that derived data follow; and record selections.
#pragma once

#include <cstdint>

#include "foundation/codes.h"
#include "tools/data_commands.h"

namespace tools {

// What the expressions of definitions and conditions need: the system
// variables (with bit 1 of _UPSTAT, relational updates on), FILEREL, a
// variable per data file, the application's name for the definition file's
// prefix, and the current folder as the data folder.
rt::Code startRelations(const char* name);

// Beside the file opened to write, as the current file: loads its
// definitions, and opens the files its dictionary relations reach as a
// maintenance window opens them (one that cannot be opened is reported:
// writes that reach it then fail). Gives the definitions' load error.
rt::Code openRelated(uint16_t file);
// Closes the files openRelated opened; the first error.
rt::Code closeRelated(uint16_t file);
// Buffer 1 through the record writer with the default selector:
// writebit::kInsert (checked: a blank or taken key 1 gives status 5) or
// writebit::kDelete of the current record.
rt::Code writeWithRelations(uint16_t file, uint16_t bits);

// The records of a selection, in the line format of listRecords.
int selectRecords(const DataCommand& command);

}  // namespace tools
