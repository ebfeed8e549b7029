/*
 * Resolves "_" variable names against the fields of the field window's screen. IndexFieldNames
 * builds an open-addressing hash table of field numbers keyed by name, and FindFieldName probes
 * it. ScreenFieldHook uses that lookup either to read a field's current or saved value from the
 * window's buffer, or, in mode 5, to shape the value on top of the string area and write it into
 * the buffer. The index must be built before any lookup, because an empty index finds nothing.
 */
#include "screens/field_resolver.h"

#include <cstring>

#include "expr/numbers.h"
#include "expr/variables.h"
#include "format/field_format.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "screens/field_values.h"
#include "screens/field_window.h"
#include "screens/screen_windows.h"

namespace rt {

namespace {

uint32_t NameHash(TextSlice name) {
  // This is 32-bit FNV-1a: each byte is XORed in, then the hash is multiplied by the FNV prime.
  uint32_t h = 2166136261u;
  for (uint16_t i = 0; i < name.len; i++) {
    h ^= static_cast<unsigned char>(name.ptr[i]);
    h *= 16777619u;
  }
  return h;
}

bool SameName(const ScreenDef& screen, const ScreenField& f, TextSlice name) {
  // A name whose stored range runs past the screen's texts never matches, so memcmp stays inside
  // them.
  if (f.name.len != name.len || f.name.offset + f.name.len > screen.texts.size()) return false;
  return std::memcmp(screen.texts.data() + f.name.offset, name.ptr, name.len) == 0;
}

bool AllBlank(const char* p, uint16_t n) {
  for (uint16_t i = 0; i < n; i++) {
    if (p[i] != ' ') return false;
  }
  return true;
}

// Mode 5: the value on top of the string area into the values area.
TextSlice AssignField(ScreenWindow& w, const ScreenDef& screen, uint16_t n, TextSlice name) {
  const ScreenField& f = screen.fields[n - 1];
  AreaMark mark;
  // A name of text kind takes the top text as it is; any other kind has its top number written as
  // text first.
  const TextSlice text = classify(name) == var::Text ? Top() : topToText();
  if (text.is_error()) return text;
  const TextSlice shaped = formatForField(f.type, text, f.value_length);
  // A value that cannot be shaped becomes a field error for field n, and the buffer is left
  // unchanged.
  if (shaped.is_error()) return ErrorText(FieldError(SliceStatus(shaped), n, text));
  if (f.value_offset + f.value_length > w.buffer.size()) return ErrorText(err::ScreenStructError);
  w.buffer.replace(f.value_offset, f.value_length, shaped.ptr, shaped.len);
  return T("");
}

}  // namespace

void IndexFieldNames(ScreenDef& screen) {
  // The slot count is a power of two, at least 8 and at least four times the field count, so the
  // mask works and free slots remain. For example, 20 fields give 128 slots.
  size_t slots = 8;
  while (slots < 4 * screen.fields.size()) slots *= 2;
  screen.name_index.assign(slots, 0);
  const size_t mask = slots - 1;
  for (uint16_t n = 1; n <= screen.fields.size() && n <= kMaxScreenFields; n++) {
    const TextSlice name = PartText(screen, screen.fields[n - 1].name);
    // The duplicate check probes the partly built index, so the lower field number keeps a
    // repeated name.
    if (name.empty() || FindFieldName(screen, name) != 0) continue;  // the first one wins
    size_t at = NameHash(name) & mask;
    while (screen.name_index[at] != 0) at = (at + 1) & mask;
    // A uint8_t slot holds field numbers up to kMaxScreenFields, which the loop enforces; 0 marks
    // an empty slot.
    screen.name_index[at] = static_cast<uint8_t>(n);
  }
}

uint16_t FindFieldName(const ScreenDef& screen, TextSlice name) {
  const size_t slots = screen.name_index.size();
  if (slots == 0 || name.is_error() || name.empty()) return 0;
  const size_t mask = slots - 1;
  // Probing stops at the first empty slot, and the table always keeps some, so the loop ends.
  for (size_t at = NameHash(name) & mask;; at = (at + 1) & mask) {
    const uint8_t n = screen.name_index[at];
    if (n == 0) return 0;
    if (SameName(screen, screen.fields[n - 1], name)) return n;
  }
}

TextSlice ScreenFieldHook(TextSlice name, uint16_t mode) {
  const uint16_t window = FieldWindow();
  ScreenWindow* w = ScreenWindowAt(window);
  const ScreenDef* screen = w != nullptr ? ScreenAt(w->screen) : nullptr;
  if (screen == nullptr) return ErrorText(err::BadInputData);
  const uint16_t n = FindFieldName(*screen, name);
  if (n == 0) return ErrorText(err::BadInputData);
  const ScreenField& f = screen->fields[n - 1];
  switch (mode) {
    case hookmode::kRead:
    case hookmode::kReadSaved: {
      // The saved values follow the current ones in the buffer, values_length bytes further on.
      const size_t at = f.value_offset + (mode == hookmode::kReadSaved ? screen->values_length : 0);
      if (at + f.value_length > w->buffer.size()) return ErrorText(err::ScreenStructError);
      const char* p = w->buffer.data() + at;
      if (f.type == 'L' && AllBlank(p, f.value_length)) return T("0");
      return MakeText(p, f.value_length);
    }
    case hookmode::kAssign:
      return AssignField(*w, *screen, n, name);
    default:
      return ErrorText(err::BadInputData);
  }
}

}  // namespace rt
