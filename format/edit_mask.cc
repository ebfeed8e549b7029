/*
 * Applies an FN$MASK edit mask. applyMask uses the mask's first special character and the value to
 * choose between handing off to formatNumber, returning the mask unchanged, or filling a text mask
 * through TextMask.
 */
#include "format/edit_mask.h"

#include <cstring>

#include "format/number_mask.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

constexpr const char kMaskChars[] = "\\?#0";
constexpr const char kNumberChars[] = ".-1234567890,D ";
constexpr uint16_t kBuiltinNumberType = 1;
constexpr uint16_t kTextType = 0;

bool OnlyNumberChars(TextSlice value) {
  for (char c : value) {
    // strchr also matches the terminating NUL, so a NUL byte in the value has to be rejected
    // separately.
    if (std::strchr(kNumberChars, c) == nullptr || c == '\0') return false;
  }
  return true;
}

// Turns the spaces of every "\   \" stretch into backslashes, in place.
void WidenInputStretches(char* m, uint16_t len) {
  uint16_t i = 0;
  while (i < len) {
    if (m[i] != '\\' || i + 1 >= len || m[i + 1] != ' ') {
      i++;
      continue;
    }
    uint16_t j = static_cast<uint16_t>(i + 1);
    while (j < len && m[j] == ' ') j++;
    if (j < len && m[j] == '\\') std::memset(m + i + 1, '\\', j - i - 1u);
    i = j;
  }
}

TextSlice TextMask(TextSlice mask, TextSlice value, bool same_position) {
  // The mask bytes are copied over at once, so the fill value is never seen.
  char* out = PushBytesAddress(mask.len, 255);
  if (out == nullptr) return ErrorText(err::OutOfMemory);
  std::memcpy(out, mask.ptr, mask.len);
  WidenInputStretches(out, mask.len);
  uint16_t next = 0;
  for (uint16_t p = 0; p < mask.len; p++) {
    // In position mode "?" reads the value at its own index and leaves next untouched, so
    // backslashes still take the value from its start.
    if (out[p] == '?' && same_position) {
      out[p] = p < value.len ? value.ptr[p] : ' ';
    } else if (out[p] == '\\' || out[p] == '?') {
      out[p] = next < value.len ? value.ptr[next++] : ' ';
    }
  }
  return MakeText(out, mask.len);
}

}  // namespace

TextSlice applyMask(TextSlice mask, TextSlice value, uint16_t type) {
  if (mask.is_error()) return mask;
  if (value.is_error()) return value;
  const uint16_t first = FindAnyChar(mask, T(kMaskChars), true);
  if (first == NotFound) return CopyText(mask);
  const char kind = mask.ptr[first];
  const bool digit_first = kind == '#' || kind == '0';
  if (type == kBuiltinNumberType || (type != kTextType && digit_first && OnlyNumberChars(value))) {
    return formatNumber(mask, TrimText(value, 3), type == kBuiltinNumberType);
  }
  if (digit_first && FindAnyChar(mask, T("\\?"), true) == NotFound) return CopyText(mask);
  return TextMask(mask, value, kind == '?' || kind == '0');
}

}  // namespace rt
