// The data files' back end, chosen from the command line at start-up.
#pragma once

#include "foundation/text_slice.h"

namespace rt {

// With HOST and DATABASE on the command line (USER and PASSW optional; else
// libpq's environment and password file), the data files are tables on that
// PostgreSQL server; a HOST written as a path (/HOST:/run/postgresql) names
// the folder of the server's socket. Without them, native files. 162 with
// the host named in the error text when the server cannot be reached.
Code UseDataServer();

// Makes data maintenance (the Reorg action, runDataMaintenance) work on the
// server's tables; UseDataServer does so when it chooses the server.
void InstallServerMaintenance();

}  // namespace rt
