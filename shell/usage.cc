/*
 * Answers help and version requests on standard output. The usage text is printed in two halves
 * around the application code the shell passes in, and that code shows as the /APNAME default. The
 * version line is "corvane" and kRuntimeVersion. A true result tells the caller to skip start-up.
 */
#include "shell/usage.h"

#include <cstdio>

#include "foundation/string_area.h"
#include "foundation/text.h"
#include "foundation/version.h"
#include "paths/command_line.h"
#include "shell/runtime_main.h"

namespace rt {

namespace {

// Split at the application's code, which the shell chooses.
constexpr const char kUsageHead[] =
    "usage: corvane [OPTION...]\n"
    "\n"
    "Runs the application from its definition files. Its dictionary,\n"
    "<prefix>DICC.DAT (prefix: the application name's first two letters), is\n"
    "looked for in the program's folder, then in the DPATH folder, else in\n"
    "..\\APPS next to the current folder.\n"
    "\n"
    "Options are written /NAME:value, -NAME:value, --NAME:value or --NAME=value,\n"
    "the name in any case. A path is native (../apps, /srv/apps) or the\n"
    "runtime's own (..\\apps, C:\\apps).\n"
    "  /APNAME:NAME     the application to run (default ";
// Starts with ")" to close the default value opened at the end of kUsageHead.
constexpr const char kUsageTail[] =
    ")\n"
    "  /DPATH:FOLDER    the data folder, when the program's holds no dictionary\n"
    "  /RUN:ACTION      runs the action instead of opening the start menu\n"
    "  /TRACE:N         trace bits; 256 writes log.txt and stops\n"
    "  /?, /HELP, -h    prints this text\n"
    "  --version        prints the version\n"
    "Accepted, with no effect yet: APSTART, SCRWID, SCRHIG, INPUT, OUTPUT, FILE,\n"
    "INDEX, DEVICE, MODE, CONFIG, HOST, DATABASE, USER, PASSW.\n"
    "\n"
    "Environment:\n"
    "  CORVANE_UI       terminal or headless (default: terminal when standard\n"
    "                   input and output are terminals)\n"
    "  CORVANE_INPUT    the headless event script (default: standard input)\n"
    "  CORVANE_TODAY    today's date, YYYYMMDD\n"
    "  CORVANE_NOW      the time of day, HHMMSS\n"
    "  CORVANE_DRIVE_X  the folder that drive X: stands for (default: /)\n"
    "\n"
    "Exit codes:\n"
    "  0       a normal run or one that failed below 128; --help, --version\n"
    "  121     /TRACE:256 wrote log.txt\n"
    "  other   the error code of a failed start-up (164: the dictionary was\n"
    "          found nowhere) or of a failed run (128 and above)\n";

}  // namespace

bool AnswerHelpOrVersion(const RuntimeArgs& args) {
  // Releases the texts that the option lookups leave on the string area.
  AreaMark mark;
  // Help is tested first, so a command line with both help and --version prints only the usage.
  if (IsYesWord(OptionValue(opt::Help)) || OptionPresent(T("H"))) {
    std::fputs(kUsageHead, stdout);
    // The code is written by its length because the slice need not end in a NUL; an empty code
    // prints "(default )".
    std::fwrite(args.application_code.ptr, 1, args.application_code.len, stdout);
    std::fputs(kUsageTail, stdout);
    return true;
  }
  // Reached only when no help was asked for.
  if (OptionPresent(T("VERSION"))) {
    std::printf("corvane %s\n", kRuntimeVersion);
    return true;
  }
  return false;
}

}  // namespace rt
