#include "foundation/separated_lists.h"

#include <cstring>

#include "foundation/error_latch.h"
#include "foundation/small_arrays.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {
namespace {

// The first item of `rest` as a view, advancing `rest` past it and its
// separator (to the empty text at the end when there is none).
TextSlice TakeItem(TextSlice& rest, char sep) {
  const uint16_t pos = ListSeparatorPos(rest, sep);
  const TextSlice item = MakeText(rest.ptr, pos);
  rest = ListRest(rest, sep);
  return item;
}

bool SameBytes(TextSlice a, TextSlice b) {
  return a.len == b.len && (a.len == 0 || std::memcmp(a.ptr, b.ptr, a.len) == 0);
}

// Visits the items of a list one by one, as ListCount counts them.
template <typename Visit>
void ForEachItem(TextSlice list, char sep, Visit visit) {
  TextSlice rest = list;
  const uint16_t count = ListCount(list, sep);
  for (uint16_t i = 0; i < count; ++i) visit(TakeItem(rest, sep));
}

// A list built the way JoinText joins: an empty item adds nothing, and the
// separator goes only between two non-empty parts. Run once with no buffer to
// measure, then again to write.
struct ListJoiner {
  char* out = nullptr;
  uint32_t used = 0;
  char sep = ',';

  void Add(TextSlice item) {
    if (item.len == 0) return;
    if (used != 0) {
      if (out != nullptr) out[used] = sep;
      ++used;
    }
    if (out != nullptr) std::memcpy(out + used, item.ptr, item.len);
    used += item.len;
  }
};

// Runs `fill` on a joiner to measure, then on the new string-area entry.
template <typename Fill>
TextSlice BuildJoined(char sep, Fill fill) {
  ListJoiner measure{nullptr, 0, sep};
  fill(measure);
  if (measure.used > kMaxTextLength) return ErrorText(err::StringTooLong);
  const uint16_t n = static_cast<uint16_t>(measure.used);
  char* at = PushBytesAddress(n, 255);
  if (at == nullptr) return ErrorText(err::OutOfMemory);
  ListJoiner write{at, 0, sep};
  fill(write);
  return MakeText(at, n);
}

}  // namespace

uint16_t ListSeparatorPos(TextSlice t, char sep) {
  if (t.is_error()) return 0;
  const uint16_t pos = FindChar(t, sep, sep == '\0');
  return pos == NotFound ? t.len : pos;
}

TextSlice ListRest(TextSlice t, char sep) {
  if (t.is_error()) return t;
  const uint16_t pos = ListSeparatorPos(t, sep);
  if (pos >= t.len) return MakeText(t.ptr + t.len, 0);
  return MakeText(t.ptr + pos + 1, t.len - pos - 1u);
}

TextSlice ListItem(TextSlice t, char sep, uint16_t n) {
  if (t.is_error()) return t;
  if (n == 0) return MakeText(t.ptr, 0);
  TextSlice rest = t;
  for (uint16_t i = 1; i < n && rest.len != 0; ++i) rest = ListRest(rest, sep);
  return MakeText(rest.ptr, ListSeparatorPos(rest, sep));
}

uint16_t ListCount(TextSlice t, char sep) {
  if (t.is_error() || t.len == 0) return 0;
  uint32_t count = 0;
  for (TextSlice rest = t; rest.len != 0; rest = ListRest(rest, sep)) ++count;
  if (t.ptr[t.len - 1] == sep) ++count;
  return static_cast<uint16_t>(count > 0xFFFF ? 0xFFFF : count);
}

uint16_t ListFind(TextSlice list, TextSlice item, char sep) {
  if (list.is_error() || item.is_error() || list.len < item.len) return 0;
  TextSlice rest = list;
  for (uint32_t index = 1;; ++index) {
    const bool last = ListSeparatorPos(rest, sep) >= rest.len;
    if (SameBytes(TakeItem(rest, sep), item)) return static_cast<uint16_t>(index);
    if (last || rest.len == 0) return 0;
  }
}

Code ListSetItem(TextSlice list, TextSlice value, char sep, int16_t n) {
  if (Code c = SliceStatus(list)) return c;
  const bool del = n < 0;
  if (del) value = TextSlice{};
  if (Code c = SliceStatus(value)) return c;

  const uint32_t len = list.len;
  const uint32_t count = ListCount(list, sep);
  const uint32_t e = n == 0 ? count + 1 : static_cast<uint32_t>(del ? -int32_t{n} : n);
  uint32_t k = count == 0 ? 1 : count;
  if (del && e > k) return Push(list);

  const TextSlice item = ListItem(list, sep, static_cast<uint16_t>(e));
  const uint32_t offset = static_cast<uint32_t>(item.ptr - list.ptr);
  uint32_t li = item.len;
  const int32_t f = del ? (k >= 2 ? -1 : 0) : (e > k ? static_cast<int32_t>(e - k) : 0);
  const uint32_t h = k < e ? len : offset;
  int64_t size = int64_t{len} + f + value.len - li;
  if (size > kMaxTextLength) return err::StringTooLong;
  // Only a first item that hides the trailing separator in an unclosed quote
  // spans the whole list while the count says 2: nothing is left.
  if (size < 0) size = 0;
  const uint32_t total = static_cast<uint32_t>(size);

  char* out = PushBytesAddress(static_cast<uint16_t>(total), 255);
  if (out == nullptr) return err::OutOfMemory;
  std::memcpy(out, list.ptr, len < total ? len : total);

  uint32_t j = h;
  for (; k < e; ++k) out[j++] = sep;
  const uint32_t tail = len - h - li;
  if (f == -1) {
    // The deleted item takes one separator with it: the one after a first
    // item, else the one before.
    if (j == 0) {
      ++li;
    } else {
      --j;
    }
  }
  std::memcpy(out + j, value.ptr, value.len);
  const uint32_t from = h + li;
  if (tail != 0 && from < len) {
    const uint32_t to = j + value.len + (f > 0 ? static_cast<uint32_t>(f) : 0);
    const uint32_t room = total > to ? total - to : 0;
    const uint32_t n_copy = len - from < room ? len - from : room;
    std::memcpy(out + to, list.ptr + from, n_copy);
  }
  return err::Ok;
}

TextSlice ListSetItemText(TextSlice list, TextSlice value, char sep, int16_t n) {
  const Code c = ListSetItem(list, value, sep, n);
  if (c != 0) {
    LatchError(1, mod::None, c, c);
    return ErrorText(c);
  }
  return Top();
}

int16_t ListItemInt(TextSlice list, char sep, uint16_t n) {
  // NormalizeWord's upper-case copy changes nothing TextToInt reads (its
  // yes-words ignore case), so the trimmed, unquoted view is enough.
  return TextToInt(Unquote(TrimText(ListItem(list, sep, n), 3)));
}

TextSlice ListUnion(TextSlice a, char a_sep, TextSlice b, char b_sep) {
  if (Code c = SliceStatus(a)) return ErrorText(c);
  if (Code c = SliceStatus(b)) return ErrorText(c);
  return BuildJoined(a_sep, [&](ListJoiner& out) {
    out.Add(a);
    ForEachItem(b, b_sep, [&](TextSlice item) {
      if (ListFind(a, item, a_sep) == 0) out.Add(item);
    });
  });
}

TextSlice ListMinus(TextSlice a, char a_sep, TextSlice b, char b_sep) {
  if (Code c = SliceStatus(a)) return ErrorText(c);
  if (Code c = SliceStatus(b)) return ErrorText(c);
  return BuildJoined(a_sep, [&](ListJoiner& out) {
    ForEachItem(a, a_sep, [&](TextSlice item) {
      if (ListFind(b, item, b_sep) == 0) out.Add(item);
    });
  });
}

uint16_t ListItemWidth(TextSlice list, char sep, int mode) {
  if (list.is_error()) return 0;
  uint16_t width = mode == 1 ? list.len : 0;
  ForEachItem(list, sep, [&](TextSlice item) {
    const uint16_t w = Unquote(item).len;
    if (mode == 1 ? w < width : w > width) width = w;
  });
  return width;
}

bool RangeContains(TextSlice range, int64_t value) {
  const int64_t from = TextToInt64(ListItem(range, '-', 1));
  const int64_t to = TextToInt64(ListItem(range, '-', ListCount(range, '-')));
  return from <= value && value <= to;
}

uint16_t RangeListFind(TextSlice ranges, int64_t value) {
  uint16_t index = 0;
  uint16_t found = 0;
  ForEachItem(ranges, ',', [&](TextSlice range) {
    ++index;
    if (found == 0 && RangeContains(range, value)) found = index;
  });
  return found;
}

TextSlice ListSplit(TextSlice list, char sep) {
  if (Code c = SliceStatus(list)) return ErrorText(c);
  const uint32_t bytes = uint32_t{ListCount(list, sep)} * kSliceSize;
  if (bytes > kMaxTextLength) return ErrorText(err::StringTooLong);
  char* out = PushBytesAddress(static_cast<uint16_t>(bytes), 255);
  if (out == nullptr) return ErrorText(err::OutOfMemory);
  ForEachItem(list, sep, [&](TextSlice item) {
    std::memcpy(out, &item, kSliceSize);
    out += kSliceSize;
  });
  return Top();
}

TextSlice SliceArrayItem(TextSlice array, uint16_t n) {
  if (n == 0) return TextSlice{};
  const TextSlice item = SliceAt(array, static_cast<uint16_t>(n - 1));
  return item.is_error() ? TextSlice{} : item;
}

}  // namespace rt
