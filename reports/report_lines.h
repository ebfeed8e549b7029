// Report layouts: reading a layout file into the report line table
// (environment group 8) and each line into its parts.
//
// A line is a 5-character prefix (row in columns 1-2, column in 3-5; a
// short line reads as padded with spaces) and a body. Row 0 makes it a
// conditional line: a condition, a tab, and the body printed when the
// condition holds. A body is a template (pieces split at "|", each the edit
// mask of one field), a kind marker (0x17 fixed, 0x18 relative, 0x19
// detail; written twice: repeated on every page), the comma list of the
// fields' expressions, and optional line options after " /". A body without
// a marker is plain text. A line's condition and field expressions are kept
// expressions: scanned once for the run, however many records it prints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "expr/kept_expression.h"
#include "foundation/text_slice.h"

namespace rt {

inline constexpr uint16_t kReportLineGroup = 8;

enum class LineKind : uint8_t { Plain, Fixed, Relative, Detail };

// The line options; numbers hold kNoOption when absent.
inline constexpr int32_t kNoOption = INT32_MIN;
struct LineOptions {
  std::string atend, brkend, brk, cond;
  int32_t maxline = kNoOption, linestep = kNoOption, totalbase = 0, extrastep = 0;
  int32_t width = kNoOption;
  int32_t continue_row = kNoOption, continue_count = 0;
};

struct ReportLine {
  uint16_t row = 0, column = 0;
  bool conditional = false;
  KeptExpression condition;
  LineKind kind = LineKind::Plain;
  bool repeated = false;
  std::string plain;  // the body of a plain line
  std::vector<std::string> pieces;
  std::vector<KeptExpression> expressions;
  LineOptions options;
};

// Parses one line of the table.
ReportLine parseReportLine(TextSlice text);

// Reads the layout file (looked for as given, then in the data folders)
// into group 8 and parses its lines into `lines`. ":INCLUDE file" puts the
// file's lines in place of the directive; ":DYNAMIC_LINE file" adds each of
// its lines as a conditional line. 164 with the file name as error text when
// the file or a directive's file cannot be read, or a file includes itself
// (directly or through others) or the nesting passes kMaxReportIncludes;
// group 8's own codes. Gives the number of lines added to group 8 in
// *count, also on failure.
Code loadReportLines(TextSlice file, std::vector<ReportLine>* lines, uint16_t* count);

}  // namespace rt
