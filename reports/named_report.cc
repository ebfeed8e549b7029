/*
 * Turns a request text into a report call and runs it. reportCallOfRequest takes the device string
 * and the report from reportSpecPart, called once for each, and the FILE and INDEX parameters from
 * the request. reportFromSpec hands that call to reportAction.
 */
#include "reports/named_report.h"

#include "expr/evaluate.h"
#include "expr/scanner.h"
#include "foundation/error_latch.h"
#include "foundation/params.h"
#include "foundation/separated_lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

// A text expression's value, or the text trimmed.
TextSlice RequestItem(TextSlice item) {
  // An item that yields text is evaluated, so «'LPT'+'2'» becomes LPT2; any other item is only
  // trimmed.
  return yieldsText(item) == 1 ? evaluateText(item) : TrimText(item, 3);
}

}  // namespace

TextSlice reportSpecPart(TextSlice request, uint16_t which) {
  if (which != 1 && which != 2) return ErrorText(err::BadInputData);
  AreaMark mark;
  const TextSlice device = RequestItem(ListItem(request, ',', 1));
  const TextSlice report = RequestItem(ListItem(request, ',', 2));
  TextSlice part;
  // A request with one item names the report, not the device. For «SALES», item 2 is empty, so
  // part 2 is SALES and part 1 is empty.
  if (!report.is_error() && report.empty()) {
    part = which == 2 ? device : T("");
  } else {
    part = which == 1 ? device : report;
  }
  // A part whose value is itself a text expression is evaluated a second time.
  if (!part.is_error() && yieldsText(part) == 1) part = evaluateText(part);
  return mark.Result(part);
}

ReportCall reportCallOfRequest(TextSlice request, uint16_t flags) {
  ReportCall call;
  call.device = reportSpecPart(request, 1);
  call.report = reportSpecPart(request, 2);
  call.files = ParamValue(request, T("FILE"), 3);
  const int16_t index = TextToInt(ParamValue(request, T("INDEX"), 3));
  // A missing, zero or negative INDEX leaves 0, and the action then falls back to INDEX%.
  call.index = index > 0 ? static_cast<uint16_t>(index) : 0;
  call.flags = flags;
  call.dialog = &runLimitsDialog;
  call.chooser = &chooseReportDevice;
  return call;
}

Code reportFromSpec(TextSlice request, uint16_t flags) {
  AreaMark mark;
  return reportAction(reportCallOfRequest(request, flags));
}

}  // namespace rt
