/*
 * Exercises conversions between text and numbers. Parsing skips leading spaces, takes an optional
 * sign and stops at the first non-digit. TextToInt squeezes its result into 16 bits, while
 * TextToInt64 saturates at the int64 limits. Formatting either pushes an entry (IntToText) or
 * writes into a caller's buffer. RescaleDecimal and RoundDiv round half away from zero and
 * saturate instead of overflowing.
 */
#include "foundation/text_convert.h"

#include <limits>
#include <string>

#include "foundation/string_area.h"
#include "tests/foundation/memory_fixture.h"

namespace rt {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

std::string Str(TextSlice t) {
  return t.is_error() ? "<error>" : std::string(t.ptr, t.len);
}

TEST(TextConvertTest, YesWordsAndTextToInt) {
  struct Case {
    const char* text;
    bool yes;
    int16_t value;
  } cases[] = {
      {"si", true, 1},
      {"On", true, 1},
      {"y", true, 1},
      {"YES", true, 1},
      {"1", false, 1},
      {"NO", false, 0},
      {"yes ", false, 0},
      {"12abc", false, 12},
      {"abc", false, 0},
      {"  -42", false, -42},
      {"+7", false, 7},
      {"70000", false, 4464},
      // Saturates at the 32-bit limits first, then modulo 65536.
      {"99999999999", false, -1},
      {"-99999999999", false, 0},
  };
  // Yes words match whole words in any case; a digit or a trailing space does not count. 70000
  // wraps to 70000 - 65536 = 4464. 99999999999 saturates to 2147483647, whose low 16 bits read as
  // -1, while the negative limit's low 16 bits are 0.
  for (const Case& c : cases) {
    EXPECT_EQ(IsYesWord(T(c.text)), c.yes) << c.text;
    EXPECT_EQ(TextToInt(T(c.text)), c.value) << c.text;
  }
  const char nul_inside[] = {'4', '\0', '5'};
  // Parsing stops at the embedded NUL.
  EXPECT_EQ(TextToInt(MakeText(nul_inside, 3)), 4);
  EXPECT_EQ(TextToInt(ErrorText(140)), 0);
}

TEST(TextConvertTest, TextToInt64) {
  struct Case {
    const char* text;
    int64_t want;
  } cases[] = {
      {"123", 123},
      {" -77x", -77},
      {"y", 0},
      {"9223372036854775807", kMax},
      {"9223372036854775808", kMax},
      {"-9223372036854775808", kMin},
      {"-99999999999999999999", kMin},
  };
  // One past the maximum and far below the minimum both clamp to the limit.
  for (const Case& c : cases) EXPECT_EQ(TextToInt64(T(c.text)), c.want) << c.text;
}

using TextConvertAreaTest = MemoryTest;

TEST_F(TextConvertAreaTest, IntToText) {
  for (int16_t v : {int16_t{-5}, int16_t{0}, int16_t{-32768}, int16_t{32767}}) {
    EXPECT_EQ(Str(IntToText(v)), std::to_string(v));
  }
  // Each call left one entry, so the count, which starts at 0 under the fixture, is now 4.
  EXPECT_EQ(Mark(), 4);
}

TEST(TextConvertTest, IntToTextPadded) {
  struct Case {
    int16_t value;
    uint16_t width;
    char fill;
    const char* want;
  } cases[] = {{7, 3, '0', "007"}, {1234, 3, ' ', "1234"}, {-5, 4, ' ', "  -5"}, {0, 0, ' ', "0"}};
  // The width is a minimum filled on the left: longer numbers are not cut, and width 0 still gives
  // one digit.
  for (const Case& c : cases) {
    char buffer[16];
    const TextSlice got = IntToTextPadded(c.value, c.width, c.fill, buffer);
    EXPECT_EQ(got.ptr, buffer);
    EXPECT_EQ(Str(got), c.want);
  }
}

TEST(TextConvertTest, Int64ToText) {
  struct Case {
    int64_t value;
    int radix;
    const char* want;
  } cases[] = {
      {255, 16, "FF"},
      {-255, 10, "-255"},
      {-1, 16, "FFFFFFFFFFFFFFFF"},
      {kMin, 10, "-9223372036854775808"},
      {5, 2, "101"},
      {35, 36, "Z"},
      {0, 10, "0"},
      {5, 1, ""},
  };
  for (const Case& c : cases) {
    char buffer[kInt64TextSize];
    // Negative values get a sign in radix 10 but are shown as their 64-bit two's-complement bits
    // in radix 16; radix 1 gives an empty string.
    EXPECT_STREQ(Int64ToText(c.value, c.radix, buffer), c.want) << c.value << " r" << c.radix;
  }
}

TEST(TextConvertTest, RescaleDecimal) {
  struct Case {
    int64_t v;
    int d1, d2;
    int64_t want;
  } cases[] = {
      {12345, 3, 2, 12350},
      {-12345, 3, 2, -12350},
      {123, 2, 4, 12300},
      {12344, 3, 2, 12340},
      {5, 1, 0, 10},
      {-5, 1, 0, -10},
      {4, 1, 0, 0},
      {77, 2, 2, 77},
      {kMax / 2, 0, 2, kMax},
      {kMin / 2, 0, 2, kMin},
      {kMax, 2, 0, 9223372036854775800},
      {kMax, 1, 0, kMax},
      {kMin, 1, 0, kMin},
      {kMax, 19, 0, kMax},
      {kMax, 25, 0, 0},
  };
  // A smaller second scale rounds to that many decimals but keeps the first scale: 12345 at 3
  // decimals rounds to 12.35 and is returned as 12350. A larger second scale multiplies, so 123
  // becomes 12300, and results past the int64 limits saturate.
  for (const Case& c : cases) {
    EXPECT_EQ(RescaleDecimal(c.v, c.d1, c.d2), c.want) << c.v << " " << c.d1 << "->" << c.d2;
  }
}

TEST(TextConvertTest, RoundDivRoundsHalfAwayFromZero) {
  struct Case {
    int64_t a, b, want;
  } cases[] = {
      {7, 2, 4},
      {5, 2, 3},
      {1, 2, 0},
      {-7, 2, -4},
      {7, -2, -4},
      {-7, -2, 4},
      {6, 1, 6},
      {-6, 1, -6},
      {4, 3, 1},
      {5, 3, 2},
      {-5, 3, -2},
      {-4, 3, -1},
      {0, 5, 0},
      {5, 0, 0},
      {8, 5, 2},
      {7, 5, 1},
      {kMax, kMax, 1},
      {kMax, kMax - 1, 1},      // remainder 1 of a huge divisor
      {kMax, kMax / 2 + 2, 2},  // 2 x remainder would overflow int64
      {kMin, kMax / 2 + 2, -2},
      {kMin, 1, kMin},
      {kMin, -1, kMax},
      {kMin, 2, kMin / 2},
      {kMin, kMin, 1},
  };
  // kMin / -1 has no int64 result and saturates to kMax, and division by 0 gives 0. With divisor
  // kMax/2 + 2, the remainder is more than half the divisor, so kMax rounds up to 2.
  for (const Case& c : cases) EXPECT_EQ(RoundDiv(c.a, c.b), c.want) << c.a << "/" << c.b;
}

}  // namespace
}  // namespace rt
