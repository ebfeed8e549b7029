// The corvane-data commands of data maintenance, for operators who work from
// a shell or cron: reorganise, backup and restore run the code of the Reorg
// action, with its refusals (a file in use: 175 naming it, exit status 1).
// On the server (`on_server`) they work on the tables instead, into and from
// the same backup folder, in the native files' form.
#pragma once

#include "tools/data_commands.h"

namespace tools {

// Rebuilds the file from its live records with a fresh index; prints
// "reorganised".
int reorganiseFile(const DataCommand& command);
// Copies the data folder to its "Backups" folder; prints "backed up".
int backupData(bool on_server);
// Copies the "Backups" folder back over the data files after asking on
// standard error (a line beginning with "y" on standard input says yes; no
// answer is No); `yes` answers for the operator. Prints "restored".
int restoreData(bool yes, bool on_server);

}  // namespace tools
