// Random masks, values and widths: formatting keeps its shapes and never
// reads or writes out of bounds (the sanitizers watch).
#include <random>
#include <string>

#include "format/date_display.h"
#include "format/dates.h"
#include "format/edit_mask.h"
#include "format/field_format.h"
#include "format/number_mask.h"
#include "format/numeric_input.h"
#include "format/time_text.h"
#include "format/typed_date.h"
#include "tests/format/format_fixture.h"

namespace rt {
namespace {

class RandomInputTest : public FormatTest {};

// The length is uniform over 0..max_len and each character is uniform over the alphabet. alphabet
// must not be empty, or size() - 1 wraps around.
std::string RandomText(std::mt19937& rng, const std::string& alphabet, size_t max_len) {
  std::string t(std::uniform_int_distribution<size_t>(0, max_len)(rng), ' ');
  for (char& c : t)
    c = alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)];
  return t;
}

// Passes the string's bytes and length to MakeText, with the length narrowed to uint32_t.
TextSlice Text(const std::string& s) {
  return MakeText(s.data(), static_cast<uint32_t>(s.size()));
}

TEST_F(RandomInputTest, ShapesHoldForAnyInput) {
  // A fixed seed makes every run repeat the same 3000 cases, so a failure message can be
  // reproduced.
  std::mt19937 rng(20240509);
  const std::string mask_chars = "#0.,\\? $-AD9";
  // Values mix digits, both separators, the 'D' exponent, letters, a high byte and a tab, so
  // inputs that are only partly numeric reach every function.
  const std::string value_chars = "0123456789.-,D /ab\xE9\t";
  const std::string types = "ABCDFLNPTV1259x";
  for (int i = 0; i < 3000; i++) {
    AreaMark mark;
    const std::string mask = RandomText(rng, mask_chars, 24);
    const std::string value = RandomText(rng, value_chars, 30);
    // Values 0..2, where 2 stands for kMaskAnyType in applyMask below.
    const uint16_t type = static_cast<uint16_t>(std::uniform_int_distribution<int>(0, 2)(rng));

    TextSlice shown = formatNumber(Text(mask), Text(value), true);
    ASSERT_FALSE(shown.is_error()) << mask << " | " << value;
    // Whatever the value, formatNumber returns exactly one character per mask character.
    EXPECT_EQ(shown.len, mask.size()) << mask << " | " << value;
    TextSlice fit = formatNumberToFit(Text(mask), Text(value), false);
    // formatNumberToFit either refuses with DataOutBound or keeps the mask's length; no other
    // error code is allowed.
    EXPECT_TRUE(fit.is_error() ? fit.len == err::DataOutBound : fit.len == mask.size());

    TextSlice masked = applyMask(Text(mask), Text(value), type == 2 ? kMaskAnyType : type);
    ASSERT_FALSE(masked.is_error()) << mask << " | " << value;
    EXPECT_EQ(masked.len, mask.size()) << mask << " | " << value;

    // Field types cycle with i so that each letter is reached. The width 0..12 includes zero.
    const char field_type = types[i % types.size()];
    const uint16_t width = static_cast<uint16_t>(std::uniform_int_distribution<int>(0, 12)(rng));
    TextSlice field = formatForField(field_type, Text(value), width);
    if (field.is_error()) {
      EXPECT_EQ(field.len, err::DataOutBound) << field_type << " | " << value;
    } else {
      // A field that succeeds is exactly the requested width, zero included.
      EXPECT_EQ(field.len, width) << field_type << " | " << value;
    }

    TextSlice cleaned = cleanNumericInput(Text(value));
    ASSERT_FALSE(cleaned.is_error());
    // kNumericInputMax bounds the cleaned length even for 30-character inputs.
    EXPECT_LE(cleaned.len, kNumericInputMax);
    TextSlice date = readDate(Text(value));
    ASSERT_FALSE(date.is_error());
    // readDate gives either no date or the 8-character form the typed-date rows use.
    EXPECT_TRUE(date.len == 0 || date.len == 8) << value;
  }
}

TEST_F(RandomInputTest, DatesAndTimesHoldForAnyInput) {
  std::mt19937 rng(20261212);
  const std::string chars = "0123456789:.-/ aYS\xFF";
  const uint16_t units[] = {dateunit::Day, dateunit::Month, dateunit::Year, dateunit::Whole, 8};
  for (int i = 0; i < 3000; i++) {
    AreaMark mark;
    const std::string value = RandomText(rng, chars, 16);
    // A third of the amounts stay within ±400. The rest span the whole int32_t range to reach
    // overflow during the shift.
    const int32_t amount = i % 3 == 0 ? std::uniform_int_distribution<int32_t>(-400, 400)(rng)
                                      : static_cast<int32_t>(rng());
    // The fifth unit, 8, is outside the named date units.
    const uint16_t unit = units[i % 5];

    const int32_t shifted = DateShift(Text(value), amount, unit);
    // Only below kFirstDateNumber is a result checked: it must be zero or a number that
    // DateFromNumber turns into 8 characters.
    if (amount < kFirstDateNumber) {
      EXPECT_TRUE(shifted == 0 || DateFromNumber(shifted).len == 8) << value << " " << amount;
    }
    const uint16_t type = static_cast<uint16_t>(i % 7);
    TextSlice shown = DateDisplay(Text(value), type);
    ASSERT_FALSE(shown.is_error()) << value;
    // Display types 1 and 2 have fixed widths of 8 and 10. The other types only must not fail.
    if (type == 1 || type == 2) {
      EXPECT_EQ(shown.len, type == 1 ? 8 : 10) << value;
    }
    const uint16_t format = static_cast<uint16_t>(rng() & 0xFF);
    TextSlice typed = ShowDate(Text(value), format);
    // ShowDate may fail only when bit 128 of the random format is set.
    EXPECT_TRUE(!typed.is_error() || (format & 128) != 0) << value;

    TextSlice time = TimeText(Text(value), static_cast<uint16_t>(i % 8));
    ASSERT_FALSE(time.is_error()) << value;
    // Four characters is the shortest form, as in format 0's "1234".
    EXPECT_GE(time.len, 4) << value;
  }
}

}  // namespace
}  // namespace rt
