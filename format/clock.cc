/*
 * Gives today's date and the time of day, each taken first from its environment variable when that
 * holds exactly the right number of digits and a valid value, and otherwise from the local clock.
 */
#include "format/clock.h"

#include <ctime>
#include <string>

#include "format/calendar.h"
#include "platform/native_path.h"

namespace rt {

namespace {

constexpr char kTodayVariable[] = "CORVANE_TODAY";
constexpr char kNowVariable[] = "CORVANE_NOW";
constexpr size_t kTodayDigits = 8;
constexpr size_t kNowDigits = 6;

// The value of a text of exactly `digits` decimal digits, or -1.
int32_t DigitsValue(const std::string& text, size_t digits) {
  // Any other length, an empty value included, gives -1; eight digits at most always fit int32_t.
  if (text.size() != digits) return -1;
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The local calendar time of the clock, or false before 1970.
bool LocalNow(std::tm* local) {
  const std::time_t now = std::time(nullptr);
  // A negative time_t lies before 1970 and counts as a clock failure, as does a failed conversion.
  return now >= 0 && localtime_r(&now, local) != nullptr;
}

}  // namespace

int32_t Today() {
  const int32_t set = DigitsValue(platform::EnvironmentValue(kTodayVariable), kTodayDigits);
  if (set >= 0 && validDate(set / 10000, set / 100 % 100, set % 100)) return set;
  std::tm local{};
  if (!LocalNow(&local)) return 0;
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int32_t TimeOfDay() {
  const int32_t set = DigitsValue(platform::EnvironmentValue(kNowVariable), kNowDigits);
  int32_t hours = set / 10000;
  int32_t minutes = set / 100 % 100;
  int32_t seconds = set % 100;
  if (set < 0 || hours > 23 || minutes > 59 || seconds > 59) {
    std::tm local{};
    if (!LocalNow(&local)) return 0;
    hours = local.tm_hour;
    minutes = local.tm_min;
    seconds = local.tm_sec;
  }
  // For example, CORVANE_NOW 134501 gives 13 x 3600000 + 45 x 60000 + 1 x 1000 = 49501000.
  return hours * 3600000 + minutes * 60000 + seconds * 1000;
}

}  // namespace rt
