#include "tools/maintenance_commands.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "data/dictionary.h"
#include "data/postgres/pg_maintenance.h"
#include "foundation/messages.h"
#include "shell/data_server.h"
#include "utility/data_maintenance.h"

namespace tools {

namespace {

bool g_yes = false;

// Questions go to the operator at the shell: the question on standard error,
// the answer a line of standard input.
rt::BoxButton AskOperator(rt::TextSlice caption, rt::TextSlice text, int, bool) {
  std::fprintf(stderr, "%.*s: %.*s [y/N] ", int{caption.len}, caption.ptr, int{text.len}, text.ptr);
  if (g_yes) {
    std::fprintf(stderr, "y\n");
    return rt::BoxButton::Yes;
  }
  std::string answer;
  if (!std::getline(std::cin, answer)) std::fprintf(stderr, "\n");
  return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y') ? rt::BoxButton::Yes
                                                                   : rt::BoxButton::No;
}

// The maintenance's code as exit status: a refusal of a file in use is 1,
// like the other commands' refusals; a restore the operator declined is 1.
int Finish(rt::Code code, const char* done) {
  if (code == 0) {
    std::printf("%s\n", done);
    return 0;
  }
  if (code == rt::err::UserCanceled) {
    std::fprintf(stderr, "corvane-data: nothing was restored\n");
    return 1;
  }
  return FailChange(code);
}

}  // namespace

int reorganiseFile(const DataCommand& command) {
  const uint16_t file = FileOf(command);
  if (file == 0) return rt::err::FileOutBound;
  const rt::Code code =
      command.on_server ? rt::pg::reorganiseTable(file) : rt::rebuildDataFile(file, nullptr);
  return Finish(code, "reorganised");
}

int backupData(bool on_server) {
  if (on_server) rt::InstallServerMaintenance();
  return Finish(rt::runDataMaintenance(rt::maintain::kBackup), "backed up");
}

int restoreData(bool yes, bool on_server) {
  g_yes = yes;
  rt::SetMessageBoxOwner(&AskOperator);
  if (on_server) rt::InstallServerMaintenance();
  const int exit_code = Finish(rt::runDataMaintenance(rt::maintain::kRestore), "restored");
  rt::SetMessageBoxOwner(nullptr);
  return exit_code;
}

}  // namespace tools
