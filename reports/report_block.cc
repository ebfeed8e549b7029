/*
 * Builds a report call from the values in a parameter block and hands it to reportAction. It also
 * runs the limits dialog without printing. reportFromBlock reads the device, layout name, limits
 * and open-file list from the block that flags select. It passes runLimitsDialog and
 * chooseReportDevice as callbacks, and a user cancel comes back as success. captureReportLimits
 * makes the last open file current before showing the ACBOUND$ dialog.
 */
#include "data/dictionary.h"
#include "data/open_file_list.h"
#include "foundation/error_latch.h"
#include "foundation/lists.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "params/parameter_names.h"
#include "reports/report_action.h"
#include "reports/report_parameters.h"
#include "screens/dialog_window.h"

namespace rt {

Code reportFromBlock(uint16_t flags) {
  AreaMark mark;
  ReportCall call;
  const TextSlice device = reportParameter(param::Device, flags);
  // A block's values end at "/", so device options are written after commas.
  call.device = device.is_error() ? device : ReplaceText(device, T(","), T(" /"), true);
  call.report = reportParameter(param::DocName, flags);
  // The limits are taken as written, not evaluated as the other parameters are.
  call.limits = rawReportParameter(param::DocSets, flags);
  call.files = reportParameter(param::Open, flags);
  if (Code code = SliceStatus(call.files)) return code;
  call.flags = flags;
  call.dialog = &runLimitsDialog;
  call.chooser = &chooseReportDevice;
  const Code code = reportAction(call);
  return code == err::UserCanceled ? 0 : code;
}

DialogResult runLimitsDialog(TextSlice caption, TextSlice fields) {
  return RunDialog(caption, fields, 0);
}

Code captureReportLimits() {
  AreaMark mark;
  const TextSlice files = reportParameter(param::Open, 0);
  if (Code code = SliceStatus(files)) return code;
  const uint16_t last = ListCount(files, ',');
  // Open files are comma-separated items, and the first ';' part of an item names the file. Only
  // the last item is used.
  if (last != 0) setCurrentFile(FileOfItem(ListItem(ListItem(files, ',', last), ';', 1)));
  const TextSlice fields = limitsDialogFields(0);
  if (Code code = SliceStatus(fields)) return code;
  // An empty field text means ACBOUND$ asks for no dialog, which is reported as bad input naming
  // ACBOUND$.
  if (fields.empty()) return SetErrorText(err::BadInputData, T("ACBOUND$"), false);
  return runLimitsDialog(MessageText(T("0081")), fields).status;
}

}  // namespace rt
