// The report action: a report request from a menu or a screen turned into
// runs of the report engine. It opens the report's data files, asks for the
// limits in a dialog when the parameters give one, positions the walk at the
// lower limit, chooses the device and runs the layout; with a dialog it asks
// again after each report until the operator cancels.
//
// The report's other settings are parameters: of the current screen's block
// with reportflag::kFromScreen, else of the block on top of the parameter
// stack. ACBOUND$ (the limits dialog's inline field text), INDEX% (the key
// of the limits, default 1), LIMITS$ (two text expressions: the lower and
// the upper limit; by default the dialog's first two values, or with
// kFromScreen the screen's fields 1 and 2), AUXLOAD$ («file;n» items whose
// lines of key n are pushed as one block while the report runs), COND$ (an
// extra record condition), PROG_MODE$ and COUNTER$ (the engine's).
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "screens/inline_dialog.h"

namespace rt {

namespace reportcall {
inline constexpr uint16_t kFromScreen = 0x1;  // parameters of the current screen
inline constexpr uint16_t kOnce = 0x2;        // no limits dialog, one report
}  // namespace reportcall

// Shows the limits dialog: the caption and the inline field text.
using LimitsDialog = DialogResult (*)(TextSlice caption, TextSlice fields);
// Gives the device string to print on for one that names no device, or an
// error value that ends the run.
using DeviceChooser = TextSlice (*)(TextSlice device);

struct ReportCall {
  TextSlice device;               // the device string
  TextSlice report;               // the layout file, optionally ";" and a procedure library
  TextSlice limits;               // the engine's limits list (start, record, continuation, detail)
  TextSlice files;                // the data files to open (a file list), or empty
  TextSlice condition;            // an extra record condition, or empty
  uint16_t flags = 0;             // reportcall::*
  uint16_t index = 0;             // the key of the limits; 0 for INDEX%
  LimitsDialog dialog = nullptr;  // without one no limits dialog is shown
  DeviceChooser chooser = nullptr;  // without one a device string naming none prints on "CON"
};

// Runs the cycle. The library compiles once for the whole action and is
// released at its end; the file list is opened once and the set of files
// open before is put back on every path. Each cycle: the limits dialog (its
// cancel ends the action with 122), the key positioned at the lower limit
// and the first record within the limits and conditions found (none: the
// error box of 127 Out of Data, and the cycle counts as done), the device
// chosen and the report run. Cycles repeat while they end with 2 or less,
// the expanded ACBOUND$ is not empty, kOnce is clear and a dialog was given.
// A dialog's condition applies to the reports of this action only. 0, or the
// first error: the library's compile error, the file list's (127 for an
// empty file), an AUXLOAD$ item whose file or key gives no lines (164,
// naming it), the chooser's or the engine's.
Code reportAction(const ReportCall& call);

// reportAction with DEVICE$ (each "," read as " /", so "LPT1,LP:66" is
// "LPT1 /LP:66"), DOCNAME$, DOCSETS$ and OPEN$ of the parameters, the limits
// dialog and chooseReportDevice. A cancel (122) is reported as 0.
Code reportFromBlock(uint16_t flags);

// The limits dialog over the current window.
DialogResult runLimitsDialog(TextSlice caption, TextSlice fields);

// A device string that names a device is returned as it is. Otherwise the
// text variable PRN$ names it, else "reports.txt" in the current folder, of
// which a warning box tells the operator; the string's options follow the
// name («/LP:66» with PRN$ «LPT2» gives «LPT2/LP:66»). One new string-area
// entry.
TextSlice chooseReportDevice(TextSlice device);

// The limits dialog alone, for a caller that prints later: the last file of
// OPEN$ becomes the current file and ACBOUND$ (163 naming it when empty) is
// asked with the report limits caption. 0, 122 when cancelled, or the
// dialog's error.
Code captureReportLimits();

}  // namespace rt
