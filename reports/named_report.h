// Reports named by a request text: «LPT1,SALES» is the device string
// and the report (a layout file, optionally ";" and a procedure library);
// the named parameters FILE (the data files to open: «/FILE=ORDERS,ORDLINES»)
// and INDEX (the key the limits bound: «/INDEX=2») may follow.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "reports/report_action.h"

namespace rt {

// Item 1 (the device string) or 2 (the report) of a request: an
// item that is a text expression is replaced by its value, any other is
// trimmed; when item 2 is empty, item 1 is the report and the device is
// empty. A part that is still a text expression is evaluated once more
// («'LPT'+'2',SALES» prints on LPT2). 163 for another part; an error value
// for an evaluation that fails. One new string-area entry.
TextSlice reportSpecPart(TextSlice request, uint16_t which);

// The report action's call for a request, with the limits dialog
// and chooseReportDevice. Its texts are string-area entries.
ReportCall reportCallOfRequest(TextSlice request, uint16_t flags);

// reportAction of reportCallOfRequest; the result as it is, 122 included.
Code reportFromSpec(TextSlice request, uint16_t flags);

}  // namespace rt
