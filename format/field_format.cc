/*
 * Shapes a value to a field's type letter and width. Text and date types are placed left in a
 * space-filled entry. Numeric types are right-aligned or, when too long, rewritten through a
 * number mask built from the type.
 */
#include "format/field_format.h"

#include <cstring>

#include "format/number_mask.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

constexpr uint16_t kStoredDate = 8;
constexpr uint16_t kShortDate = 6;

bool IsDigitType(char type) {
  return type >= '1' && type <= '9';
}

// A new entry of `width` bytes: the fill, with `t` copied in at `at` (cut to
// the room).
TextSlice Placed(TextSlice t, uint16_t width, uint16_t at) {
  char* out = PushBytesAddress(width, ' ');
  if (out == nullptr) return ErrorText(err::OutOfMemory);
  TextSlice field = MakeText(out, width);
  WriteAt(field, at, t);
  return field;
}

TextSlice NumberMask(char type, uint16_t width) {
  char* mask = PushBytesAddress(width, '#');
  if (mask == nullptr) return ErrorText(err::OutOfMemory);
  if (IsDigitType(type) && width > 0) {
    const int decimals = type - '0';
    // Width 8 with type '2' puts the point at index 5, giving "#####.##"; a width not above the
    // decimals puts it first.
    mask[width > decimals ? width - decimals - 1 : 0] = '.';
  }
  return MakeText(mask, width);
}

TextSlice NumberForField(char type, TextSlice value, uint16_t width) {
  TextSlice trimmed = TrimText(value, 3);
  // For example, "12.5" in width 6 is placed at 2, giving "  12.5".
  if (trimmed.len < width)
    return Placed(trimmed, width, static_cast<uint16_t>(width - trimmed.len));
  AreaMark mark;
  TextSlice mask = NumberMask(type, width);
  if (mask.is_error()) return mask;
  // true selects the built-in separators, whatever the user's settings.
  TextSlice result = formatNumberToFit(mask, trimmed, true);
  return result.is_error() ? result : mark.Result(result);
}

}  // namespace

bool isNumericType(char type) {
  return type == 'N' || type == 'L' || IsDigitType(type);
}

bool isTextType(char type) {
  // The length 5 keeps memchr from reaching the string's terminating NUL.
  return type != 0 && std::memchr("ABCDF", type, 5) != nullptr;
}

TextSlice formatForField(char type, TextSlice value, uint16_t width) {
  if (value.is_error()) return value;
  if (isNumericType(type)) return NumberForField(type, value, width);
  switch (type) {
    case 'A':
    case 'B':
    case 'C':
    case 'P':
      return Placed(value, width, 0);
    case 'D':
    case 'F':
      if (value.len == kStoredDate && width == kShortDate) {
        // Keeps YYMMDD: "20240305" in width 6 becomes "240305".
        return Placed(SubText(value, kStoredDate - kShortDate, kShortDate), width, 0);
      }
      return Placed(value, width, 0);
    default:
      return Placed(T(""), width, 0);
  }
}

}  // namespace rt
