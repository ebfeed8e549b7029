#include "app/shell_callbacks.h"

#include "data/streams.h"
#include "expr/evaluate.h"
#include "expr/system_variables.h"
#include "foundation/env_slots.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/tables.h"
#include "maint/maint_windows.h"
#include "shell/actions.h"
#include "shell/paths/folders.h"

namespace rt {

namespace {

constexpr uint16_t kPhaseLoaded = 2;
constexpr uint16_t kMantMainFlags = 86;

// Runs one start-up expression file found in the data folders; an absent or
// empty file is 0.
Code RunStartupFile(const char* name) {
  AreaMark mark;
  TextSlice path = FindInFolders(EnvGet(0, slot::kDataFolders), ExpandPath(T(name)));
  if (path.is_error()) return SliceStatus(path);
  if (path.empty()) return 0;
  TextSlice text = fileReadText(path, T(";"));
  if (text.is_error()) return SliceStatus(text);
  return text.empty() ? 0 : execute(text);
}

}  // namespace

Code ShellStartup(uint16_t phase) {
  if ((phase & 0xF) != kPhaseLoaded) return 0;
  SysIntSetBits(sysvar::AdmStat, 2, true);
  Code code = RunStartupFile("%APNAME%CLCUSR.DAT");
  if (code == 0) code = RunStartupFile("%APNAME%CLCFIX.DAT");
  AreaMark mark;
  evaluate(T(""));  // resets the evaluator
  return code;
}

Code ShellAction(uint32_t packed, TextSlice arguments) {
  Code code;
  switch (ActionKind(packed)) {
    case action::MantMain:
      code = MantWindow(arguments, kMantMainFlags);
      break;
    case action::MantMovs:
      code = DocumentEntry(arguments);
      break;
    default:
      code = DefaultDispatcher(packed, arguments);
      break;
  }
  if (code != 0) ShowError(code);
  return 0;
}

}  // namespace rt
