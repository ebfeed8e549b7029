/*
 * Converts between a field's value and its record bytes for the two special stored forms.
 * valueOfStored expands a short date to eight characters with its century and decodes a "D"-coded
 * number. storedOfValue turns an already shaped six-wide date back into the short form. Both date
 * directions go through ShortDate, so they apply only while bit 4 of _COMPAT is set.
 */
#include "data/stored_field.h"

#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"

namespace rt {

namespace {

constexpr uint16_t kCompatShortDates = 4;
constexpr uint16_t kShortDate = 6;
constexpr uint16_t kLongDate = 8;
constexpr int kCenturyShift = 17;  // "0" + 17 is "A"
constexpr int16_t kCodedNumberMask = 10;

bool ShortDate(char type, uint16_t width) {
  return type == 'F' && width == kShortDate && SysIntTest(sysvar::Compat, kCompatShortDates);
}

bool IsBlank(TextSlice t) {
  for (char c : t) {
    if (c != ' ') return false;
  }
  return true;
}

// Example: stored "85 3 7" becomes "1985" followed by " 3 7", and the blanks turn into zeros,
// giving "19850307"; stored "A50312" becomes "200" followed by "50312", giving "20050312".
TextSlice DateWithCentury(TextSlice stored) {
  const auto first = static_cast<unsigned char>(stored.ptr[0]);
  char date[kLongDate];
  if (first > '@') {  // a letter: the 2000s
    date[0] = '2';
    date[1] = '0';
    date[2] = static_cast<char>(first - kCenturyShift);
  } else {
    date[0] = first > ' ' ? '1' : ' ';
    date[1] = first > ' ' ? '9' : ' ';
    date[2] = static_cast<char>(first);
  }
  for (uint16_t i = 1; i < kShortDate; i++) date[i + 2] = stored.ptr[i];
  if (date[0] != ' ') {
    for (char& c : date) c = c == ' ' ? '0' : c;
  }
  return CopyText(MakeText(date, sizeof date));
}

}  // namespace

TextSlice valueOfStored(char type, TextSlice stored) {
  if (stored.is_error() || IsBlank(stored)) return CopyText(stored);
  if (ShortDate(type, stored.len)) return DateWithCentury(stored);
  if (type == 'N' && stored.ptr[0] == 'D') {
    // Example: "D12" gives 12 exclusive-or 10, which is 6, returned as "6".
    const int16_t coded = TextToInt(SubText(stored, 1, NotFound));
    return IntToText(static_cast<int16_t>(coded ^ kCodedNumberMask));
  }
  return CopyText(stored);
}

TextSlice storedOfValue(char type, TextSlice text, TextSlice shaped) {
  if (shaped.is_error() || !ShortDate(type, shaped.len)) return shaped;
  if (shaped.ptr[0] < '0' || shaped.ptr[0] > '9') return shaped;
  // Example: text "20240315" shaped to "240315" has century "20", so '2' is raised to 'C' and the
  // month's tens '0' becomes a blank, giving "C4 315".
  const TextSlice century = text.len == kLongDate ? SubText(text, 0, 2) : T("20");
  const bool shift = CompareText(century, T("20")) == 0;
  if (!shift && CompareText(century, T("19")) != 0) return ErrorText(err::DataOutBound);
  char date[kShortDate];
  for (uint16_t i = 0; i < kShortDate; i++) date[i] = shaped.ptr[i];
  if (shift) date[0] = static_cast<char>(date[0] + kCenturyShift);
  for (int i : {2, 4}) date[i] = date[i] == '0' ? ' ' : date[i];
  return CopyText(MakeText(date, kShortDate));
}

}  // namespace rt
