// Date and time functions: dates shown by display type, time texts, and the
// date letters of FN#VALN.
#include "expr/function_call.h"
#include "expr/numbers.h"
#include "format/date_display.h"
#include "format/dates.h"
#include "format/time_text.h"
#include "foundation/text.h"

namespace rt {

Code fnDate(const CallArgs& a) {
  int64_t format;
  // Argument 1 is checked first because argAsText cannot fail: a number date is written as text
  // with _PRECIS decimals before ShowDate sees it.
  if (Code code = argInRange(a, 1, 0, 0, 65535, &format)) return code;
  return resultText(ShowDate(argAsText(a, 0, T("")), static_cast<uint16_t>(format)));
}

Code fnTime(const CallArgs& a) {
  TextSlice value;
  int64_t format;
  if (Code code = argText(a, 0, T(""), &value)) return code;
  if (Code code = argInRange(a, 1, 0, 0, 65535, &format)) return code;
  return resultText(TimeText(value, static_cast<uint16_t>(format)));
}

Code datePart(const CallArgs& a, char type) {
  TextSlice date;
  if (Code code = argText(a, 0, T(""), &date)) return code;
  // D, M and Y select a part of the date; any other letter uses the whole date value.
  const uint16_t unit = type == 'D'   ? dateunit::Day
                        : type == 'M' ? dateunit::Month
                        : type == 'Y' ? dateunit::Year
                                      : dateunit::Whole;
  // With no third argument the result is the selected part; with one, it is the date shifted by
  // that amount in the selected unit.
  if (!present(a, 2)) return resultUnits(DatePart(date, unit));
  int64_t amount;
  // A text amount is read as a date, and its whole value is used as the shift.
  if (a.kind[2] == argkind::Text) {
    amount = DatePart(a.value[2], dateunit::Whole);
  } else if (Code code = argInteger(a, 2, 0, &amount)) {
    return code;
  }
  // The shift must fit in 32 bits, else 168.
  if (amount < INT32_MIN || amount > INT32_MAX) return err::DataOutBound;
  return resultUnits(DateShift(date, static_cast<int32_t>(amount), unit));
}

}  // namespace rt
