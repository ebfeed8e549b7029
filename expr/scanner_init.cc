// Making a cursor: validating an expression text, removing its spaces and
// expanding its input macros.
#include <cstring>
#include <string_view>

#include "expr/scan_text.h"
#include "expr/scanner.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

// An input macro: the call NAME(x;...) becomes head, x, tail.
struct Macro {
  const char* name;  // up to and including its "("
  const char* head;
  const char* tail;
};

// The number form first: its expansion holds no macro, and a text macro in
// its argument is expanded on a later round.
constexpr Macro kMacros[] = {
    {"_ACCEPT#(", "FN#VALN(FN$TRIM(FN$PARM(_$(.envvar;.dialog);", ");'FIT'))"},
    {"_ACCEPT$(", "FN$TRIM(FN$PARM(_$(.envvar;.dialog);", ");'FIT')"},
};

struct Validation {
  Code error = 0;
  uint16_t rest = 0;    // 147: where the error text starts
  uint16_t spaces = 0;  // spaces outside quotes
};

// One pass over the text as given: parentheses are counted and every run of
// spaces must touch a delimiter on one side. A text of nothing but spaces is
// an empty expression, not an error: no operand touches the run.
Validation Validate(TextSlice t) {
  Validation v;
  uint32_t opens = 0;
  uint32_t closes = 0;
  for (uint32_t i = 0; i < t.len; i++) {
    const unsigned char c = t.at(static_cast<uint16_t>(i));
    if (c == '(') {
      opens++;
    } else if (c == ')') {
      closes++;
    } else if (IsQuote(c)) {
      i = ClosingQuote(t.ptr, static_cast<uint16_t>(i), t.len);
      if (i == NotFound) break;
    } else if (c == ' ') {
      uint32_t j = i;
      while (j < t.len && t.ptr[j] == ' ') j++;
      v.spaces = static_cast<uint16_t>(v.spaces + (j - i));
      const bool before = i > 0 && IsDelimiter(t.at(static_cast<uint16_t>(i - 1)));
      const bool after = j < t.len && IsDelimiter(t.at(static_cast<uint16_t>(j)));
      const bool alone = i == 0 && j == t.len;
      if (!before && !after && !alone && v.error == 0) {
        v.error = err::SyntaxError;
        v.rest = static_cast<uint16_t>(j);
      }
      i = j - 1;
    }
  }
  if (opens != closes) v.error = err::LoopFailure;
  return v;
}

// The text without its spaces outside quotes, pushed; quoted stretches are
// copied whole, an unclosed one to the end.
TextSlice RemoveSpaces(TextSlice t, uint16_t spaces) {
  const uint16_t n = static_cast<uint16_t>(t.len - spaces);
  char* out = PushBytesAddress(n, 255);
  if (out == nullptr) return ErrorText(err::OutOfMemory);
  uint16_t used = 0;
  for (uint32_t i = 0; i < t.len; i++) {
    const char c = t.ptr[i];
    if (IsQuote(static_cast<unsigned char>(c))) {
      uint32_t close = ClosingQuote(t.ptr, static_cast<uint16_t>(i), t.len);
      if (close == NotFound) close = t.len - 1u;
      std::memcpy(out + used, t.ptr + i, close - i + 1);
      used = static_cast<uint16_t>(used + (close - i + 1));
      i = close;
    } else if (c != ' ') {
      out[used++] = c;
    }
  }
  return MakeText(out, n);
}

// Builds on the string area the text with the macro call at `at` replaced by
// its expansion.
TextSlice ExpandOne(TextSlice t, uint16_t at, const Macro& macro) {
  const uint16_t open = static_cast<uint16_t>(at + std::strlen(macro.name) - 1);
  const uint16_t close = MatchingClose(t.ptr, open, t.len);
  if (close == NotFound) return ErrorText(err::SyntaxError);
  const uint16_t first_end = NextSeparator(t.ptr, open + 1, close);
  if (first_end == open + 1) return ErrorText(err::SyntaxError);
  uint16_t arguments = 1;
  for (uint16_t p = first_end; p < close; p = NextSeparator(t.ptr, p + 1, close)) arguments++;
  if (arguments > kMacroArguments) return ErrorText(err::SyntaxError);

  const TextSlice pieces[] = {SubText(t, 0, at), T(macro.head),
                              SubText(t, open + 1, static_cast<uint16_t>(first_end - open - 1)),
                              T(macro.tail), SubText(t, close + 1, NotFound)};
  uint32_t total = 0;
  for (const TextSlice& piece : pieces) total += piece.len;
  if (total > kMaxTextLength) return ErrorText(err::StringTooLong);
  char* out = PushBytesAddress(static_cast<uint16_t>(total), 255);
  if (out == nullptr) return ErrorText(err::OutOfMemory);
  uint32_t used = 0;
  for (const TextSlice& piece : pieces) {
    std::memcpy(out + used, piece.ptr, piece.len);
    used += piece.len;
  }
  return MakeText(out, total);
}

// Expands every macro outside quotes until none is left; each round leaves
// the one text as the only entry above `mark`. Each round removes one macro
// name and adds none, so the rounds end.
TextSlice ExpandMacros(TextSlice t, uint16_t mark) {
  if (std::string_view(t.ptr, t.len).find("_ACCEPT") == std::string_view::npos) return t;
  for (;;) {
    const Macro* macro = nullptr;
    uint16_t at = NotFound;
    for (const Macro& m : kMacros) {
      at = FindText(t, T(m.name), false);
      if (at != NotFound) {
        macro = &m;
        break;
      }
    }
    if (macro == nullptr) return t;
    const TextSlice expanded = ExpandOne(t, at, *macro);
    if (expanded.is_error()) {
      SetErrorText(expanded.len, SubText(t, at, NotFound), false);
      return expanded;
    }
    t = ReleasePush(mark, expanded);
    if (t.is_error()) return t;
  }
}

}  // namespace

ExpCursor init(TextSlice text) {
  ExpCursor c;
  if (text.is_error()) {
    c.error = SliceStatus(text);
    return c;
  }
  c.text = text.ptr;
  c.length = text.len;
  const Validation v = Validate(text);
  if (v.error == err::LoopFailure) {
    c.error = SetErrorText(v.error, text, false);
    return c;
  }
  if (v.error != 0) {
    c.error = SetErrorText(v.error, SubText(text, v.rest, NotFound), false);
    return c;
  }
  const uint16_t mark = Mark();
  TextSlice work = v.spaces != 0 ? RemoveSpaces(text, v.spaces) : text;
  if (!work.is_error()) work = ExpandMacros(work, mark);
  if (work.is_error()) {
    Release(mark);
    c.error = SliceStatus(work);
    return c;
  }
  c.text = work.ptr;
  c.length = work.len;
  return c;
}

}  // namespace rt
