#include "reports/report_action.h"

#include <string>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/open_file_list.h"
#include "data/relations/record_selections.h"
#include "data/relations/walk_matching.h"
#include "expr/evaluate.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/lists.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "params/bracket_expansion.h"
#include "params/definition_files.h"
#include "params/parameter_blocks.h"
#include "params/parameter_names.h"
#include "procs/procedures.h"
#include "reports/device_name.h"
#include "reports/report_parameters.h"
#include "reports/report_run.h"
#include "reports/report_state.h"
#include "screens/field_values.h"

namespace rt {

namespace {

constexpr uint16_t kScrStatBit = 0x8;
constexpr uint16_t kUpStatNoLimits = 0x4;  // _UPSTAT: no limits, no conditions but the caller's
constexpr const char kDefaultLimits[] =
    "FN$TRIM(FN$PARM(_$(.envvar;.dialog);1);'FIT'),FN$TRIM(FN$PARM(_$(.envvar;.dialog);2);'FIT')";

// Releases the action's procedure library on every path.
class LibraryGuard {
 public:
  explicit LibraryGuard(Code handle) : handle_(handle) {}
  ~LibraryGuard() {
    if (handle_ < err::UserCanceled) releaseProcedure(handle_);
  }
  LibraryGuard(const LibraryGuard&) = delete;
  LibraryGuard& operator=(const LibraryGuard&) = delete;

 private:
  Code handle_;
};

// Puts the set of open files back when the action's file list kept it.
class FileSetGuard {
 public:
  explicit FileSetGuard(bool pushed) : pushed_(pushed) {}
  ~FileSetGuard() {
    if (pushed_) OpenFileList(T("RESTORE"));
  }
  FileSetGuard(const FileSetGuard&) = delete;
  FileSetGuard& operator=(const FileSetGuard&) = delete;

 private:
  bool pushed_;
};

// Gives the parameter stack back its depth when a run ends.
class StackDepthGuard {
 public:
  StackDepthGuard() : depth_(EnvCount(kParameterStack)) {}
  ~StackDepthGuard() { EnvTruncate(kParameterStack, depth_); }
  StackDepthGuard(const StackDepthGuard&) = delete;
  StackDepthGuard& operator=(const StackDepthGuard&) = delete;

 private:
  uint16_t depth_;
};

// The lower and the upper limit, trailing blanks removed.
struct Limits {
  Code code = 0;
  std::string lower, upper;
};

Limits ReadLimits(uint16_t flags) {
  Limits l;
  AreaMark mark;
  const TextSlice written = TrimText(rawReportParameter(param::Limits, flags), 3);
  const bool from_screen = written.empty() && (flags & reportcall::kFromScreen) != 0;
  const TextSlice list = written.empty() ? T(kDefaultLimits) : written;
  for (uint16_t i = 1; i <= 2; i++) {
    TextSlice value;
    if (from_screen) {
      value = FieldValue(0, i);
      if (value.is_error()) value = T("");  // no screen, or no such field
    } else {
      value = evaluateText(TrimText(ListItem(list, ',', i), 3));
      if (value.is_error()) {
        l.code = SliceStatus(value);
        return l;
      }
    }
    (i == 1 ? l.lower : l.upper) = StringOf(TrimText(value, 2));
  }
  return l;
}

// Loads each AUXLOAD$ item «file;n» (key kind and key n) and pushes all
// their lines as one block. 0, an item's loading error, or 164 naming an
// item that gives no lines; nothing stays queued on failure.
Code PushAuxiliaryBlocks(TextSlice items) {
  AreaMark mark;
  uint16_t queued = 0;
  for (uint16_t i = 1; i <= ListCount(items, ','); i++) {
    const TextSlice item = TrimText(ListItem(items, ',', i), 3);
    if (item.empty()) continue;
    const auto n = static_cast<uint16_t>(TextToInt(ListItem(item, ';', 2)));
    const LineLoad load = LoadKeyedLines(TrimText(ListItem(item, ';', 1), 3), n, n, kLineQueue);
    if (load.code != 0) {
      DropNewestLines(kLineQueue, queued);
      return load.code >= err::FirstError && load.code != err::Any
                 ? load.code
                 : SetErrorText(err::FileNotFound, item, false);
    }
    queued = static_cast<uint16_t>(queued + load.count);
  }
  return queued == 0 ? 0 : PushQueuedLines(queued);
}

// Chooses the device, pushes the auxiliary blocks and runs the engine.
Code RunOnce(const ReportCall& call, TextSlice layout, const std::string& condition,
             const std::string& key) {
  AreaMark mark;
  const TextSlice progress = rawReportParameter(param::ProgMode, call.flags);
  const TextSlice copies = reportParameter(param::Counter, call.flags);
  const TextSlice aux = reportParameter(param::AuxLoad, call.flags);
  if (copies.is_error()) return SliceStatus(copies);
  if (aux.is_error()) return SliceStatus(aux);
  TextSlice device = call.device;
  if (deviceNamePart(device).empty()) {
    device = call.chooser != nullptr ? call.chooser(device) : JoinText(T("CON"), T(" "), device);
    if (device.is_error()) return SliceStatus(device);
  }
  StackDepthGuard depth;
  if (Code code = PushAuxiliaryBlocks(aux)) return code;
  ReportRequest r;
  r.device = device;
  r.file = layout;
  r.limits = call.limits;
  r.condition = TextOf(condition);
  r.key = TextOf(key);
  r.progress = progress;
  r.copies = copies;
  return runReport(r);
}

// The key the limits bound: the call's, else INDEX%, else 1.
uint16_t LimitsKey(const ReportCall& call) {
  if (call.index != 0) return call.index;
  AreaMark mark;
  const TextSlice written = TrimText(rawReportParameter(param::Index, call.flags), 3);
  const int16_t index = written.empty() ? 0 : evaluateInteger(written);
  return index > 0 ? static_cast<uint16_t>(index) : 1;
}

// The caller's condition: the dialog's, COND$ and the extra one joined.
Code CallerCondition(const ReportCall& call, const std::string& dialog, std::string* out) {
  const std::string extra = StringOf(call.condition);
  if (SysIntTest(sysvar::UpStat, kUpStatNoLimits)) {
    *out = extra;
    return 0;
  }
  AreaMark mark;
  const TextSlice expanded = ExpandBrackets(rawReportParameter(param::Cond, call.flags), 0, T(""));
  const TextSlice cond = expanded.is_error() ? expanded : textIfTextual(expanded);
  if (cond.is_error()) return SliceStatus(cond);
  *out = JoinConditions(JoinConditions(dialog, StringOf(TrimText(cond, 3))), extra);
  return 0;
}

// One cycle: the dialog, the positioning and the report. 0 when the cycle
// is done (a report printed, or no record within the limits), else the
// dialog's status or the first error.
Code LimitsStep(const ReportCall& call, TextSlice layout, TextSlice fields, bool asks,
                bool* dialog_shown) {
  std::string dialog_condition;
  if (asks) {
    AreaMark mark;
    const DialogResult answer = call.dialog(MessageText(T("0081")), fields);
    *dialog_shown = true;
    if (answer.status != 0) return answer.status;
    dialog_condition = answer.condition;
  }
  std::string condition;
  if (Code code = CallerCondition(call, dialog_condition, &condition)) return code;
  const uint8_t file = currentFile(0);
  const uint16_t selections = file != 0 ? SelectionCount(file) : 0;
  Code code = 0;
  std::string key;
  if (!SysIntTest(sysvar::UpStat, kUpStatNoLimits) && file != 0) {
    const Limits limits = ReadLimits(call.flags);
    if (limits.code != 0) return limits.code;
    const uint16_t index = LimitsKey(call);
    AreaMark mark;
    code = readByKey(file, index, TextOf(limits.lower), findflag::kNextGreater);
    if (code <= filestatus::kNotFound) {
      code = WalkMatching(file, moveflag::kNext, TextOf(condition), TextOf(limits.upper), nullptr);
      if (code == err::UserCanceled) code = err::UndefWarning;
    }
    key = limits.upper;
  }
  if (code <= filestatus::kNotFound) {
    code = RunOnce(call, layout, condition, key);
  } else if (code < err::UserCanceled) {
    ShowError(err::OutOfData);
    code = 0;
  } else if (code == err::UndefWarning) {
    code = 0;
  }
  if (file != 0 && SelectionCount(file) != selections) ReleaseSelection(file);
  return code;
}

}  // namespace

Code reportAction(const ReportCall& call) {
  if (Code code = SliceStatus(call.device)) return code;
  if (Code code = SliceStatus(call.report)) return code;
  AreaMark mark;
  const TextSlice layout = TrimText(ListItem(call.report, ';', 1), 3);
  const TextSlice library = TrimText(ListItem(call.report, ';', 2), 3);
  // The library's functions serve the report's expressions through the
  // procedure runner, for every report of the action.
  const Code handle = library.empty() ? err::UserCanceled : compileProcedureFile(library);
  if (!library.empty() && handle >= err::UserCanceled) return handle;
  LibraryGuard release(handle);
  const FileListResult opened = OpenFileList(call.files);
  FileSetGuard restore(opened.pushed);
  if (opened.code == filestatus::kEndOfFile) return err::OutOfData;
  if (opened.code > filestatus::kNotFound) return opened.code;
  const bool screen_bit = SysIntTest(sysvar::ScrStat, kScrStatBit);
  bool dialog_shown = false;
  bool asks = false;
  Code code;
  do {
    SysIntSetBits(sysvar::ScrStat, kScrStatBit, screen_bit);
    AreaMark cycle;
    const TextSlice fields = limitsDialogFields(call.flags);
    if (fields.is_error()) return SliceStatus(fields);
    // Only a dialog lets the operator end the cycle: without one, one report.
    asks = !fields.empty() && call.dialog != nullptr && (call.flags & reportcall::kOnce) == 0;
    code = LimitsStep(call, layout, fields, asks, &dialog_shown);
  } while (code <= filestatus::kEndOfFile && asks);
  // The dialog's limits belonged to this action's reports.
  if (dialog_shown) EnvSet(dialogslot::kGroup, dialogslot::kCondition, T(""));
  return code;
}

}  // namespace rt
