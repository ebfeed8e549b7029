// A tool's usage text, asked for with --help or shown after a bad command
// line.
#pragma once

namespace tools {

// Prints `usage` on standard output when it was asked for and gives exit
// status 0; otherwise prints it on standard error and gives 2.
int ShowUsage(const char* usage, bool asked);

}  // namespace tools
