/*
 * Copies bytes between a screen window's buffer, the main file's record buffers and a stack of
 * saved areas. The buffer holds the values, the saved values, and the main file's working and
 * as-read records, in that order; AreaSpan turns an area number into a span clamped to the buffer.
 * AreaTransfer splits its code into an operation in the low 3 bits and an area in bits 3-6, then
 * marks, drops, pushes, pops or copies. CopyValues copies field values between the values and the
 * saved values.
 */
#include "screens/value_areas.h"

#include <algorithm>

#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "foundation/env_slots.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "screens/field_values.h"
#include "screens/field_window.h"

namespace rt {

namespace {

// Entries of group 32 start with a kind byte: a marker, or an area copy.
constexpr char kMarker = 'M';
// Stack entries are either the marker alone or this byte followed by the area's bytes.
constexpr char kAreaCopy = 'A';

struct Span {
  size_t at = 0;
  size_t length = 0;
  bool valid = false;
};

Span AreaSpan(const FieldSite& site, uint16_t which) {
  const size_t values = site.screen->values_length;
  const size_t record = site.screen->main_file != 0 ? recordLength(site.screen->main_file) : 0;
  // Example: values_length 40 and record length 100 give the second record at 180 for 100 bytes;
  // with a 200-byte buffer, the clamp leaves 20 of them.
  Span s;
  switch (which) {
    case area::kValues:
      s = Span{0, values, true};
      break;
    case area::kSaved:
      s = Span{values, values, true};
      break;
    case area::kFirstRecord:
      s = Span{2 * values, record, true};
      break;
    case area::kSecondRecord:
      s = Span{2 * values + record, record, true};
      break;
    case area::kBothRecords:
      s = Span{2 * values, 2 * record, true};
      break;
    default:
      return Span{};
  }
  const size_t size = site.window->buffer.size();
  // A span that starts past the end shrinks to nothing at the end.
  if (s.at > size) s.at = size;
  s.length = std::min(s.length, size - s.at);
  return s;
}

void CopyInto(FieldSite& site, Span to, TextSlice bytes) {
  // At most the shorter of span and bytes is written, over as many bytes, so the buffer keeps its
  // size.
  const size_t n = std::min<size_t>(to.length, bytes.len);
  site.window->buffer.replace(to.at, n, bytes.ptr, n);
}

bool IsMarker(TextSlice entry) {
  return entry.len == 1 && entry.ptr[0] == kMarker;
}

uint16_t RecordBufferOf(uint16_t which) {
  // The second record maps to the as-read buffer, both records to the pair, and any other area to
  // the working buffer.
  if (which == area::kSecondRecord) return buffer::kAsRead;
  if (which == area::kBothRecords) return buffer::kPair;
  return buffer::kWorking;
}

}  // namespace

Code CopyValues(uint16_t direction, uint16_t first, uint16_t last) {
  FieldSite site = SiteOf(FieldWindow());
  if (site.screen == nullptr) return err::ScreenStructError;
  const size_t count = site.screen->fields.size();
  std::string& buffer = site.window->buffer;
  const size_t saved = site.screen->values_length;
  // Field numbers start at 1; a first of 0 counts as 1, and the loop stops at the field count.
  for (size_t n = std::max<uint16_t>(first, 1); n <= last && n <= count; n++) {
    const ScreenField& f = site.screen->fields[n - 1];
    // The first field whose saved copy would pass the buffer's end stops the copy.
    if (saved + f.value_offset + f.value_length > buffer.size()) break;
    const size_t from = direction == kToSaved ? f.value_offset : saved + f.value_offset;
    const size_t to = direction == kToSaved ? saved + f.value_offset : f.value_offset;
    buffer.replace(to, f.value_length, buffer, from, f.value_length);
  }
  return 0;
}

Code AreaTransfer(uint16_t code) {
  FieldSite site = SiteOf(FieldWindow());
  if (site.screen == nullptr) return err::ScreenStructError;
  const uint16_t operation = code & 7;
  // Example: code 0x1A is operation 2 on area 0x18.
  const uint16_t which = code & 0x78;
  const Span span = AreaSpan(site, which);
  // For operations from kPush through kFromValues, an unknown area gives BadInputData.
  const bool needs_area = operation >= area::kPush && operation <= area::kFromValues;
  if (needs_area && !span.valid) return err::BadInputData;
  const std::string& buffer = site.window->buffer;
  AreaMark mark;
  switch (operation) {
    case area::kMark:
      return EnvPush(kAreaStack, CharText(kMarker));
    case area::kDropToMark: {
      uint16_t count = EnvCount(kAreaStack);
      while (count > 0 && !IsMarker(EnvGet(kAreaStack, static_cast<uint16_t>(count - 1)))) count--;
      return count > 0 ? EnvTruncate(kAreaStack, static_cast<uint16_t>(count - 1)) : 0;
    }
    case area::kPush:
      return EnvPush(kAreaStack,
                     ConcatText(CharText(kAreaCopy), MakeText(buffer.data() + span.at,
                                                              static_cast<uint32_t>(span.length))));
    case area::kPop: {
      const TextSlice top = EnvTop(kAreaStack);
      // A marker on top, or an empty stack, is refused rather than popped.
      if (EnvCount(kAreaStack) == 0 || top.empty() || top.ptr[0] != kAreaCopy) {
        return err::BadInputData;
      }
      // The kind byte is dropped before the copy.
      CopyInto(site, span, CopyText(SubText(top, 1, top.len)));
      return EnvPop(kAreaStack);
    }
    case area::kFromRecord: {
      // Record operations without a main file succeed and do nothing.
      if (site.screen->main_file == 0) return 0;
      const TextSlice record = recordBuffer(site.screen->main_file, RecordBufferOf(which));
      if (record.is_error()) return SliceStatus(record);
      CopyInto(site, span, CopyText(record));
      return 0;
    }
    case area::kToRecord:
      if (site.screen->main_file == 0) return 0;
      return setBuffer(
          site.screen->main_file, RecordBufferOf(which),
          CopyText(MakeText(buffer.data() + span.at, static_cast<uint32_t>(span.length))));
    case area::kFromValues:
      // The values area is copied into the chosen area, cut to the span's length.
      CopyInto(site, span, CopyText(MakeText(buffer.data(), site.screen->values_length)));
      return 0;
    default:
      return 0;
  }
}

}  // namespace rt
