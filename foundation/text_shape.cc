/*
 * Shapes texts. Trimming, unquoting and cutting out a bracketed part return views of the input;
 * quoting, enclosing, filtering, collapsing, translating and replacing build copies. The searches
 * of text_search.h decide which bytes count, so with `plain` clear a quoted stretch hides its
 * contents from bracket matching, run collapsing and replacing. Each builder sizes its NewEntry to
 * the largest possible result and fills it left to right. ReplaceEach chains ReplaceText calls,
 * each step working on the previous step's output.
 */
#include "foundation/text_shape.h"

#include <cstring>

#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/text_build.h"
#include "foundation/text_entry.h"
#include "foundation/text_search.h"

namespace rt {

namespace {

bool IsQuote(char c) {
  return c == '\'' || c == '"';
}

// An error value or an empty set contains nothing, so trimming with it keeps every byte and
// KeepChars keeps none.
bool InSet(TextSlice set, char c) {
  return !set.is_error() && set.len != 0 && std::memchr(set.ptr, c, set.len) != nullptr;
}

TextSlice Empty() {
  return TextSlice{};
}

}  // namespace

TextSlice TrimChars(TextSlice t, int flags, TextSlice set) {
  if (t.is_error()) return t;
  uint16_t s = 0;
  uint16_t e = t.len;
  // Example: «  ab\t» with flags 3 moves s to 2 and e to 4, giving «ab»; the s < e tests stop the
  // loops from crossing, so an all-trimmed text gives an empty view.
  if (flags & 1) {
    while (s < e && InSet(set, t.ptr[s])) s++;
  }
  if (flags & 2) {
    while (e > s && InSet(set, t.ptr[e - 1])) e--;
  }
  return MakeText(t.ptr + s, static_cast<uint32_t>(e - s));
}

TextSlice TrimText(TextSlice t, int flags) {
  return TrimChars(t, flags, T(" \t"));
}

TextSlice Unquote(TextSlice t) {
  if (t.is_error() || t.len < 2) return t;
  const char first = t.ptr[0];
  // Only a matching pair is dropped: «'ab"» comes back whole and «''» becomes empty.
  if (!IsQuote(first) || t.ptr[t.len - 1] != first) return t;
  return MakeText(t.ptr + 1, t.len - 2u);
}

TextSlice NormalizeWord(TextSlice t) {
  if (t.is_error()) return t;
  const TextSlice word = Unquote(TrimText(t, 3));
  // Trimming and unquoting only shorten, so an equal length means nothing was removed; only that
  // case goes to CaseText with mode 1.
  return word.len == t.len ? CaseText(word, 1) : CopyText(word);
}

char PartnerOf(char c) {
  static constexpr char kPairs[] = "[](){}<>";
  // kPairs holds each opening bracket at an even index with its partner right after it, so a
  // closing bracket maps to itself.
  for (int i = 0; i < 8; i += 2) {
    if (kPairs[i] == c) return kPairs[i + 1];
  }
  return c;
}

TextSlice Enclose(TextSlice t, char c) {
  const char close = PartnerOf(c);
  return BuildText({MakeText(&c, 1), t, MakeText(&close, 1)});
}

TextSlice QuoteText(TextSlice t, char q) {
  if (t.is_error()) return t;
  if (FindChar(t, q, true) == NotFound) return Enclose(t, q);
  // The searches are plain so that a quote counts even inside quotes; any q other than " falls
  // back to ".
  const char other = q == '"' ? '\'' : '"';
  if (FindChar(t, other, true) == NotFound) return Enclose(t, other);
  return ErrorText(err::BadInputData);
}

bool IsEnclosed(TextSlice t, char c) {
  return !t.is_error() && t.len > 1 && t.ptr[0] == c && t.ptr[t.len - 1] == PartnerOf(c);
}

TextSlice EnclosedPart(TextSlice t, char open, bool plain) {
  if (t.is_error()) return t;
  const char close = PartnerOf(open);
  const uint16_t d = FindChar(t, open, plain);
  if (d == NotFound) return Empty();
  // Close candidates after the first open are tried in turn until the stretch between holds as
  // many opens as closes. In «f(a(b)c)d», d is 1; the close at 5 leaves «a(b» (1 open, 0 closes)
  // and the close at 7 leaves «a(b)c» (1 and 1).
  uint16_t e = FindCharFrom(t, static_cast<uint16_t>(d + 1), close, plain);
  for (;;) {
    if (e == NotFound) return Empty();
    const TextSlice inside = MakeText(t.ptr + d + 1, static_cast<uint32_t>(e - d - 1));
    if (close == open || CountText(inside, MakeText(&open, 1), plain) ==
                             CountText(inside, MakeText(&close, 1), plain)) {
      return inside;
    }
    e = FindCharFrom(t, static_cast<uint16_t>(e + 1), close, plain);
  }
}

TextSpan InnerPair(TextSlice t, bool plain, char open, char close) {
  TextSpan span;
  uint32_t from = 0;
  while (from < t.len && !t.is_error()) {
    const uint16_t c = FindCharFrom(t, static_cast<uint16_t>(from), close, plain);
    if (c == NotFound) break;
    // The stretch [from, c) starts and ends outside quotes, so a quote-aware
    // search inside it sees the same quoted stretches as one over the text.
    const uint16_t o = FindLastChar(MakeText(t.ptr + from, c - from), open, plain);
    if (o != NotFound) {
      // o counts from `from`. In «x]a[b]c», «x» holds no [, then from 2 the [ sits at 1 of «a[b»,
      // giving start 4 and length 1.
      span.start = static_cast<uint16_t>(from + o + 1);
      span.len = static_cast<uint16_t>(c - span.start);
      return span;
    }
    from = c + 1u;
  }
  return span;
}

TextSlice KeepChars(TextSlice t, TextSlice set) {
  if (t.is_error()) return t;
  AreaMark mark;
  // Kept bytes never outnumber the input, so t.len bytes always hold the k-byte result.
  NewEntry out(t.len);
  if (out.failed()) return ErrorText(out.code);
  uint16_t k = 0;
  for (uint16_t i = 0; i < t.len; i++) {
    if (InSet(set, t.ptr[i])) out.ptr[k++] = t.ptr[i];
  }
  return mark.Result(MakeText(out.ptr, k));
}

TextSlice CollapseRuns(TextSlice t, char c, bool plain) {
  if (t.is_error()) return t;
  AreaMark mark;
  NewEntry out(t.len);
  if (out.failed()) return ErrorText(out.code);
  uint32_t k = 0;
  uint32_t pos = 0;
  while (pos < t.len) {
    // Each findable c is copied, then following equal bytes are skipped plainly. «a,,,b» with ,
    // copies «a,», skips to 4, then copies «b», giving «a,b».
    const uint16_t hit = FindCharFrom(t, static_cast<uint16_t>(pos), c, plain);
    const uint32_t upto = hit == NotFound ? t.len : hit + 1u;  // the run's first c included
    std::memcpy(out.ptr + k, t.ptr + pos, upto - pos);
    k += upto - pos;
    pos = upto;
    while (hit != NotFound && pos < t.len && t.ptr[pos] == c) pos++;
  }
  return mark.Result(MakeText(out.ptr, k));
}

TextSlice TranslateChars(TextSlice t, const char* from, const char* to) {
  if (t.is_error()) return t;
  const size_t from_len = from == nullptr ? 0 : std::strlen(from);
  const size_t to_len = to == nullptr ? 0 : std::strlen(to);
  unsigned char map[256];
  for (int b = 0; b < 256; b++) map[b] = static_cast<unsigned char>(b);
  // Backwards, so that a byte's first occurrence in `from` decides.
  for (size_t i = from_len; i-- > 0;) {
    const unsigned char b = static_cast<unsigned char>(from[i]);
    // Example: from «aa» and to «xy» set a to y at i 1, then to x at i 0. A position past the end
    // of `to` maps the byte to itself, and still overrides any later occurrence.
    map[b] = i < to_len ? static_cast<unsigned char>(to[i]) : b;
  }
  NewEntry out(t.len);
  if (out.failed()) return ErrorText(out.code);
  for (uint16_t i = 0; i < t.len; i++) out.ptr[i] = static_cast<char>(map[t.at(i)]);
  return MakeText(out.ptr, t.len);
}

TextSlice ReplaceText(TextSlice t, TextSlice pattern, TextSlice replacement, bool plain) {
  if (Code c = FirstError({t, pattern, replacement})) return ErrorText(c);
  // A quote-aware search never finds a quote character, so such a pattern is searched plainly.
  if (pattern.len == 1 && IsQuote(pattern.ptr[0])) plain = true;
  const uint16_t count = CountText(t, pattern, plain);
  // count x pattern length never exceeds the text's length, so this is >= 0.
  const int64_t total =
      int64_t{t.len} + int64_t{count} * (int64_t{replacement.len} - int64_t{pattern.len});
  NewEntry out(static_cast<uint32_t>(total));
  if (out.failed()) {
    LatchError(1, mod::StrConcat, err::MemTestError, out.code);
    return ErrorText(out.code);
  }
  char* at = out.ptr;
  uint32_t from = 0;
  // These are the searches CountText made, each resuming after the previous occurrence. Example:
  // «a-b-c» with «-» replaced by «--» gives count 2 and total 5 + 2 × 1 = 7.
  for (uint16_t n = 0; n < count; n++) {
    const uint16_t hit = FindTextFrom(t, static_cast<uint16_t>(from), pattern, plain);
    std::memcpy(at, t.ptr + from, hit - from);
    at += hit - from;
    std::memcpy(at, replacement.ptr, replacement.len);
    at += replacement.len;
    from = uint32_t{hit} + pattern.len;
  }
  std::memcpy(at, t.ptr + from, t.len - from);
  return MakeText(out.ptr, static_cast<uint32_t>(total));
}

TextSlice ReplaceEach(TextSlice t, TextSlice patterns, TextSlice chars) {
  if (Code c = FirstError({t, patterns, chars})) return ErrorText(c);
  if (chars.len == 0) return CopyText(t);
  // Integer division: patterns «&lt&gt» with chars «<>» gives width 3. Bytes beyond k × width are
  // unused, and a width of 0 makes empty patterns, so each step copies unchanged.
  const uint16_t width = static_cast<uint16_t>(patterns.len / chars.len);
  AreaMark mark;
  TextSlice current = t;
  for (uint16_t i = 0; i < chars.len; i++) {
    const TextSlice next = ReplaceText(current, MakeText(patterns.ptr + i * width, width),
                                       MakeText(chars.ptr + i, 1), true);
    if (next.is_error()) return next;
    // Keep only the newest step above the mark.
    current = ReleasePush(mark.mark(), next);
    if (current.is_error()) return current;
  }
  return mark.Result(current);
}

}  // namespace rt
