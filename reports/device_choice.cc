/*
 * Gives a device string a name when it has none: the text variable PRN$, or else the default
 * report file with a warning, goes in front of the string's options.
 */
#include "expr/variables.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "reports/device_name.h"
#include "reports/report_action.h"

namespace rt {

namespace {

constexpr const char kDefaultReportFile[] = "reports.txt";

}  // namespace

TextSlice chooseReportDevice(TextSlice device) {
  AreaMark mark;
  if (device.is_error() || !deviceNamePart(device).empty()) return mark.Result(device);
  const VariableRef ref = lookup(T("PRN$"));
  TextSlice name = ref.kind == var::Text && ref.index != NotFound ? getText(ref.index) : T("");
  if (name.empty()) {
    name = T(kDefaultReportFile);
    ShowMessage(name, T(""), box::kWarning);  // the operator learns where the output goes
  }
  // The string here holds only options, so the name goes first.
  return mark.Result(ConcatText(name, device));
}

}  // namespace rt
