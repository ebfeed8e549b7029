/*
 * Builds new texts on the string area. BuildText adds up the part lengths, reserves a single
 * NewEntry and moves each part into it. The copy, concatenate, join, name=value and
 * single-character producers all go through it. RepeatText, CText and FormatText reserve their own
 * room. CaseText and OverlayText change a fresh copy they have just made. SubText, WriteAt and
 * AppendInPlace work on bytes that already exist and push nothing.
 */
#include "foundation/text_build.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/text_entry.h"
#include "foundation/text_search.h"

namespace rt {

namespace {

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

TextSlice BuildText(std::initializer_list<TextSlice> parts) {
  // An error input is returned before anything is pushed, so a failure leaves the area as it was.
  if (Code c = FirstError(parts)) return ErrorText(c);
  uint32_t total = 0;
  // The total is summed in 32 bits, so parts adding up past 65535 reach NewEntry unwrapped and
  // give 146 instead of a short entry.
  for (TextSlice p : parts) total += p.len;
  NewEntry out(total);
  if (out.failed()) return ErrorText(out.code);
  // The parts normally lie below the new entry; a single part may lie in
  // released space, hence the memory-move.
  char* at = out.ptr;
  for (TextSlice p : parts) {
    std::memmove(at, p.ptr, p.len);
    at += p.len;
  }
  return MakeText(out.ptr, total);
}

TextSlice CopyText(TextSlice t) {
  return BuildText({t});
}

TextSlice ConcatText(TextSlice a, TextSlice b) {
  return BuildText({a, b});
}

TextSlice JoinText(TextSlice a, TextSlice separator, TextSlice b) {
  if (Code c = FirstError({a, separator, b})) return ErrorText(c);
  if (a.empty()) return CopyText(b);
  if (b.empty()) return CopyText(a);
  return BuildText({a, separator, b});
}

TextSlice NameValueText(TextSlice name, TextSlice value) {
  if (Code c = FirstError({name, value})) return ErrorText(c);
  // An empty name or value gives BadInputData even when the other one holds text.
  if (name.empty() || value.empty()) return ErrorText(err::BadInputData);
  return BuildText({name, T("="), value});
}

TextSlice CharText(char c) {
  // The character lives on the stack, so BuildText copies it into the entry before returning.
  return BuildText({MakeText(&c, 1)});
}

TextSlice RepeatText(TextSlice t, uint16_t count) {
  if (Code c = SliceStatus(t)) return ErrorText(c);
  // For example, length 3 and count 4 make a 12-byte entry; count 0 gives an empty entry.
  const uint32_t total = uint32_t{t.len} * count;
  NewEntry out(total);
  if (out.failed()) return ErrorText(out.code);
  // An empty text gives a total of 0, so the loop never runs; without that, adding a step of 0
  // would never end.
  for (uint32_t at = 0; at < total; at += t.len) std::memcpy(out.ptr + at, t.ptr, t.len);
  return MakeText(out.ptr, total);
}

const char* CText(TextSlice t) {
  if (t.is_error()) return "";
  NewEntry out(uint32_t{t.len} + 1);
  if (out.failed()) return "";
  std::memcpy(out.ptr, t.ptr, t.len);
  out.ptr[t.len] = '\0';
  return out.ptr;
}

TextSlice FormatText(uint16_t max_len, const char* format, ...) {
  if (format == nullptr) return ErrorText(err::BadInputData);
  // vsnprintf writes straight into the free space at the free pointer; the bytes only become an
  // entry at Push.
  char* space = FreePointer();
  if (space == nullptr) return ErrorText(err::OutOfMemory);
  // Never more than max_len + 1 bytes, and never past the free space.
  const uint32_t room = FreeBytes();
  const uint32_t limit = uint32_t{max_len} + 1;
  const size_t cap = room < limit ? room : limit;
  va_list args;
  va_start(args, format);
  // vsnprintf gives the full length the output needs, even when it wrote less than that.
  const int n = std::vsnprintf(space, cap, format, args);
  va_end(args);
  if (n < 0) return ErrorText(err::FormatFailure);
  // This check comes before the room check, so output longer than max_len is reported as 146 even
  // when free space is also short.
  if (static_cast<uint32_t>(n) > max_len) {
    LatchError(1, mod::FormatStrings, err::StringTooLong, err::StringTooLong);
    return ErrorText(err::StringTooLong);
  }
  // Here the free space, not max_len, set the cap: with max_len 10, room 5 and n 8, cap is 5, so 8
  // >= 5 gives OutOfMemory.
  if (static_cast<size_t>(n) >= cap) return ErrorText(err::OutOfMemory);
  if (Code c = Push(MakeText(space, static_cast<uint32_t>(n)))) return ErrorText(c);
  return Top();
}

TextSlice CaseText(TextSlice t, int mode) {
  TextSlice copy = CopyText(t);
  if (copy.is_error()) return copy;
  char* p = const_cast<char*>(copy.ptr);  // our own new entry
  // Each byte is mapped on its own, and only ASCII letters change.
  for (uint16_t i = 0; i < copy.len; i++) p[i] = mode == 1 ? AsciiUpper(p[i]) : AsciiLower(p[i]);
  return copy;
}

TextSlice OverlayText(TextSlice t, int32_t pos, TextSlice b) {
  if (Code c = FirstError({t, b})) return ErrorText(c);
  TextSlice copy = CopyText(t);
  if (copy.is_error()) return copy;
  WriteAt(copy, pos, b);
  return copy;
}

TextSlice SubText(TextSlice t, int32_t start, uint16_t count) {
  if (t.is_error()) return t;
  const int32_t len = t.len;
  int32_t n = count;
  if (start < 0) {
    // With length 10, start -3 gives start 7 and count 3; start -20 gives start 0 and count 10. A
    // negative start ignores the count.
    start = len + start > 0 ? len + start : 0;
    n = len - start;
  } else if (start >= len) {
    return MakeText(t.ptr + len, 0);
  }
  // For example, start 8 and count 5 in a 10-byte text are cut to 2.
  if (count == NotFound || start + n > len) n = len - start;
  return MakeText(t.ptr + start, static_cast<uint32_t>(n));
}

Code WriteAt(TextSlice target, int32_t pos, TextSlice b) {
  if (Code c = SliceStatus(b)) return c;
  if (Code c = SliceStatus(target)) return c;
  const int32_t len = target.len;
  // Pos -2 in a 10-byte text gives 8, leaving room for 2 bytes of `b`.
  if (pos < 0) pos = len + pos > 0 ? len + pos : 0;
  if (pos >= len) return err::Ok;  // no room left
  const int32_t room = len - pos;
  const int32_t n = b.len < room ? b.len : room;
  std::memmove(const_cast<char*>(target.ptr) + pos, b.ptr, static_cast<size_t>(n));
  return err::Ok;
}

TextSlice AppendInPlace(TextSlice b, char* buffer, uint16_t used) {
  if (b.is_error()) return b;
  // The length is summed in 32 bits so the 65535 check sees any overflow.
  const uint32_t total = uint32_t{used} + b.len;
  if (total > kMaxTextLength) return ErrorText(err::StringTooLong);
  std::memmove(buffer + used, b.ptr, b.len);
  return MakeText(buffer, total);
}

TextSlice FillFirst(TextSlice text, TextSlice value) {
  // The search is plain, so a "%s" inside quotes is also found.
  const uint16_t at = FindText(text, T("%s"), true);
  if (at == NotFound) return CopyText(text);
  const TextSlice head = ConcatText(SubText(text, 0, at), value);
  // Adding 2 skips the "%s" itself; a count of text.len is simply cut at the end.
  return ConcatText(head, SubText(text, at + 2, text.len));
}

}  // namespace rt
