/*
 * Expands bracketed expressions in a loop. InnerPair finds the innermost leftmost pair after
 * `from`, ContentValue looks the content up or evaluates it, and Shape trims and quotes the value.
 * The text is then rebuilt around the value as a new string-area entry that replaces the previous
 * one. Without kRescan the search resumes after the inserted value, so brackets inside a value
 * stay literal. With kRescan `from` stays where it was and inserted text is expanded in its turn,
 * up to kMaxBracketExpansions times. Brace escapes become brackets only after the loop, so they
 * never open an expansion.
 */
#include "params/bracket_expansion.h"

#include <cstring>

#include "expr/evaluate.h"
#include "expr/numbers.h"
#include "foundation/limits.h"
#include "foundation/params.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "paths/command_line.h"
#include "paths/file_system.h"

namespace rt {

namespace {

// The value of a name: the name list's entry, the command line's named
// value, or the environment variable; null when none has it.
TextSlice LookUp(TextSlice name, TextSlice names) {
  // The name list wins, then the command line's named value, then the environment; an empty value
  // counts as absent and falls through to the next source.
  if (ParamFind(names, name, 0).code == 0)
    return ParamValue(names, name, kParamUnquote | kParamNormalize);
  TextSlice value = NamedValue(name);
  if (!value.empty()) return value;
  value = EnvironmentValue(name);
  return value.empty() ? ErrorText(err::Any) : value;
}

// The value that replaces a bracket's content, before trimming and quoting.
TextSlice ContentValue(TextSlice content, uint16_t bits, TextSlice names) {
  if ((bits & expand::kLookUpNames) != 0) {
    const TextSlice found = LookUp(content, names);
    if (!found.is_error()) return found;
  }
  // A content ending in "%" is never evaluated: with name lookup a missed name gives an empty
  // text, otherwise "[50%]" becomes "50%".
  if (content.len > 0 && content.ptr[content.len - 1] == '%') {
    return (bits & expand::kLookUpNames) != 0 ? T("") : content;
  }
  AreaMark mark;
  // Above 1 is an error, 1 leaves a text on top, and 0 leaves a number that topToText writes out.
  const Code kind = evaluate(content);
  if (kind > 1) return ErrorText(kind);
  if (kind == 1) return mark.Result(Top());
  const TextSlice number = topToText();
  // A number that writes as an empty text becomes "0" unless kEmptyNumberStays is set.
  if (number.empty() && (bits & expand::kEmptyNumberStays) == 0) return mark.Result(T("0"));
  return mark.Result(number);
}

TextSlice Shape(TextSlice value, uint16_t bits) {
  // The value is trimmed before quoting, so the quotes enclose the trimmed value.
  if ((bits & expand::kKeepBlanks) == 0) value = TrimText(value, 3);
  if ((bits & expand::kQuote) == 0) return value;
  return QuoteText(value, (bits & expand::kDoubleQuote) != 0 ? '"' : '\'');
}

// "\{" becomes "[" and "\}" becomes "]"; a doubled brace ("\{{") leaves a
// backslash and one brace.
TextSlice BraceEscapes(TextSlice t) {
  AreaMark mark;
  // t.len bytes are enough because each escape writes no more than it reads: "\{{" (3 bytes)
  // writes "\{" (2), and "\{" (2) writes "[" (1).
  char* out = PushBytesAddress(t.len, 255);
  if (out == nullptr) return ErrorText(err::OutOfMemory);
  uint16_t n = 0;
  for (uint32_t i = 0; i < t.len; i++) {
    const char c = t.ptr[i];
    const char brace = i + 1 < t.len ? t.ptr[i + 1] : '\0';
    if (c == '\\' && (brace == '{' || brace == '}')) {
      if (i + 2 < t.len && t.ptr[i + 2] == brace) {
        out[n++] = '\\';
        out[n++] = brace;
        i += 2;
      } else {
        out[n++] = brace == '{' ? '[' : ']';
        i++;
      }
      continue;
    }
    out[n++] = c;
  }
  return mark.Result(MakeText(out, n));
}

}  // namespace

TextSlice ExpandBrackets(TextSlice text, uint16_t bits, TextSlice names) {
  if (text.is_error()) return text;
  AreaMark mark;
  const bool plain = (bits & expand::kPlainSearch) != 0;
  TextSlice t = text;
  uint32_t from = 0;
  uint32_t rescans = 0;
  for (;;) {
    const TextSpan span =
        InnerPair(SubText(t, static_cast<int32_t>(from), NotFound), plain, '[', ']');
    if (span.start == NotFound) break;
    if ((bits & expand::kRescan) != 0 && ++rescans > kMaxBracketExpansions) {
      return ErrorText(err::LoopFailure);
    }
    // In "a[b]c" with from 0, a span starting at 2 with length 1 gives open 1 and close 3.
    const uint32_t open = from + span.start - 1;
    const uint32_t close = from + span.start + span.len;
    const TextSlice content = SubText(t, static_cast<int32_t>(open + 1), span.len);
    const TextSlice value = Shape(ContentValue(content, bits, names), bits);
    if (value.is_error()) return value;
    // The pair and its content are replaced by the value: "a[b]c" with the value "xy" is 5 - 3 + 2
    // = 6 bytes.
    const uint32_t size = t.len - (close + 1 - open) + value.len;
    if (size > kMaxTextLength) return ErrorText(err::StringTooLong);
    char* out = PushBytesAddress(static_cast<uint16_t>(size), 255);
    if (out == nullptr) return ErrorText(err::OutOfMemory);
    std::memcpy(out, t.ptr, open);
    std::memcpy(out + open, value.ptr, value.len);
    std::memcpy(out + open + value.len, t.ptr + close + 1, t.len - close - 1);
    const TextSlice expanded = MakeText(out, size);
    if ((bits & expand::kRescan) == 0) from = open + value.len;
    // Everything pushed since the mark is dropped and only the new text is kept, so each pass
    // leaves one copy rather than one copy per expansion.
    t = ReleasePush(mark.mark(), expanded);
    if (t.is_error()) return t;
  }
  if ((bits & expand::kBraceEscapes) != 0) t = BraceEscapes(t);
  return mark.Result(t);
}

TextSlice ExpandWithNames(TextSlice text, TextSlice names) {
  return ExpandBrackets(
      text, expand::kPlainSearch | expand::kLookUpNames | expand::kEmptyNumberStays, names);
}

TextSlice ReplaceDollar(TextSlice text, TextSlice value) {
  // On failure the input text is returned unchanged.
  const TextSlice replaced = ReplaceText(text, T("[$]"), value, true);
  return replaced.is_error() ? text : replaced;
}

}  // namespace rt
