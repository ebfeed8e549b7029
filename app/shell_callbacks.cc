#include "app/shell_callbacks.h"

#include "foundation/messages.h"
#include "maint/maint_windows.h"
#include "shell/actions.h"
#include "shell/startup_files.h"

namespace rt {

namespace {

constexpr uint16_t kPhaseLoaded = 2;
constexpr uint16_t kMantMainFlags = 86;

}  // namespace

Code ShellStartup(uint16_t phase) {
  if ((phase & 0xF) != kPhaseLoaded) return 0;
  return runStartupFiles();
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
