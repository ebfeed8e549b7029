// Positions and prints the lines of a report.
#include <algorithm>

#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "expr/arrays.h"
#include "expr/evaluate.h"
#include "expr/numbers.h"
#include "expr/variables.h"
#include "format/edit_mask.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "params/bracket_expansion.h"
#include "reports/devices.h"
#include "reports/report_state.h"

namespace rt {

namespace {

// The longest run of '#' and digits that PreparePiece rewrites. A longer run leaves the piece
// unchanged.
constexpr uint16_t kMaxDecimalsRun = 16;

TextSlice View(const std::string& s) {
  return TextOf(s);
}

// ",." followed by "#" marks a run of "#" and digits that becomes the
// current decimals (_DX, else _PRECIS); ",." followed by a number n takes
// them from the first character of _Vn$, when that is a digit. Zero-padded
// to the run's width. Other pieces stay as they are.
TextSlice PreparePiece(TextSlice piece) {
  // Only the first ",." in the piece is considered.
  const uint16_t at = FindText(piece, T(",."), true);
  if (at == NotFound) return piece;
  const uint16_t start = static_cast<uint16_t>(at + 2);
  uint16_t end = start;
  while (end < piece.len &&
         (piece.ptr[end] == '#' || (piece.ptr[end] >= '0' && piece.ptr[end] <= '9'))) {
    end++;
  }
  // For example, with "9,.##" the run is "##". With _DX 0 and _PRECIS 2, decimals is 2, padded to
  // width 2 as "02", which gives "9,.02".
  if (end == start || end - start > kMaxDecimalsRun) return piece;
  int decimals;
  if (piece.ptr[start] == '#') {
    // A nonzero _DX takes precedence over _PRECIS.
    decimals = SysIntGet(sysvar::Dx) != 0 ? SysIntGet(sysvar::Dx) : SysIntGet(sysvar::Precis);
  } else {
    const ScreenFieldRef ref =
        screenFieldVariable(static_cast<uint16_t>(TextToInt(SubText(piece, start, end - start))));
    // A failed lookup or a first character that is not a digit leaves the piece unchanged.
    if (ref.code != 0 || ref.letter < '0' || ref.letter > '9') return piece;
    decimals = ref.letter - '0';
  }
  char digits[kMaxDecimalsRun + kIntTextSize];
  const TextSlice run = IntToTextPadded(static_cast<int16_t>(decimals),
                                        static_cast<uint16_t>(end - start), '0', digits);
  return OverlayText(piece, start, run);
}

// The text of field n (1-based) of the line; an error value stops the line.
TextSlice FieldText(ReportState* s, const ReportLine& line, size_t n) {
  // n must lie between 1 and the number of pieces. An expression list shorter than the piece list
  // leaves the later fields without expressions.
  const std::string& piece_text = line.pieces[n - 1];
  const TextSlice piece = View(piece_text);
  const KeptExpression* expression =
      n <= line.expressions.size() ? &line.expressions[n - 1] : nullptr;
  TextSlice value;
  bool number = false;
  if (expression == nullptr || expression->source.empty()) {
    // A field without an expression prints its piece as it is, except on a detail line with a data
    // file, where field n of the current record is read.
    if (line.kind != LineKind::Detail || s->file == 0) return piece;
    value = readField(s->file, static_cast<uint16_t>(n));
    if (value.is_error()) return piece;
  } else {
    const Code code = evaluate(*expression);
    // On an evaluation error, the bare piece is printed in place of the value.
    if (code >= err::FirstError) return piece;
    // Code 1 takes the top value as text. Any other success code treats it as a number.
    if (code == 1) {
      value = Top();
    } else {
      const int64_t v = valueOf(Top());
      if (line.options.totalbase != 0) {
        // With TOTALBASE% set, field n adds its value to _# element totalbase + n - 1. For
        // example, totalbase 10 and field 3 add to element 12.
        const int64_t element = line.options.totalbase + static_cast<int64_t>(n) - 1;
        if (Code failed = accumulate(T("_#"), &element, 1, v)) return ErrorText(failed);
      }
      value = numberToText(v, precision());
      number = true;
    }
  }
  TextSlice mask = PreparePiece(piece);
  if (FindChar(mask, '[', true) != NotFound) mask = ExpandWithNames(mask, T(""));
  if (mask.is_error()) return mask;
  // A number with empty text prints as blanks the width of the mask.
  if (number && value.empty()) return RepeatText(T(" "), mask.len);
  // The number flag picks mask type 1 for numbers and kMaskAnyType for text.
  return applyMask(mask, value, number ? 1 : kMaskAnyType);
}

}  // namespace

std::string JoinConditions(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + "&&" + b;
}

Code Holds(ReportState* s, const KeptExpression& condition) {
  const Code code = evaluateCondition(condition);
  // Only codes at or above UserCanceled are stored. A plain 0 or 1 leaves the status alone.
  if (code >= err::UserCanceled) s->status = code;
  return code;
}

void SettleOn(ReportState* s, size_t index) {
  const size_t count = s->lines.size();
  for (size_t tries = 0; s->status < err::UserCanceled; tries++) {
    if (index >= count) {
      if ((s->flags & reportflag::kOverflow) == 0 || tries > count) {
        s->flags |= reportflag::kEndOfTable;
        s->current = count;
        return;
      }
      index = 0;
    }
    const ReportLine& line = s->lines[index];
    if (!line.conditional || Holds(s, line.condition) == 1) break;
    index++;
  }
  // On a condition error, current and the targets are left as they were.
  if (s->status >= err::UserCanceled) return;
  s->current = index;
  const ReportLine& line = s->lines[index];
  const DeviceRecord& d = *s->device;
  if (line.conditional || line.kind == LineKind::Relative) {
    const int32_t previous = index > 0 ? s->lines[index - 1].row : 0;
    const int32_t delta = line.row == 0 ? d.step : line.row - previous;
    s->target_row = d.line + delta - (d.column == 1 ? d.step : 0);
  } else {
    // Fixed and detail lines use their row as an absolute target.
    s->target_row = line.row;
  }
  s->target_column = line.column;
}

Code PrintLine(ReportState* s, const ReportLine& line) {
  DeviceRecord* d = s->device;
  // Negative or oversized targets are clamped to the range a uint16_t can hold.
  const int32_t row = std::clamp<int32_t>(s->target_row, 0, 65535);
  if (Code code = moveDeviceTo(d, static_cast<uint16_t>(row), s->target_column)) return code;
  if (d->line == 1) publishDevice(d, true);
  const uint16_t width = d->width;
  // WD overrides the device width for this line only.
  if (line.options.width != kNoOption) d->width = static_cast<uint16_t>(line.options.width);
  Code code = 0;
  if (line.kind == LineKind::Plain) {
    code = printText(d, View(line.plain));
  } else {
    // A field and the space after it go out as one text: the position moves
    // over them as over two.
    for (size_t n = 1; code == 0 && n <= line.pieces.size(); n++) {
      AreaMark mark;
      TextSlice text = FieldText(s, line, n);
      // Every field but the last gets one trailing space.
      if (!text.is_error() && n < line.pieces.size()) text = ConcatText(text, T(" "));
      code = text.is_error() ? SliceStatus(text) : printText(d, text);
    }
  }
  // The width is restored whatever printing returned.
  d->width = width;
  return code;
}

}  // namespace rt
