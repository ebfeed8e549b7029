// The Report action: a report request from a menu entry, a RUN option or
// another action, in one of four forms by its arguments (comma items):
//   «FILE.PPN,key»   the parameter block of that key describes the report;
//   five items or more: a data-capture window (ActionWindow, slot 5);
//   «NAME,n», n a number other than 0: refused (147);
//   otherwise a report request («device,report,/FILE=files»; each ":"
//   read as ",").
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// ReportAction flag: the block form only asks for the limits (the last file
// of OPEN$ made current), for a caller that prints later.
inline constexpr uint16_t kReportLimitsOnly = 4;

// The block form loads the block (164 naming the file and key when it has
// no such key), runs its SET$ and, when that gives 0, the report with
// reportFromBlock (a cancel is 0); the block is popped on every path. The
// request runs with reportFromSpec, with parameters of the current
// screen; its result, 122 included, is given back.
Code ReportAction(TextSlice arguments, uint16_t flags);

}  // namespace rt
