#include "app/shell_callbacks.h"

#include "expr/evaluate.h"
#include "expr/system_variables.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/tables.h"
#include "maint/maint_windows.h"
#include "shell/actions.h"

namespace rt {

namespace {

constexpr uint16_t kPhaseLoaded = 2;
constexpr uint16_t kMantMainFlags = 86;

}  // namespace

Code ShellStartup(uint16_t phase) {
  if ((phase & 0xF) != kPhaseLoaded) return 0;
  SysIntSetBits(sysvar::AdmStat, 2, true);
  Code code = runExpressionFile(T("%APNAME%CLCUSR.DAT"), 0);
  if (code == 0) code = runExpressionFile(T("%APNAME%CLCFIX.DAT"), 0);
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
