// The system's printers: CUPS queues reached through libcups (the server of
// CUPS_SERVER, else the local one).
//
// A print job holds one document, sent raw or as PDF. A job that cannot
// start (no such queue, a queue that refuses jobs or is stopped, a server
// that does not answer) is reported at once, so no caller writes into a job
// that goes nowhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The default queue's name; empty when there is none or no server answers.
std::string DefaultPrinter();
// True when the server knows a queue of that name.
bool PrinterExists(std::string_view name);
// The queues' names, the default first.
std::vector<std::string> PrinterNames();

enum class JobFormat { kRaw, kPdf };

// One open job; `id` is 0 when none is open.
struct PrintJob {
  int id = 0;
  std::string printer;
};

// Creates the job and starts its document named `title`. False, with
// nothing open, when the queue is unknown, stopped or refuses jobs, or the
// server refuses the job or its document.
bool StartPrintJob(PrintJob* job, std::string_view printer, std::string_view title,
                   JobFormat format);
// False when the bytes could not all be sent.
bool WritePrintJob(PrintJob* job, std::string_view bytes);
// Ends the document, which queues the job for printing. False when the
// server did not take it whole; the job is then cancelled. Leaves no job open.
bool FinishPrintJob(PrintJob* job);
// Ends the document and cancels the job; nothing when none is open.
void CancelPrintJob(PrintJob* job);

}  // namespace platform
