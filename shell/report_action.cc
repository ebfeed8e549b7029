/*
 * Sends a Report action's comma arguments to one of four runners, tried in a fixed order. The
 * parameter-file test comes first, so «A.PPN,3» loads block 3 and is not refused as a numbered
 * item. Five items or more go to an action window before the numbered test is made. Whatever is
 * left becomes a report specification run for the current screen.
 */
#include "shell/report_action.h"

#include "expr/evaluate.h"
#include "foundation/error_latch.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "params/bracket_expansion.h"
#include "params/definition_files.h"
#include "params/parameter_blocks.h"
#include "params/parameter_names.h"
#include "paths/path_parts.h"
#include "reports/named_report.h"
#include "reports/report_action.h"
#include "shell/actions.h"

namespace rt {

namespace {

constexpr uint16_t kActionWindowItems = 5;
constexpr uint16_t kActionWindowFlags = 82;
constexpr uint16_t kActionWindowSlot = 5;

bool NamesParameterFile(TextSlice arguments) {
  if (ListCount(arguments, ',') != 2) return false;
  AreaMark mark;
  const TextSlice extension =
      CaseText(PathParts(TrimText(ListItem(arguments, ',', 1), 3), part::Extension), 1);
  return CompareText(extension, ListItem(T(kDefinitionExtensions), ',', defext::Ppn)) == 0;
}

// Item 2 written as a number other than 0.
bool NumberedItem(TextSlice arguments) {
  const TextSlice item = TrimText(ListItem(arguments, ',', 2), 3);
  if (item.empty()) return false;
  // Only plain digits count here, so "-5" or "2a" falls through to the request form rather than
  // being refused.
  for (uint16_t i = 0; i < item.len; i++) {
    if (item.ptr[i] < '0' || item.ptr[i] > '9') return false;
  }
  return TextToInt64(item) != 0;
}

Code BlockReport(TextSlice arguments, uint16_t flags) {
  AreaMark mark;
  const TextSlice file = TrimText(ListItem(arguments, ',', 1), 3);
  const auto key = static_cast<uint16_t>(TextToInt(ListItem(arguments, ',', 2)));
  const Code loaded = LoadParameterBlock(file, linekind::Parameter, key);
  // err::Any from the loader means the file has no block of that key; it is reported as
  // file-not-found, with the arguments as the error text.
  if (loaded == err::Any) return SetErrorText(err::FileNotFound, arguments, false);
  if (loaded != 0) return loaded;
  // From here on the scope pops the block on every return.
  ParameterBlockScope block(loaded);
  const TextSlice set = ExpandBrackets(CurrentParameter(param::Set, 0), 0, T(""));
  // A failed SET$ expansion returns its status without executing anything, and a non-zero execute
  // result ends the action before any report.
  if (Code code = set.is_error() ? SliceStatus(set) : execute(set)) return code;
  if ((flags & kReportLimitsOnly) != 0) return captureReportLimits();
  // Of the caller's flags, only the kOnce bit reaches the block report.
  return reportFromBlock(flags & reportcall::kOnce);
}

}  // namespace

Code ReportAction(TextSlice arguments, uint16_t flags) {
  if (NamesParameterFile(arguments)) return BlockReport(arguments, flags);
  if (ListCount(arguments, ',') >= kActionWindowItems) {
    return RunActionWindow(arguments, kActionWindowFlags, kActionWindowSlot);
  }
  if (NumberedItem(arguments)) return SetErrorText(err::SyntaxError, arguments, false);
  AreaMark mark;
  const TextSlice request = ReplaceText(arguments, T(":"), T(","), true);
  if (request.is_error()) return SliceStatus(request);
  return reportFromSpec(request, static_cast<uint16_t>(flags | reportcall::kFromScreen));
}

}  // namespace rt
