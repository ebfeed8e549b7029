/*
 * Wraps libcups: destinations are fetched per call and freed at once, keeping only the queue name.
 * A job is its CUPS id and queue name, and goes through StartPrintJob, any WritePrintJob calls,
 * then FinishPrintJob or CancelPrintJob. Start, Finish and Cancel leave the job at id 0 when they
 * fail or end, which the later calls check before touching the server.
 */
#include "platform/print_spooler.h"

#include <cups/cups.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr int kStopped = 5;  // IPP printer-state "stopped"

// The named destination (the default for an empty name); null when unknown.
cups_dest_t* Destination(std::string_view name) {
  const std::string wanted(name);
  // A null name asks libcups for the default destination.
  return cupsGetNamedDest(CUPS_HTTP_DEFAULT, wanted.empty() ? nullptr : wanted.c_str(), nullptr);
}

// A queue that takes jobs and is not stopped.
bool Ready(const cups_dest_t& dest) {
  const char* accepting =
      cupsGetOption("printer-is-accepting-jobs", dest.num_options, dest.options);
  const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
  if (accepting != nullptr && std::strcmp(accepting, "true") != 0) return false;
  // Missing options count as ready; only an accepting flag other than "true" or the stopped state
  // refuses.
  return state == nullptr || std::atoi(state) != kStopped;
}

}  // namespace

std::string DefaultPrinter() {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  std::string name = dest != nullptr ? dest->name : "";
  cupsFreeDests(dest != nullptr ? 1 : 0, dest);
  return name;
}

bool PrinterExists(std::string_view name) {
  if (name.empty()) return false;
  cups_dest_t* dest = Destination(name);
  cupsFreeDests(dest != nullptr ? 1 : 0, dest);
  return dest != nullptr;
}

std::vector<std::string> PrinterNames() {
  cups_dest_t* dests = nullptr;
  const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::vector<std::string> names;
  for (int i = 0; i < n; i++) {
    // Entries with an instance are option sets of a queue already listed, so skipping them lists
    // each queue once.
    if (dests[i].instance != nullptr) continue;
    if (dests[i].is_default) {
      names.insert(names.begin(), dests[i].name);
    } else {
      names.emplace_back(dests[i].name);
    }
  }
  cupsFreeDests(n, dests);
  return names;
}

bool StartPrintJob(PrintJob* job, std::string_view printer, std::string_view title,
                   JobFormat format) {
  *job = PrintJob{};
  cups_dest_t* dest = Destination(printer);
  if (dest == nullptr) return false;
  const bool ready = Ready(*dest);
  // Copied before the destination is freed, since the name lives inside it.
  const std::string name = dest->name;
  cupsFreeDests(1, dest);
  if (!ready) return false;
  const std::string document(title);
  const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, name.c_str(), document.c_str(), 0, nullptr);
  if (id == 0) return false;
  const char* type = format == JobFormat::kRaw ? CUPS_FORMAT_RAW : CUPS_FORMAT_PDF;
  // The final 1 marks this as the job's last document; when it is refused, the created job is
  // cancelled rather than left queued.
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.c_str(), id, document.c_str(), type, 1) !=
      HTTP_STATUS_CONTINUE) {
    cupsCancelJob2(CUPS_HTTP_DEFAULT, name.c_str(), id, 0);
    return false;
  }
  job->id = id;
  job->printer = name;
  return true;
}

bool WritePrintJob(PrintJob* job, std::string_view bytes) {
  if (job->id == 0) return false;
  // Empty bytes succeed without a request.
  return bytes.empty() || cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) ==
                              HTTP_STATUS_CONTINUE;
}

bool FinishPrintJob(PrintJob* job) {
  if (job->id == 0) return false;
  const bool taken = cupsFinishDocument(CUPS_HTTP_DEFAULT, job->printer.c_str()) == IPP_STATUS_OK;
  if (!taken) cupsCancelJob2(CUPS_HTTP_DEFAULT, job->printer.c_str(), job->id, 0);
  *job = PrintJob{};
  return taken;
}

void CancelPrintJob(PrintJob* job) {
  if (job->id == 0) return;
  // The open document is ended before the job is cancelled.
  cupsFinishDocument(CUPS_HTTP_DEFAULT, job->printer.c_str());
  cupsCancelJob2(CUPS_HTTP_DEFAULT, job->printer.c_str(), job->id, 0);
  *job = PrintJob{};
}

}  // namespace platform
