/*
 * Gives month lengths under the Gregorian leap rule, checks dates, and tells whether the language
 * in environment slot (0, kLanguage) puts the day first, by finding it in a fixed comma list.
 */
#include "format/calendar.h"

#include "foundation/env_slots.h"
#include "foundation/lists.h"
#include "foundation/text.h"

namespace rt {

namespace {

constexpr const char kDayFirstLanguages[] = "ES,FR,IT";

bool LeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

}  // namespace

int MonthLength(int month, int year) {
  switch (month) {
    case 2:
      return LeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    default:
      return 31;
  }
}

bool validDate(int year, int month, int day) {
  return year >= 0 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= MonthLength(month, year);
}

bool DayFirstLanguage() {
  // ListFind answers 0 when the language is not in the list, so "DE" or an empty language gives
  // month first.
  return ListFind(T(kDayFirstLanguages), EnvGet(0, slot::kLanguage), ',') != 0;
}

}  // namespace rt
