/*
 * Checks the character and substring searches over text slices against tables of cases, in plain
 * mode and in a quote-aware mode. In quote-aware mode, characters between matching single or
 * double quotes are skipped, and an unclosed quote hides the rest of the text. Each row gives the
 * input, the mode and the expected position, or NotFound when nothing matches. Slices made by
 * ErrorText carry a status instead of text. The last test pins the three-way result of CompareText
 * and CompareBytes and the status they return for bad input.
 */
#include "foundation/text_search.h"

#include <gtest/gtest.h>

#include <string>

namespace rt {
namespace {

// The searches take true for a plain search, so kQuoted is simply false rather than a mode value
// of its own.
constexpr bool kPlain = true;
constexpr bool kQuoted = false;

TEST(TextSearchTest, FindChar) {
  struct Case {
    const char* text;
    char c;
    bool plain;
    uint16_t want;
  } cases[] = {
      {"'a,b',c", ',', kQuoted, 5},     {"'a,b',c", ',', kPlain, 2},
      {"'a,b", ',', kQuoted, NotFound}, {"'a,b", ',', kPlain, 2},
      {"abc", 'z', kPlain, NotFound},   {"a'b'c", '\'', kQuoted, NotFound},
      {"a'b'c", '\'', kPlain, 1},       {"\"x'\",y", ',', kQuoted, 4},
      {"", 'a', kQuoted, NotFound},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindChar(T(c.text), c.c, c.plain), c.want) << c.text << " " << c.c;
  }
  // A slice carrying status 140 is searched as if it had no text, so nothing is found.
  EXPECT_EQ(FindChar(ErrorText(140), 'a', kPlain), NotFound);
}

TEST(TextSearchTest, FindCharFrom) {
  struct Case {
    const char* text;
    uint16_t start;
    bool plain;
    uint16_t want;
  } cases[] = {
      {"a,b,c", 2, kPlain, 3},    {"a,b,c", 5, kPlain, NotFound}, {"a,b,c", 9, kQuoted, NotFound},
      {"x'y,'z,", 1, kQuoted, 6}, {"x'y,'z,", 1, kPlain, 3},      {"x,'y", 2, kQuoted, NotFound},
  };
  // A start on an opening quote, as at index 1 of "x'y,'z,", opens the quoted part, so the quoted
  // search skips the comma at 3 and finds the one at 6. A start at or past the length finds
  // nothing.
  for (const Case& c : cases) {
    EXPECT_EQ(FindCharFrom(T(c.text), c.start, ',', c.plain), c.want) << c.text << " " << c.start;
  }
}

TEST(TextSearchTest, FindAnyAndLast) {
  struct Case {
    // The table's lambdas capture nothing, so they convert to these plain function pointers.
    uint16_t (*find)(TextSlice, bool);
    const char* text;
    bool plain;
    uint16_t want;
  } cases[] = {
      {[](TextSlice t, bool p) { return FindAnyChar(t, T(",;"), p); }, "abc;d,e", kPlain, 3},
      {[](TextSlice t, bool p) { return FindAnyChar(t, T(",;"), p); }, "'a;'b,", kQuoted, 5},
      {[](TextSlice t, bool p) { return FindAnyChar(t, ErrorText(1), p); }, "a,", kPlain, NotFound},
      {[](TextSlice t, bool p) { return FindLastChar(t, ',', p); }, "a,b,c", kPlain, 3},
      {[](TextSlice t, bool p) { return FindLastChar(t, ',', p); }, "a,'b,c'", kQuoted, 1},
      {[](TextSlice t, bool p) { return FindLastChar(t, ',', p); }, "a,'b,c'", kPlain, 4},
      {[](TextSlice t, bool p) { return FindLastChar(t, ',', p); }, "abc", kPlain, NotFound},
      {[](TextSlice t, bool p) { return FindLastAnyChar(t, T(",;"), p); }, "a;b,c;d", kPlain, 5},
      {[](TextSlice t, bool p) { return FindLastAnyChar(t, T(",;"), p); }, "a;b,'c;'", kQuoted, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(c.find(T(c.text), c.plain), c.want) << c.text;
}

TEST(TextSearchTest, FindTextAndCount) {
  struct Case {
    const char* text;
    const char* pattern;
    bool plain;
    uint16_t find;
    uint16_t count;
  } cases[] = {
      {"hello world", "world", kPlain, 6, 1}, {"aaab", "aab", kPlain, 1, 1},
      {"ab", "abc", kPlain, NotFound, 0},     {"abc", "bc", kPlain, 1, 1},
      {"'ab' ab", "ab", kQuoted, 5, 1},       {"'ab' ab", "ab", kPlain, 1, 2},
      {"aaaa", "aa", kPlain, 0, 2},           {"a,b,'c,d'", ",", kQuoted, 1, 2},
      {"a,b,'c,d'", ",", kPlain, 1, 3},       {"abc", "", kPlain, NotFound, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindText(T(c.text), T(c.pattern), c.plain), c.find) << c.text << "/" << c.pattern;
    EXPECT_EQ(CountText(T(c.text), T(c.pattern), c.plain), c.count) << c.text << "/" << c.pattern;
  }
  // 65535 is the largest uint16_t, so every count and position still fits: 65535 matches of "a",
  // then "ab" at 65533 once the last byte is 'b'.
  std::string big(65535, 'a');
  EXPECT_EQ(CountText(MakeText(big.data(), 65535), T("a"), kPlain), 65535);
  big[65534] = 'b';
  EXPECT_EQ(FindText(MakeText(big.data(), 65535), T("ab"), kPlain), 65533);
}

TEST(TextSearchTest, Compare) {
  struct Case {
    const char* a;
    const char* b;
    int want;
  } cases[] = {
      {"AB", "ABC", -1}, {"B", "ABC", 1},  {"ABC", "ABC", 0}, {"", "", 0},
      {"ABC", "AB", 1},  {"\xff", "a", 1}, {"a", "b", -1},
  };
  // Bytes compare unsigned, so 0xFF sorts after "a", and a text that is a prefix of the other
  // sorts first.
  for (const Case& c : cases) EXPECT_EQ(CompareText(T(c.a), T(c.b)), c.want) << c.a << "/" << c.b;
  EXPECT_EQ(CompareText(ErrorText(140), T("a")), err::StrOutBound);
  // A null pointer gives StrOutBound even with zero length.
  EXPECT_EQ(CompareBytes(nullptr, "a", 0), err::StrOutBound);
  EXPECT_EQ(CompareBytes("ab", "ac", 2), -1);
}

}  // namespace
}  // namespace rt
