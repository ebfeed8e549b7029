/*
 * Runs a report. It checks the start condition, loads the layout, and opens the device unless the
 * caller gave one. It then calls RecordLoop, which calls Pass for each record the record condition
 * accepts and repeats while the continuation condition holds. Pass steps through the line table
 * with SettleOn, printing each line or running its detail group, until the table ends or an error
 * occurs. ReportState carries the status, flags, current line, file, key and device between these
 * calls. AuxGuard restores _AUX on every return, and runReport removes the loaded lines and closes
 * a device it opened itself.
 */
#include "reports/report_run.h"

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "data/relations/record_selections.h"
#include "data/relations/walk_matching.h"
#include "expr/arrays.h"
#include "expr/evaluate.h"
#include "expr/variables.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/messages.h"
#include "foundation/separated_lists.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "params/definition_files.h"
#include "reports/devices.h"
#include "reports/report_state.h"

namespace rt {

namespace {

constexpr const char kProgressModes[] = ",PROGRESS,NONE";
// Built when there is no continuation condition but the file has an N_LINE field. It holds while
// IER() is below 2 and KEY$() is at most the report key followed by 'z'. The %s takes the key.
constexpr const char kLinesContinuation[] = "(IER()<2&&KEY$()<='%s'+'z')";
constexpr uint16_t kAuxStatKeepTotals = 0x1;
constexpr uint16_t kAuxStatReportBits = 0x7;
// Used only when "_#" does not exist yet. An existing array keeps its bound and contents.
constexpr int64_t kAccumulators = 255;  // upper bound of "_#" when the report makes it
constexpr uint16_t kScanFirst = moveflag::kNext;
constexpr uint16_t kScanAfter = moveflag::kNext | kWalkMoveFirst;

TextSlice View(const std::string& s) {
  return TextOf(s);
}

struct Conditions {
  // Limit items 1 to 3. default_continuation marks a continuation built from kLinesContinuation.
  KeptExpression start, record, continuation;
  std::string detail;
  bool default_continuation = false;
};

// Restores _AUX and clears the report bits of _AUXSTAT on every path.
class AuxGuard {
 public:
  // _AUX is zero during the run and gets its old value back in the destructor.
  AuxGuard() : aux_(SysIntGet(sysvar::Aux)) { SysIntSet(sysvar::Aux, 0); }
  ~AuxGuard() {
    SysIntSetBits(sysvar::AuxStat, kAuxStatReportBits, false);
    SysIntSet(sysvar::Aux, aux_);
  }
  AuxGuard(const AuxGuard&) = delete;
  AuxGuard& operator=(const AuxGuard&) = delete;

 private:
  int16_t aux_;
};

Code EnsureAccumulators() {
  AreaMark mark;
  if (lookup(T("_#(")).index != NotFound) return 0;
  return defineArray(T("_#"), &kAccumulators, 1, T(""));
}

// The current record's key text in the current key.
std::string RecordKey(uint16_t file) {
  AreaMark mark;
  return StringOf(keyValueOfRecord(file, currentKeyNumber(file)));
}

// Scans to the next record for the caller's condition; an error of 122
// and above, else 0 (whether a record was found or not).
Code Scan(ReportState* s, const std::string& condition, uint16_t mode) {
  AreaMark mark;
  const Code code = WalkMatching(s->file, mode, View(condition), View(s->key), nullptr);
  // Any nonzero walk code sets no_record. Codes below UserCanceled count as "no record" rather
  // than as failure.
  s->no_record = code != 0;
  return code >= err::UserCanceled ? code : 0;
}

// One pass over the line table.
Code Pass(ReportState* s) {
  // Flags are cleared at the start of each pass, so no end-of-table or overflow state carries over
  // from a previous pass.
  s->flags = 0;
  publishDevice(s->device, false);
  SettleOn(s, 0);
  while (s->status < err::UserCanceled && (s->flags & reportflag::kEndOfTable) == 0) {
    const ReportLine& line = s->lines[s->current];
    const Code code = line.kind == LineKind::Detail ? RunDetailGroup(s) : PrintLine(s, line);
    if (code != 0) s->status = code;
    if (s->status >= err::UserCanceled) break;
    SettleOn(s, s->current + 1);
  }
  if (s->status >= err::UserCanceled) return s->status;
  if (Code code = moveDeviceTo(s->device, 1, 1)) return s->status = code;
  return (s->flags & reportflag::kCancelled) != 0 ? err::UserCanceled : 0;
}

// The record loop: passes while the continuation condition holds.
Code RecordLoop(ReportState* s, const Conditions& c, const ReportRequest& r) {
  const std::string caller = StringOf(r.condition);
  const KeptExpression caller_holds = keepExpression(caller);
  const std::string copies_expression = StringOf(r.copies);
  // Gives 0 only when the text matches none of "", PROGRESS and NONE, in which case it is run as
  // an expression at each reset.
  const uint16_t progress = ListFind(T(kProgressModes), r.progress, ',');
  uint16_t scan_mode = kScanFirst;
  for (;;) {
    // Copies are evaluated on each iteration. Negative values count as 0, and copies 2 prints
    // three passes.
    int16_t copies = copies_expression.empty() ? 0 : evaluateInteger(View(copies_expression));
    if (copies < 0) copies = 0;
    std::string key;
    // Only with a file and no record condition does the loop scan by itself. Otherwise key stays
    // empty.
    if (s->file != 0 && c.record.source.empty()) {
      if (Code code = Scan(s, caller, scan_mode)) return code;
      key = RecordKey(s->file);
    }
    const Code record_holds = Holds(s, c.record);
    if (record_holds >= err::UserCanceled) return record_holds;
    if (record_holds == 1) {
      // The page is saved so that every copy starts from the same page number.
      const uint16_t page = s->device->page;
      for (int16_t copy = 0; copy <= copies; copy++) {
        // Each extra copy re-reads the record by its saved key and scans from it again, so the
        // copy prints the same records. A failed re-read gives InternalError.
        if (copy > 0 && s->file != 0) {
          ReleaseSelection(s->file);
          AreaMark mark;
          if (readByKey(s->file, kCurrentKeyNumber, View(key), 0) != filestatus::kFound) {
            return err::InternalError;
          }
          if (Code code = Scan(s, caller, kScanFirst)) return code;
        }
        s->device->page = page;
        s->status = 0;
        if (Code code = CanPush(kReportCopyEntries)) return code;
        // Totals are cleared for each copy unless bit 0x1 of _AUXSTAT keeps them.
        if (!SysIntTest(sysvar::AuxStat, kAuxStatKeepTotals)) {
          if (Code code = execute(T("_#('CLS')"))) return code;
        }
        if (Code code = Pass(s)) return code;
      }
    }
    // A reset needs the end of the table, no continuation or only the built one, and one of three
    // things: no file, an unmoved key, or a caller condition that is now false. Later scans then
    // use kScanAfter.
    if ((s->flags & reportflag::kEndOfTable) != 0 &&
        (c.continuation.source.empty() || c.default_continuation) &&
        (s->file == 0 || key == RecordKey(s->file) || Holds(s, caller_holds) == 0)) {
      s->status = 0;
      s->flags = 0;
      scan_mode = kScanAfter;
      if (progress == 0 && !r.progress.empty()) {
        if (Code code = execute(r.progress)) return code;
      }
    }
    // Any kStop flag or an error status ends the loop with the status.
    if ((s->flags & reportflag::kStop) != 0 || s->status >= err::UserCanceled) return s->status;
    if (c.continuation.source.empty()) return 0;
    const Code goes_on = Holds(s, c.continuation);
    // When the continuation is not true, the loop ends: an error is returned as it is, and false
    // gives 0.
    if (goes_on != 1) return goes_on >= err::UserCanceled ? goes_on : 0;
  }
}

Conditions ReadLimits(const ReportRequest& r, const ReportState& s) {
  Conditions c;
  AreaMark mark;
  // The items are split at commas and trimmed. For example, "A,,C" gives start A, an empty record
  // condition and continuation C.
  c.start = keepExpression(StringOf(TrimText(ListItem(r.limits, ',', 1), 3)));
  c.record = keepExpression(StringOf(TrimText(ListItem(r.limits, ',', 2), 3)));
  c.continuation = keepExpression(StringOf(TrimText(ListItem(r.limits, ',', 3), 3)));
  // The detail condition joins item 4 with the caller's condition.
  c.detail =
      JoinConditions(StringOf(TrimText(ListItem(r.limits, ',', 4), 3)), StringOf(r.condition));
  if (c.continuation.source.empty() && s.file != 0 &&
      fieldNumber(s.file, T("N_LINE")) != NotFound) {
    const TextSlice text = FormatText(1024, kLinesContinuation, s.key.c_str());
    c.continuation = keepExpression(StringOf(text));
    c.default_continuation = true;
  }
  return c;
}

}  // namespace

Code runReport(const ReportRequest& r) {
  AuxGuard aux;
  if (Code code = EnsureAccumulators()) return code;
  // An empty or failed layout name gives FileNotFound, with message 0010 as the error text.
  if (r.file.is_error() || TrimText(r.file, 3).empty()) {
    AreaMark mark;
    return SetErrorText(err::FileNotFound, MessageText(T("0010 Not defined")), false);
  }
  ReportState s;
  s.file = currentFile(0);
  s.key = StringOf(r.key);
  const Conditions c = ReadLimits(r, s);
  s.detail = c.detail;
  const Code starts = Holds(&s, c.start);
  if (starts >= err::UserCanceled) return starts;
  // A false start condition gives OutOfData before any layout is read or device is opened.
  if (starts == 0) return err::OutOfData;
  // The layout is read before the device opens: a file device is rewritten
  // when it opens, and a layout that cannot be read must leave it alone.
  uint16_t count = 0;
  Code code = loadReportLines(r.file, &s.lines, &count);
  DeviceRecord opened;
  s.device = r.open_device != nullptr ? r.open_device : &opened;
  // The device is opened here only when the layout loaded and the caller gave no device.
  const bool own_device = code == 0 && r.open_device == nullptr;
  if (own_device) {
    if (Code open = openDevice(r.device, &opened)) {
      // The loaded lines leave group 8 when the open fails.
      DropNewestLines(kReportLineGroup, count);
      return open;
    }
  }
  if (code == 0) code = RecordLoop(&s, c, r);
  // Codes up to UserCanceled count as success.
  if (code <= err::UserCanceled) code = 0;  // warnings and a cancel are success
  DropNewestLines(kReportLineGroup, count);
  if (own_device) {
    // endDevice runs only after success, and closeDevice always runs. The first failure among them
    // is the one returned.
    const Code ended = code == 0 ? endDevice(&opened) : 0;
    const Code closed = closeDevice(&opened);
    if (code == 0) code = ended != 0 ? ended : closed;
  }
  return code;
}

}  // namespace rt
