// Reading and writing fields in the record buffers.
#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "data/stored_field.h"
#include "format/field_format.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

// Latches under BufferFld and returns the same code, so callers can fail in one step.
Code Latched(Code code) {
  LatchError(1, mod::BufferFld, code, code);
  return code;
}

}  // namespace

TextSlice fieldView(uint16_t file, uint16_t field, uint16_t which) {
  FieldInfo info;
  if (Code code = fieldInfo(file, field, &info)) return ErrorText(code);
  const TextSlice record = recordBuffer(file, which);
  if (record.is_error()) return record;
  return SubText(record, info.offset, info.width);
}

TextSlice readField(uint16_t file, uint16_t field) {
  const TextSlice stored = fieldView(file, field, buffer::kWorking);
  if (stored.is_error()) return stored;
  // valueOfStored turns the stored bytes into the value form the field type calls for.
  return valueOfStored(fieldType(file, field), stored);
}

Code setField(uint16_t file, uint16_t field, TextSlice text) {
  if (Code code = SliceStatus(text)) return Latched(code);
  FieldInfo info;
  if (Code code = fieldInfo(file, field, &info)) return Latched(code);
  AreaMark mark;
  // Both the shaping and the conversion finish before anything is written, so a failure leaves
  // buffer 1 unchanged.
  const TextSlice value =
      storedOfValue(info.type, text, formatForField(info.type, text, info.width));
  if (value.is_error()) return Latched(SliceStatus(value));
  // Fetched last: the view is only good until an environment slot changes.
  const TextSlice target = fieldView(file, field, buffer::kWorking);
  if (target.is_error()) return Latched(SliceStatus(target));
  return WriteAt(target, 0, value);
}

Code setFieldByReference(TextSlice reference, TextSlice text) {
  FieldInfo info;
  // Reference errors return without being latched, unlike setField's.
  if (Code code = fieldReference(reference, &info)) return code;
  return setField(info.file, info.field, text);
}

}  // namespace rt
