// The calendar of stored dates: month lengths and valid dates.
//
// February has 29 days in every year divisible by 4 (no century rule); April,
// June, September and November have 30 days; every other month number, out
// of range ones included, counts 31.
#pragma once

#include <cstdint>

namespace rt {

int MonthLength(int month, int year);

// Year 0..9999, month 1..12, day 1..MonthLength.
bool validDate(int year, int month, int day);

}  // namespace rt
