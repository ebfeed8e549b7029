/*
 * Reads a report layout file, following :INCLUDE and :DYNAMIC_LINE directives, into group 8 and a
 * matching vector of parsed lines. loadReportLines sets up a Loader and calls LoadFile. LoadFile
 * reads the whole file into the line queue, copies each line out, and hands it to AddLine, or to
 * Directive when ':' follows the prefix. Directive calls back into LoadFile. AddLine pushes the
 * raw text to group 8 and appends parseReportLine's result, so count, vector and group grow
 * together. The Loader's stack of open names refuses cycles and excess depth.
 */
#include "reports/report_lines.h"

#include <array>
#include <climits>

#include "expr/evaluate.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/limits.h"
#include "foundation/params.h"
#include "foundation/separated_lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "params/definition_files.h"

namespace rt {

namespace {

// The width of the row/column prefix. A directive's ':' sits right after it.
constexpr uint16_t kPrefix = 5;
constexpr char kFixed = 0x17, kRelative = 0x18, kDetail = 0x19;
constexpr const char kDirectives[] = ":INCLUDE,:DYNAMIC_LINE";
constexpr const char kDynamicPrefix[] = "    1";

// The name is looked up first, so an absent option (kNoOption) is told apart from one whose value
// is zero.
int32_t NumberOption(TextSlice options, const char* name) {
  AreaMark mark;
  if (ParamFind(options, T(name), 0).start == NotFound) return kNoOption;
  return TextToInt(ParamValue(options, T(name), kParamUnquote));
}

LineOptions ParseOptions(TextSlice options) {
  AreaMark mark;
  LineOptions o;
  const auto text = [&](const char* name) {
    return StringOf(ParamValue(options, T(name), kParamUnquote));
  };
  o.atend = text("ATEND$");
  o.brkend = text("BRKEND$");
  o.brk = text("BREAK$");
  o.cond = text("COND$");
  o.maxline = NumberOption(options, "MAXLINE%");
  o.linestep = NumberOption(options, "LINESTEP%");
  // TOTALBASE% and EXTRASTEP% fall back to 0 rather than kNoOption, like their LineOptions
  // defaults.
  const int32_t base = NumberOption(options, "TOTALBASE%");
  o.totalbase = base == kNoOption ? 0 : base;
  const int32_t extra = NumberOption(options, "EXTRASTEP%");
  o.extrastep = extra == kNoOption ? 0 : extra;
  o.width = NumberOption(options, "WD");
  const TextSlice cont = ParamValue(options, T("CONTINUE%"), kParamUnquote);
  if (!cont.empty()) {
    // CONTINUE% is written "row:count". For example, "3:2" gives continue_row 3 and continue_count
    // 2.
    o.continue_row = ListItemInt(cont, ':', 1);
    o.continue_count = ListItemInt(cont, ':', 2);
  }
  return o;
}

void ParseBody(TextSlice body, ReportLine* line) {
  // The first marker of any of the three kinds decides the kind. The same marker repeated right
  // after it makes the line repeated.
  uint16_t marker = FindAnyChar(body, T("\x17\x18\x19"), true);
  if (marker == NotFound) {
    line->plain = StringOf(body);
    return;
  }
  const char m = body.ptr[marker];
  line->kind = m == kFixed      ? LineKind::Fixed
               : m == kRelative ? LineKind::Relative
                                : LineKind::Detail;
  uint16_t start = static_cast<uint16_t>(marker + 1);
  if (start < body.len && body.ptr[start] == m) {
    line->repeated = true;
    start++;
  }
  // The text before the marker is the template, split into one piece per field at '|'. The comma
  // list after the marker gives one expression per field.
  const TextSlice pieces = SubText(body, 0, marker);
  for (uint16_t i = 1, n = ListCount(pieces, '|'); i <= n; i++) {
    line->pieces.push_back(StringOf(ListItem(pieces, '|', i)));
  }
  // A length of 65535 reads to the end of the text.
  const TextSlice rest = SubText(body, start, 65535);
  const uint16_t slash = FindText(rest, T(" /"), false);
  const TextSlice list = SubText(rest, 0, slash == NotFound ? rest.len : slash);
  for (uint16_t i = 1, n = ListCount(list, ','); i <= n; i++) {
    line->expressions.push_back(keepExpression(StringOf(ListItem(list, ',', i))));
  }
  if (slash != NotFound) line->options = ParseOptions(SubText(rest, slash + 1, 65535));
}

// State shared by one load: the output vector and count, and the CaseText names of the files
// currently being read, outermost first.
struct Loader {
  std::vector<ReportLine>* lines;
  uint16_t* count;
  std::array<std::string, kMaxReportIncludes> open;  // files being read, outermost first
  int depth = 0;
};

// Group 8 is pushed first, so the count and vector grow only when the push succeeded.
Code AddLine(Loader* l, TextSlice text) {
  if (Code code = EnvPush(kReportLineGroup, text)) return code;
  (*l->count)++;
  l->lines->push_back(parseReportLine(text));
  return 0;
}

Code NotReadable(TextSlice name) {
  return SetErrorText(err::FileNotFound, name, false);
}

Code LoadFile(Loader* l, TextSlice name, bool dynamic);

// A directive line: its file's lines in its place.
Code Directive(Loader* l, TextSlice line) {
  AreaMark mark;
  const TextSlice body = SubText(line, kPrefix, 65535);
  const uint16_t space = FindChar(body, ' ', true);
  const TextSlice word = CaseText(SubText(body, 0, space), 1);
  // Gives 1 for :INCLUDE, 2 for :DYNAMIC_LINE, and 0 for any other word, in which case the line is
  // kept as an ordinary line.
  const uint16_t which = ListFind(T(kDirectives), word, ',');
  if (which == 0) return AddLine(l, line);
  const TextSlice rest = TrimText(SubText(body, space == NotFound ? body.len : space, 65535), 3);
  // Only the first word after the directive is used. It is evaluated to get the file name.
  const TextSlice argument = TrimText(SubText(rest, 0, FindChar(rest, ' ', false)), 3);
  const TextSlice name = evaluateText(argument);
  // An evaluation error or an empty name is reported as an unreadable file, named by the argument
  // text.
  if (name.is_error() || name.empty()) return NotReadable(argument);
  return LoadFile(l, name, which == 2);
}

Code LoadFile(Loader* l, TextSlice name, bool dynamic) {
  AreaMark mark;
  const std::string key = StringOf(CaseText(name, 1));
  // A file already open further up is refused. For example, if A includes B and B includes A, the
  // second A fails.
  for (int i = 0; i < l->depth; i++) {
    if (l->open[i] == key) return NotReadable(name);
  }
  if (l->depth == kMaxReportIncludes) return NotReadable(name);
  const LineLoad load = LoadWholeFile(name, 0);
  // err::Any from the load becomes the not-found error naming the file. Other codes pass through.
  if (load.code == err::Any) return NotReadable(name);
  if (load.code != 0) return load.code;
  // The name is pushed before the lines are read, so nested loads see it.
  l->open[l->depth++] = key;
  Code code = 0;
  for (uint16_t i = 0; code == 0 && i < load.count; i++) {
    AreaMark line_mark;
    // Copied: the queue's views move as group 8 grows.
    const TextSlice line = CopyText(NewestLine(kLineQueue, load.count, i));
    // kDynamicPrefix parses as row 0, column 1, so each line becomes a conditional line.
    // Directives inside a dynamic file are not expanded.
    if (dynamic) {
      code = AddLine(l, ConcatText(T(kDynamicPrefix), line));
    } else if (line.len > kPrefix && line.ptr[kPrefix] == ':') {
      code = Directive(l, line);
    } else {
      code = AddLine(l, line);
    }
  }
  // The stack and the queue unwind on failure too. Lines already added stay in group 8 and in
  // *count.
  l->depth--;
  DropNewestLines(kLineQueue, load.count);
  return code;
}

}  // namespace

ReportLine parseReportLine(TextSlice text) {
  AreaMark mark;
  ReportLine line;
  std::array<char, kPrefix> prefix;
  // A line shorter than the prefix reads as if padded with spaces.
  prefix.fill(' ');
  for (uint16_t i = 0; i < kPrefix && i < text.len; i++) prefix[i] = text.ptr[i];
  // The row comes from the first two characters and the column from the next three, each trimmed.
  // For example, " 3 12Total" gives row 3, column 12 and body "Total".
  line.row = static_cast<uint16_t>(TextToInt(TrimText(MakeText(prefix.data(), 2), 3)));
  line.column = static_cast<uint16_t>(TextToInt(TrimText(MakeText(prefix.data() + 2, 3), 3)));
  TextSlice body = SubText(text, kPrefix, 65535);
  if (line.row == 0) {
    line.conditional = true;
    const uint16_t tab = FindChar(body, '\t', true);
    line.condition = keepExpression(StringOf(SubText(body, 0, tab)));
    // With no tab, the whole body is the condition. An empty remainder becomes one space, so the
    // line still parses as plain text.
    body = tab == NotFound ? T("") : SubText(body, tab + 1, 65535);
    if (body.empty()) body = T(" ");
  }
  ParseBody(body, &line);
  return line;
}

Code loadReportLines(TextSlice file, std::vector<ReportLine>* lines, uint16_t* count) {
  *count = 0;
  Loader l{lines, count, {}, 0};
  return LoadFile(&l, file, false);
}

}  // namespace rt
