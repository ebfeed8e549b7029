// Key values built from records, and key texts put back into records.
#include <algorithm>
#include <cstring>

#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

constexpr int kPrepareRecord = 1;

// A key part: record bytes [start, end), and the key text's bytes for it
// (fewer when the text ends inside the part).
struct PartText {
  uint32_t start = 0;
  uint32_t end = 0;
  TextSlice bytes;
};

// The field's new text: for a field inside the part, the part's bytes for it
// (as far as the text reaches); for a field the part covers in part, its
// current bytes with the covered ones written over.
TextSlice FieldFromKey(uint16_t file, const FieldInfo& f, const PartText& part) {
  const uint32_t f_end = uint32_t{f.offset} + f.width;
  if (f.offset >= part.start && f_end <= part.end) {
    return SubText(part.bytes, static_cast<int32_t>(f.offset - part.start), f.width);
  }
  const uint32_t from = std::max<uint32_t>(part.start, f.offset);
  const uint32_t to = std::min<uint32_t>(part.start + part.bytes.len, f_end);
  const TextSlice covered = SubText(part.bytes, static_cast<int32_t>(from - part.start),
                                    static_cast<uint16_t>(to - from));
  const TextSlice current = fieldView(file, f.field, buffer::kWorking);
  if (current.is_error()) return current;
  return OverlayText(current, static_cast<int32_t>(from - f.offset), covered);
}

// Sets, in field order, every field that the part's text reaches.
Code SetFieldsIn(uint16_t file, const PartText& part) {
  const uint32_t reached = part.start + part.bytes.len;
  const uint16_t count = fieldCount(file);
  for (uint16_t n = 1; n <= count; n++) {
    FieldInfo f;
    if (Code code = fieldInfo(file, n, &f)) return code;
    if (f.offset >= reached || uint32_t{f.offset} + f.width <= part.start) continue;
    AreaMark mark;
    const TextSlice value = FieldFromKey(file, f, part);
    if (Code code = SliceStatus(value)) return code;
    if (Code code = setField(file, n, value)) return code;
  }
  return err::Ok;
}

}  // namespace

TextSlice keyValue(uint16_t file, uint16_t key, TextSlice record) {
  if (record.is_error()) return record;
  KeyParts parts;
  if (Code code = keyParts(file, key, &parts)) return ErrorText(code);
  const uint16_t length = keyLength(file, key, 0);
  char* out = PushBytesAddress(length, ' ');
  if (out == nullptr) return ErrorText(err::OutOfMemory);
  uint16_t at = 0;
  for (uint8_t i = 0; i < parts.count; i++) {
    const KeyPart& p = parts.part[i];
    const TextSlice bytes = SubText(record, p.offset, p.length);
    std::memcpy(out + at, bytes.ptr, bytes.len);
    at = static_cast<uint16_t>(at + p.length);
  }
  return MakeText(out, length);
}

TextSlice keyValueOfRecord(uint16_t file, uint16_t key) {
  return keyValue(file, key, recordBuffer(file, buffer::kWorking));
}

Code setKeyFields(uint16_t file, uint16_t key, TextSlice key_text) {
  if (Code code = SliceStatus(key_text)) return code;
  KeyParts parts;
  if (Code code = keyParts(file, key, &parts)) return code;
  uint32_t at = 0;
  for (uint8_t i = 0; i < parts.count && at < key_text.len; i++) {
    const KeyPart& p = parts.part[i];
    const PartText part{p.offset, uint32_t{p.offset} + p.length,
                        SubText(key_text, static_cast<int32_t>(at), p.length)};
    if (Code code = SetFieldsIn(file, part)) return code;
    at += p.length;
  }
  return err::Ok;
}

Code prepareByKey(uint16_t file, uint16_t key, TextSlice key_text, int flags) {
  if (!(flags & kPrepareRecord)) return err::Ok;
  const TextSlice pair = clearBuffers(file, 1);
  if (pair.is_error()) return SliceStatus(pair);
  return setKeyFields(file, key, key_text);
}

}  // namespace rt
