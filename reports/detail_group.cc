// Detail groups: a detail line printed once per record, with control
// breaks and page overflow.
#include <climits>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "data/relations/record_selections.h"
#include "data/relations/walk_matching.h"
#include "foundation/env_slots.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "params/bracket_expansion.h"
#include "reports/report_state.h"

namespace rt {

namespace {

constexpr const char kDefaultAtEnd[] = "StatMove('NEXT')==0";
constexpr uint16_t kUpStatMoves = 0x4;
constexpr uint16_t kLimitConditionSlot = 1;  // (9,1)

TextSlice View(const std::string& s) {
  return TextOf(s);
}

int32_t FromPageEnd(const ReportState& s, int32_t row) {
  return row < 0 ? s.device->pageLength + row : row;
}

// The last row the group at `d` may print on.
int32_t LastRow(const ReportState& s, size_t d) {
  const int32_t most = s.lines[d].options.maxline;
  if (most != kNoOption && most != 0) return FromPageEnd(s, most);
  for (size_t i = d + 1; i < s.lines.size(); i++) {
    if (s.lines[i].kind == LineKind::Fixed && !s.lines[i].conditional) return s.lines[i].row - 2;
  }
  return s.device->pageLength != 0 ? s.device->pageLength - 3 : INT32_MAX;
}

// The line where a group continues: going up from `from`, the nearest
// detail line, then `count` lines more; the table's size when none.
size_t ContinueAt(const ReportState& s, size_t from, int32_t count) {
  size_t i = from;
  while (i > 0 && s.lines[--i].kind != LineKind::Detail) {
  }
  if (s.lines[i].kind != LineKind::Detail) return s.lines.size();
  for (int32_t n = 0; n < count; n++) {
    if (i == 0) return s.lines.size();
    i--;
  }
  return i;
}

// Prints the lines after the group that repeat on every page, then the
// next page's lines before it, until the group's line comes round again or
// a printed line's CONTINUE% lets the group go on on this page.
Code Overflow(ReportState* s, size_t d) {
  s->flags |= reportflag::kOverflow;
  SettleOn(s, d + 1);
  for (size_t guard = 0; s->status < err::UserCanceled && s->current != d; guard++) {
    const size_t i = s->current;
    const ReportLine& line = s->lines[i];
    const int32_t most = line.options.maxline;
    const int32_t below = most != kNoOption            ? FromPageEnd(*s, most)
                          : s->device->pageLength != 0 ? s->device->pageLength
                                                       : INT32_MAX;
    const bool print =
        line.kind != LineKind::Detail && (i < d || (line.repeated && s->device->line < below));
    if (print) {
      if (Code code = PrintLine(s, line)) return s->status = code;
      if (line.options.continue_row != kNoOption &&
          s->device->line < FromPageEnd(*s, line.options.continue_row)) {
        const size_t at = ContinueAt(*s, i, line.options.continue_count);
        if (at == s->lines.size()) return s->status = err::ProcExecution;
        s->target_row +=
            line.options.linestep != kNoOption ? line.options.linestep : s->device->step;
        s->target_column = s->lines[at].column;
        s->current = d;
        break;
      }
    }
    if (guard > 2 * s->lines.size()) break;
    SettleOn(s, i + 1);
  }
  s->flags &= static_cast<uint16_t>(~reportflag::kOverflow);
  return s->status >= err::UserCanceled ? s->status : 0;
}

// The default end of a group, "(KEY$()>'[$]~')" with the key text for
// [$], computed without the evaluator: the current record's key is past
// every key that begins with the key text.
bool PastKeyRange(const ReportState& s) {
  if (s.file == 0) return false;
  AreaMark mark;
  const uint16_t key = currentKeyNumber(s.file);
  const TextSlice value = keyValueOfRecord(s.file, key);
  if (value.is_error()) return false;
  const TextSlice bound = ConcatText(View(s.key), T("~"));
  return CompareText(SubText(value, 0, keyLength(s.file, key, 0)), bound) > 0;
}

// Moves to the next record of the group: 1 read, 0 none, or an error.
Code ReadNext(ReportState* s, const KeptExpression& condition, const KeptExpression& atend) {
  if (!atend.source.empty()) return Holds(s, atend);
  if (s->file == 0) return 0;
  AreaMark mark;
  const Code code = WalkMatching(s->file, moveflag::kNext | kWalkMoveFirst, View(condition.source),
                                 View(s->key), nullptr);
  if (code >= err::UserCanceled) return s->status = code;
  return code == 0 ? 1 : 0;
}

}  // namespace

Code RunDetailGroup(ReportState* s) {
  if (s->no_record) return 0;
  const size_t d = s->current;
  const ReportLine& line = s->lines[d];
  const LineOptions& o = line.options;
  const KeptExpression condition = keepExpression(JoinConditions(
      JoinConditions(StringOf(EnvGet(slot::kMessagesGroup, kLimitConditionSlot)), s->detail),
      o.cond));
  const bool default_atend = o.atend.empty() && SysIntTest(sysvar::UpStat, kUpStatMoves);
  const KeptExpression atend = keepExpression(default_atend ? kDefaultAtEnd : o.atend);
  const KeptExpression brk = keepExpression(o.brk);
  KeptExpression break_end;  // empty: the default, PastKeyRange
  if (!o.brkend.empty()) {
    AreaMark mark;
    break_end = keepExpression(StringOf(ReplaceDollar(View(o.brkend), View(s->key))));
  }
  const int32_t last_row = LastRow(*s, d);
  const int32_t line_step = o.linestep != kNoOption ? o.linestep : s->device->step;
  const uint16_t selections = s->file != 0 ? SelectionCount(s->file) : 0;
  int32_t step = 0;
  bool printed = false, printed_on_page = false;
  while (s->status < err::UserCanceled) {
    bool full = false;
    const Code holds = Holds(s, condition);
    if (holds >= err::UserCanceled) break;
    if (holds == 1) {
      const int32_t row = s->target_row + step + o.extrastep;
      if (row > last_row) {
        full = true;
      } else {
        s->target_row = row;
        s->current = d;
        if (Code code = PrintLine(s, line)) {
          s->status = code;
          break;
        }
        step = line_step;
        printed = printed_on_page = true;
      }
    }
    if (!full) {
      const Code read = ReadNext(s, condition, atend);
      if (read != 1) break;
    }
    const Code ends = break_end.source.empty() ? (PastKeyRange(*s) ? 1 : 0) : Holds(s, break_end);
    if (ends != 0) break;
    const bool breaks = printed && !brk.source.empty() && Holds(s, brk) == 1;
    if (s->status >= err::UserCanceled) break;
    if (breaks || full || s->target_row >= last_row) {
      // A page that cannot take one record would be followed by such pages
      // without end.
      if (full && !printed_on_page) {
        s->status = err::ProcExecution;
        break;
      }
      if (Overflow(s, d) != 0) break;
      printed_on_page = false;
      step = 0;
    }
  }
  if (s->file != 0 && SelectionCount(s->file) != selections) ReleaseSelection(s->file);
  s->current = d;
  return s->status >= err::UserCanceled ? s->status : 0;
}

}  // namespace rt
