/*
 * Finds which screen fields make up a key of the main file and builds the key text and key range a
 * maintenance window searches by. KeyFieldsOf matches fields to key parts by byte overlap in the
 * record. KeyText prefers the evaluated IK$(n) items from FromParameter and falls back to the key
 * fields' values. InKeyRange compares a record's key 1 with a range.
 */
#include "maint/key_texts.h"

#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "expr/evaluate.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "params/parameter_blocks.h"
#include "params/parameter_names.h"
#include "screens/field_lists.h"
#include "screens/field_window.h"

namespace rt {

namespace {

constexpr int kTrimRight = 2;

// The joined values of IK$(n)'s items; empty when it has none.
TextSlice FromParameter(const ScreenDef& screen, uint16_t index) {
  AreaMark mark;
  const TextSlice items =
      ParameterValue(static_cast<uint16_t>(param::Ik1 + index - 1), 0, BlockText(screen));
  // A read error or a blank parameter gives the empty text, so KeyText falls back to the key
  // fields.
  if (items.is_error() || TrimText(items, 3).empty()) return mark.Result(T(""));
  TextSlice joined = T("");
  const uint16_t count = ListCount(items, ',');
  for (uint16_t i = 1; i <= count; i++) {
    const TextSlice value = evaluateText(ListItem(items, ',', i));
    if (value.is_error()) return mark.Result(value);
    joined = ConcatText(joined, value);
    if (joined.is_error()) return mark.Result(joined);
  }
  return mark.Result(joined);
}

}  // namespace

FieldList KeyFieldsOf(const ScreenDef& screen, uint16_t index) {
  FieldList list;
  KeyParts parts;
  if (screen.main_file == 0 || keyParts(screen.main_file, index, &parts) != 0) return list;
  for (uint16_t n = 1; n <= screen.fields.size(); n++) {
    const ScreenField& f = screen.fields[n - 1];
    if (f.file != screen.main_file || f.field == 0) continue;
    const uint32_t from = fieldOffset(f.file, f.field);
    const uint32_t to = from + fieldWidth(f.file, f.field);
    for (uint8_t p = 0; p < parts.count; p++) {
      const uint32_t start = parts.part[p].offset;
      // Any overlap counts, and each field is listed at most once. A field at offset 10 of width 5
      // covers 10 to 14, so it meets a key part at offset 12 of length 4.
      if (from < start + parts.part[p].length && start < to) {
        list.push_back(n);
        break;
      }
    }
  }
  return list;
}

bool IsKeyField(const ScreenDef& screen, uint16_t n, uint16_t index) {
  for (uint16_t k : KeyFieldsOf(screen, index)) {
    if (k == n) return true;
  }
  return false;
}

TextSlice KeyText(uint16_t index) {
  const FieldSite site = SiteOf(FieldWindow());
  if (site.screen == nullptr) return T("");
  AreaMark mark;
  if (index >= 1 && index <= kMostKeyTexts) {
    const TextSlice given = FromParameter(*site.screen, index);
    if (given.is_error() || !given.empty()) return mark.Result(given);
  }
  const FieldList fields = KeyFieldsOf(*site.screen, index);
  TextSlice text = ConcatValues(fields);
  if (!text.is_error() && index >= 2 && fields.size() == 1) text = TrimText(text, kTrimRight);
  return mark.Result(text);
}

TextSlice KeyRange() {
  const FieldSite site = SiteOf(FieldWindow());
  if (site.screen == nullptr) return T("");
  return FromParameter(*site.screen, 1);
}

bool InKeyRange(uint16_t file, TextSlice range) {
  if (range.empty()) return true;
  AreaMark mark;
  const TextSlice key = keyValueOfRecord(file, 1);
  // A key shorter than the range, or unreadable, never matches; otherwise its first range.len
  // characters must equal the range.
  if (key.is_error() || key.len < range.len) return false;
  return CompareText(SubText(key, 0, range.len), range) == 0;
}

}  // namespace rt
