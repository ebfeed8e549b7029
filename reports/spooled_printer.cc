/*
 * Drives one print job at a time through the global g_job, whose nonzero id marks it open.
 * openSpooledPrinter resolves and checks the printer and starts the raw job, writeSpooled passes
 * each text to that job, and closeSpooledPrinter finishes it.
 */
#include "reports/spooled_printer.h"

#include <string>

#include "foundation/error_latch.h"
#include "foundation/text.h"
#include "platform/print_spooler.h"

namespace rt {

namespace {

constexpr uint16_t kMostPrinterName = 384;

platform::PrintJob g_job;

TextSlice Slice(std::string_view s) {
  return TextOf(s);
}

}  // namespace

Code openSpooledPrinter(TextSlice printer, TextSlice document) {
  // A second open while a job runs fails with the running job's printer name as error text.
  if (g_job.id != 0) return SetErrorText(err::DeviceIOError, Slice(g_job.printer), false);
  std::string name(View(printer));
  if (name.empty()) {
    name = platform::DefaultPrinter();
    if (name.empty() || name.size() > kMostPrinterName) return err::InternalError;
  }
  if (!platform::PrinterExists(name)) return SetErrorText(err::BadInputData, Slice(name), false);
  // A job that cannot start is a failed opening: the report must not run
  // into a printer that prints nothing.
  if (!platform::StartPrintJob(&g_job, name, View(document), platform::JobFormat::kRaw)) {
    return SetErrorText(err::DeviceIOError, Slice(name), false);
  }
  return 0;
}

Code writeSpooled(TextSlice text) {
  if (text.is_error()) return SliceStatus(text);
  if (!platform::WritePrintJob(&g_job, View(text))) return err::DeviceIOError;
  return 0;
}

Code closeSpooledPrinter() {
  if (g_job.id == 0) return 0;
  // Copied first so that the error text names the printer whatever FinishPrintJob leaves in g_job.
  const std::string name = g_job.printer;
  if (!platform::FinishPrintJob(&g_job)) {
    return SetErrorText(err::DeviceIOError, Slice(name), false);
  }
  return 0;
}

Code printerExists(TextSlice printer) {
  return platform::PrinterExists(View(printer)) ? 0 : err::BadInputData;
}

}  // namespace rt
