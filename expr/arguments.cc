/*
 * Splits a group cursor's range into argument spans, or picks one argument out of a plain text
 * list. Both walk the text with NextSeparator. splitArguments counts the arguments first, then
 * pushes one string-area entry and fills it in a second walk. argumentText allocates nothing and
 * returns a view into the list.
 */
#include "expr/arguments.h"

#include "expr/scan_text.h"
#include "foundation/string_area.h"

namespace rt {

ArgumentList splitArguments(const ExpCursor& group) {
  ArgumentList list;
  // A position past the length is clamped, so the range is empty and there are no arguments, not a
  // wrapped range.
  const uint16_t from = group.position < group.length ? group.position : group.length;
  const uint16_t end = group.length;
  // Counted first, so that the spans take one entry of the right size.
  uint32_t count = 0;
  if (from < end) {
    count = 1;
    // Each separator found before the end adds one argument; for "a;b" (end 3) the count starts at
    // 1, the separator at 1 makes it 2, and the next search reaches the end.
    for (uint16_t p = NextSeparator(group.text, from, end); p < end;
         p = NextSeparator(group.text, p + 1, end)) {
      count++;
    }
  }
  const uint32_t size = count * sizeof(ArgumentSpan);
  if (size > kMaxTextLength) {
    list.error = err::StringTooLong;
    return list;
  }
  char* bytes = PushBytesAddress(static_cast<uint16_t>(size), 255);
  if (bytes == nullptr) {
    list.error = err::OutOfMemory;
    return list;
  }
  ArgumentSpan* spans = reinterpret_cast<ArgumentSpan*>(bytes);
  uint16_t start = from;
  for (uint32_t i = 0; i < count; i++) {
    const uint16_t stop = NextSeparator(group.text, start, end);
    spans[i] = ArgumentSpan{start, static_cast<uint16_t>(stop - start)};
    // The next argument begins one past its separator; after the last argument the value is not
    // read again.
    start = static_cast<uint16_t>(stop + 1);
  }
  list.spans = spans;
  list.count = static_cast<uint16_t>(count);
  return list;
}

TextSlice argumentText(TextSlice list, uint16_t n) {
  if (list.is_error()) return list;
  if (n == 0 || list.empty()) return MakeText(list.ptr, 0);
  uint16_t start = 0;
  for (uint16_t i = 1;; i++) {
    const uint16_t stop = NextSeparator(list.ptr, start, list.len);
    if (i == n) return MakeText(list.ptr + start, static_cast<uint16_t>(stop - start));
    // The end was reached before argument n, so n is past the last; the empty view sits at the
    // list's end.
    if (stop >= list.len) return MakeText(list.end(), 0);
    start = static_cast<uint16_t>(stop + 1);
  }
}

}  // namespace rt
