// FIELD{FILE} references and the relation texts of files.
#include "data/dictionary_store.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

// Records the code with the whole reference after "Field:" in the message and returns the code.
Code ReferenceError(Code code, TextSlice text) {
  AreaMark mark;
  return SetErrorText(code, ConcatText(T("Field:"), text), false);
}

}  // namespace

// The text must be FIELD{FILE} with the first '}' after the '{' as its last character, so
// "NAME{CUST}x" is a syntax error. An empty field part gives a cleared FieldInfo that carries only
// the file number.
Code fieldReference(TextSlice text, FieldInfo* info) {
  if (text.is_error()) return SliceStatus(text);
  uint16_t open = FindChar(text, '{', true);
  uint16_t close = open == NotFound ? NotFound : FindCharFrom(text, open + 1, '}', true);
  if (close == NotFound || close + 1 != text.len) return ReferenceError(err::SyntaxError, text);
  TextSlice field = SubText(text, 0, open);
  uint8_t file = fileNumber(SubText(text, open + 1, static_cast<uint16_t>(close - open - 1)));
  if (file == 0) return ReferenceError(err::FileOutBound, text);
  if (field.empty()) {
    *info = FieldInfo{};
    info->file = file;
    return err::Ok;
  }
  // The field is looked up first by name and then as a number. So "3{CUST}" gives field 3 unless a
  // field is actually named "3", and a number above fieldCount is refused.
  uint16_t n = fieldNumber(file, field);
  if (n == NotFound) {
    int32_t number = DigitsValue(field);
    n = number >= 1 && number <= fieldCount(file) ? static_cast<uint16_t>(number) : 0;
  }
  if (n == 0) return ReferenceError(err::SyntaxError, text);
  return fieldInfo(file, n, info);
}

// Looks in the file's relations text for "<other>R<key>K" at the start or after a ':'. Without
// that check, "13R2K" would match other 3, key 2. It gives the number that follows, if it is in
// 1..NotFound.
uint16_t relationNumber(uint16_t file, uint16_t other, uint16_t key) {
  if (FileAt(file) == nullptr) return 0;
  AreaMark mark;
  TextSlice pattern = FormatText(24, "%uR%uK", unsigned{other}, unsigned{key});
  TextSlice relations = CopyText(EnvGet(kGroupRelations, static_cast<uint16_t>(file - 1)));
  if (pattern.is_error() || relations.is_error()) return 0;
  // With relations "2R1K5:3R2K7", other 3 and key 2, the pattern "3R2K" is found at 6 after a ':'
  // and gives 7. The first match placed at a start returns, even when its number is refused.
  for (uint16_t at = FindText(relations, pattern, true); at != NotFound;
       at = FindTextFrom(relations, at + 1, pattern, true)) {
    if (at != 0 && relations.ptr[at - 1] != ':') continue;
    int64_t number = TextToInt64(SubText(relations, at + pattern.len, NotFound));
    return number > 0 && number <= NotFound ? static_cast<uint16_t>(number) : 0;
  }
  return 0;
}

}  // namespace rt
