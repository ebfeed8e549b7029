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

// The field's new bytes when the key text covers record bytes [start, end)
// of it, `bytes` holding those record bytes from `start` on: the text alone
// when the range covers the field from its first byte, otherwise the field's
// current bytes with the covered ones written over.
TextSlice FieldFromKey(uint16_t file, const FieldInfo& f, uint32_t start, uint32_t end,
                       TextSlice bytes) {
  const uint32_t from = std::max<uint32_t>(start, f.offset);
  const uint32_t to = std::min<uint32_t>(end, uint32_t{f.offset} + f.width);
  const TextSlice covered = SubText(bytes, static_cast<int32_t>(from - start),
                                    static_cast<uint16_t>(to - from));
  if (from == f.offset && (to == uint32_t{f.offset} + f.width || end - start == bytes.len)) {
    return covered;
  }
  const TextSlice current = fieldView(file, f.field, buffer::kWorking);
  if (current.is_error()) return current;
  return OverlayText(current, static_cast<int32_t>(from - f.offset), covered);
}

// Sets every field that lies, wholly or in part, in record bytes
// [start, start + bytes.len).
Code SetFieldsIn(uint16_t file, uint32_t start, TextSlice bytes) {
  const uint32_t end = start + bytes.len;
  const uint16_t count = fieldCount(file);
  for (uint16_t n = 1; n <= count; n++) {
    FieldInfo f;
    if (Code code = fieldInfo(file, n, &f)) return code;
    if (f.offset >= end || uint32_t{f.offset} + f.width <= start) continue;
    AreaMark mark;
    const TextSlice value = FieldFromKey(file, f, start, end, bytes);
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
    const TextSlice piece = SubText(key_text, static_cast<int32_t>(at), p.length);
    if (Code code = SetFieldsIn(file, p.offset, piece)) return code;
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
