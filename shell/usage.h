// The answers to --help and --version, given in place of a run.
#pragma once

namespace rt {

struct RuntimeArgs;

// When the command line in slot (0,1) asks for the usage (option 1: /?,
// /HELP, -help; or -h) or the version (--version), prints it on standard
// output and gives true; the usage wins when both are asked for. False,
// printing nothing, otherwise.
bool AnswerHelpOrVersion(const RuntimeArgs& args);

}  // namespace rt
