#include "reports/named_report.h"

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/open_file_list.h"
#include "expr/evaluate.h"
#include "expr/variables.h"
#include "foundation/params.h"
#include "foundation/separated_lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "procs/procedures.h"
#include "reports/device_name.h"
#include "reports/report_run.h"

namespace rt {

namespace {

constexpr const char kDefaultReportFile[] = "reports.txt";

// The device string when it names no device: the printer of PRN$, else
// the report file of the current folder, with the string's options.
TextSlice ChooseDevice(TextSlice device) {
  AreaMark mark;
  if (!deviceNamePart(device).empty()) return mark.Result(device);
  const VariableRef ref = lookup(T("PRN$"));
  TextSlice name = ref.kind == var::Text && ref.index != NotFound ? getText(ref.index) : T("");
  if (name.empty()) name = T(kDefaultReportFile);
  return mark.Result(ConcatText(name, device));
}

}  // namespace

TextSlice reportSpecPart(TextSlice request, uint16_t which) {
  if (which != 1 && which != 2) return ErrorText(err::BadInputData);
  AreaMark mark;
  const uint16_t items = ListCount(request, ',');
  const uint16_t n = items <= 1 ? (which == 2 ? 1 : 0) : which;
  if (n == 0) return mark.Result(T(""));
  const TextSlice item = TrimText(ListItem(request, ',', n), 3);
  return mark.Result(TrimText(textIfTextual(item), 3));
}

Code runNamedReport(TextSlice request, TextSlice device) {
  AreaMark mark;
  const TextSlice layout_part = reportSpecPart(request, 2);
  if (layout_part.is_error()) return SliceStatus(layout_part);
  const TextSlice layout = TrimText(ListItem(layout_part, ';', 1), 3);
  const TextSlice library = TrimText(ListItem(layout_part, ';', 2), 3);
  // The library's functions serve the report's expressions through the
  // procedure runner while it runs.
  const Code handle = library.empty() ? 0 : compileProcedureFile(library);
  if (handle >= err::UserCanceled) return handle;
  const TextSlice chosen = ChooseDevice(device.empty() ? reportSpecPart(request, 1) : device);
  if (chosen.is_error()) return SliceStatus(chosen);
  const FileListResult opened = OpenFileList(ParamValue(request, T("FILE"), 3));
  Code code = opened.code;
  if (code == filestatus::kEndOfFile) code = err::OutOfData;
  if (code < err::FirstError && code != err::OutOfData) {
    const uint8_t file = currentFile(0);
    const int16_t index = TextToInt(ParamValue(request, T("INDEX"), 3));
    if (file != 0) {
      readByKey(file, index > 0 ? static_cast<uint16_t>(index) : kCurrentKeyNumber, T(""),
                findflag::kNextGreater);
    }
    ReportRequest r;
    r.device = chosen;
    r.file = layout;
    code = runReport(r);
  }
  if (opened.pushed) OpenFileList(T("RESTORE"));
  if (!library.empty()) releaseProcedure(handle);
  return code;
}

}  // namespace rt
