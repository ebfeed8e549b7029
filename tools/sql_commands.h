// The corvane-data commands that move data files between native files and
// a database server: export-sql and import-sql, for every file of the
// dictionary or the one named, on the connection already made. A file in
// use (175) exits with 1, as the other commands' refusals.
#pragma once

#include "tools/data_commands.h"

namespace tools {

// Copies each native file into its table (made anew), one transaction per
// file, printing "FILE: N records" per file and, on a terminal, a progress
// line every 10,000 records.
int exportSql(const DataCommand& command);
// Writes each native file anew from its table, printing "FILE: N records".
int importSql(const DataCommand& command);

}  // namespace tools
