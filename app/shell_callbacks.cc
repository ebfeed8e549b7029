/*
 * Gives the runtime the shell's start-up, saved-document printing and action callbacks.
 * ShellStartup runs the start-up files in the loaded phase only. PrintSavedDocument splits the
 * document spec into device and file and runs them as a report. ShellAction sends two action kinds
 * to the shell's own windows, sends the rest to the default dispatcher and shows any error itself.
 */
#include "app/shell_callbacks.h"

#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "maint/maint_windows.h"
#include "reports/named_report.h"
#include "reports/report_run.h"
#include "shell/actions.h"
#include "shell/startup_files.h"

namespace rt {

namespace {

constexpr uint16_t kPhaseLoaded = 2;
constexpr uint16_t kMantMainFlags = 86;

}  // namespace

Code ShellStartup(uint16_t phase) {
  // Only the low four bits carry the phase, so 0x12 counts as phase 2 and runs the files, while
  // any other phase returns 0 untouched.
  if ((phase & 0xF) != kPhaseLoaded) return 0;
  return runStartupFiles();
}

Code PrintSavedDocument(TextSlice doc, TextSlice settings) {
  AreaMark mark;
  ReportRequest request;
  request.device = reportSpecPart(doc, 1);
  request.file = reportSpecPart(doc, 2);
  request.limits = settings;
  if (request.device.is_error()) return SliceStatus(request.device);
  if (request.file.is_error()) return SliceStatus(request.file);
  return runReport(request);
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
  // The error is shown here and 0 returned, so the runtime never sees a failed action's code.
  if (code != 0) ShowError(code);
  return 0;
}

}  // namespace rt
