// The calendar of stored dates: month lengths, valid dates, and the order in
// which the user's language writes day and month.
//
// Leap years follow the Gregorian rule: divisible by 4, except centuries not
// divisible by 400 (1900 and 2100 are common years, 2000 a leap year).
// April, June, September and November have 30 days; every other month
// number, out of range ones included, counts 31.
#pragma once

#include <cstdint>

namespace rt {

int MonthLength(int month, int year);

// Year 0..9999, month 1..12, day 1..MonthLength.
bool validDate(int year, int month, int day);

// True when the language of slot (0,4) writes the day before the month
// (one of ES, FR, IT).
bool DayFirstLanguage();

}  // namespace rt
