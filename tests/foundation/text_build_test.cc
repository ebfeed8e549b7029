/*
 * Exercises text building on the string area. Each producing call must leave its result as exactly
 * one new top entry. Each failure, whether from an error input, an over-long result or a full
 * area, must push nothing and return an error slice. SubText, WriteAt and AppendInPlace work on
 * memory they are given instead, and their tests pin down how negative and out-of-range positions
 * are clamped. Table-driven cases hold small lambdas, so every call goes through the same mark,
 * release and top checks.
 */
#include "foundation/text_build.h"

#include <cstring>
#include <string>

#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "tests/foundation/memory_fixture.h"

namespace rt {
namespace {

std::string Str(TextSlice t) {
  return t.is_error() ? "<error " + std::to_string(t.len) + ">" : std::string(t.ptr, t.len);
}
TextSlice View(const std::string& s) {
  return MakeText(s.data(), static_cast<uint32_t>(s.size()));
}

using TextBuildTest = MemoryTest;

// The cases cover JoinText dropping the separator when a side is empty, and CaseText changing only
// ASCII letters. They also cover OverlayText keeping the base length: a start of -2 means 4, so
// xyz is cut to xy, and a start of 9 is past the end and changes nothing.
TEST_F(TextBuildTest, ProducingOperationsLeaveOneEntry) {
  struct Case {
    // A captureless lambda converts to this function pointer, which lets the case table hold the
    // calls.
    TextSlice (*make)();
    const char* want;
  } cases[] = {
      {[] { return CopyText(T("abc")); }, "abc"},
      {[] { return ConcatText(T("ab"), T("cd")); }, "abcd"},
      {[] { return JoinText(T("a"), T(","), T("b")); }, "a,b"},
      {[] { return JoinText(T(""), T(","), T("x")); }, "x"},
      {[] { return JoinText(T("a"), T(","), T("")); }, "a"},
      {[] { return JoinText(T(""), T(","), T("")); }, ""},
      {[] { return NameValueText(T("A"), T("1")); }, "A=1"},
      {[] { return CharText('x'); }, "x"},
      {[] { return RepeatText(T("ab"), 3); }, "ababab"},
      {[] { return RepeatText(T("ab"), 0); }, ""},
      {[] { return CaseText(T("aBc1\xe9z"), 1); }, "ABC1\xe9Z"},
      {[] { return CaseText(T("aBc1\xc9Z"), 0); }, "abc1\xc9z"},
      {[] { return OverlayText(T("ABCDEF"), 2, T("xy")); }, "ABxyEF"},
      {[] { return OverlayText(T("ABCDEF"), -2, T("xyz")); }, "ABCDxy"},
      {[] { return OverlayText(T("ABCDEF"), 5, T("xyz")); }, "ABCDEx"},
      {[] { return OverlayText(T("ABCDEF"), 9, T("x")); }, "ABCDEF"},
      {[] { return FormatText(10, "%d-%s", 42, "x"); }, "42-x"},
      {[] { return FormatText(4, "%s", "abcd"); }, "abcd"},
  };
  for (const Case& c : cases) {
    const uint16_t mark = Mark();
    const TextSlice got = c.make();
    EXPECT_EQ(Str(got), c.want);
    EXPECT_EQ(Mark(), mark + 1) << c.want;
    // The result is the new top entry itself, not a copy elsewhere.
    EXPECT_EQ(got.ptr, Top().ptr) << c.want;
    // Releasing after each case keeps the mark checks independent of one another.
    Release(mark);
  }
}

TEST_F(TextBuildTest, FailuresBuildNothing) {
  const std::string big(40000, 'a');
  struct Case {
    // Each case takes the 40000-byte view, so the overflow cases can double it.
    TextSlice (*make)(TextSlice big);
    Code want;
  } cases[] = {
      {[](TextSlice) { return ConcatText(ErrorText(140), T("x")); }, 140},
      {[](TextSlice) { return JoinText(T("a"), T(","), ErrorText(163)); }, 163},
      {[](TextSlice) { return CopyText(TextFromC(nullptr)); }, 163},
      {[](TextSlice) { return NameValueText(T(""), T("1")); }, 163},
      {[](TextSlice) { return NameValueText(T("A"), T("")); }, 163},
      {[](TextSlice) { return OverlayText(T("abc"), 0, ErrorText(131)); }, 131},
      // Results beyond 65535 bytes are refused whole, never cut.
      {[](TextSlice b) { return ConcatText(b, b); }, 146},
      {[](TextSlice b) { return JoinText(b, T(","), b); }, 146},
      {[](TextSlice) { return RepeatText(T("ab"), 40000); }, 146},
      {[](TextSlice b) { return NameValueText(b, b); }, 146},
  };
  for (const Case& c : cases) {
    const uint16_t mark = Mark();
    const TextSlice got = c.make(View(big));
    EXPECT_TRUE(got.is_error());
    // Error inputs hand their own code through unchanged.
    EXPECT_EQ(SliceStatus(got), c.want);
    EXPECT_EQ(Mark(), mark);
  }
}

TEST_F(TextBuildTest, LongestTextIsBuilt) {
  const std::string half(32768, 'a');
  // 32768 + 32767 = 65535, the longest result allowed.
  const TextSlice t = ConcatText(View(half), MakeText(half.data(), 32767));
  ASSERT_FALSE(t.is_error());
  EXPECT_EQ(t.len, 65535);
}

TEST_F(TextBuildTest, FullAreaGivesOutOfMemory) {
  const std::string big(60000, 'a');
  // 60000-byte entries are pushed until the area refuses one.
  while (Push(View(big)) == 0) {
  }
  EXPECT_EQ(SliceStatus(CopyText(View(big))), err::OutOfMemory);
}

TEST_F(TextBuildTest, CTextAddsNul) {
  const uint16_t mark = Mark();
  // The embedded NUL is copied as data and one NUL is added after all 5 bytes, so the entry is 6
  // bytes long.
  const char* c = CText(MakeText("ab\0cd", 5));
  EXPECT_EQ(std::memcmp(c, "ab\0cd", 6), 0);
  EXPECT_EQ(Top().len, 6);
  EXPECT_EQ(Mark(), mark + 1);
  // An error slice gives a non-null, empty C string.
  const char* e = CText(ErrorText(140));
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e, "");
}

TEST_F(TextBuildTest, FormatTextTooLongLatchesAndStaysInBounds) {
  // Clearing the latch first means the check below sees only this call's error.
  ClearErrors();
  char* space = FreePointer();
  std::memset(space, '#', 16);
  const uint16_t mark = Mark();
  const TextSlice got = FormatText(3, "%s", "abcdefgh");
  EXPECT_EQ(SliceStatus(got), err::StringTooLong);
  EXPECT_EQ(Mark(), mark);
  // The latch holds the module in the high 16 bits and the code in the low 16.
  EXPECT_EQ(LatchedError(), (uint32_t{mod::FormatStrings} << 16) | err::StringTooLong);
  // At most m + 1 = 4 bytes were written; the rest is untouched.
  EXPECT_EQ(std::string(space + 4, 12), std::string(12, '#'));
}

TEST_F(TextBuildTest, SubTextViews) {
  struct Case {
    int32_t start;
    uint16_t count;
    const char* want;
  } cases[] = {
      {-2, 1, "EF"}, {-2, 65535, "EF"}, {4, 65535, "EF"},  {9, 3, ""}, {6, 1, ""},
      {1, 2, "BC"},  {2, 10, "CDEF"},   {-9, 2, "ABCDEF"}, {0, 0, ""},
  };
  const TextSlice text = T("ABCDEF");
  // A negative start counts from the end (-2 of 6 is 4), and one before the start clamps to 0.
  // Counts are cut at the end, and a start at or past the end gives an empty slice.
  for (const Case& c : cases) {
    const TextSlice got = SubText(text, c.start, c.count);
    EXPECT_EQ(Str(got), c.want) << c.start << "," << c.count;
    // Whatever the inputs, the view never points outside the text.
    EXPECT_GE(got.ptr, text.ptr);
    EXPECT_LE(got.ptr + got.len, text.ptr + text.len);
  }
  EXPECT_EQ(SliceStatus(SubText(ErrorText(140), 0, 1)), 140);
}

TEST_F(TextBuildTest, PositionsBeyond32767CountFromTheStart) {
  std::string big(50000, 'a');
  big.replace(40000, 3, "xyz");
  const TextSlice t = View(big);
  EXPECT_EQ(Str(SubText(t, 40000, 3)), "xyz");
  // From 40000 in a 50000-byte text, only 10000 bytes remain.
  EXPECT_EQ(SubText(t, 40000, 65535).len, 10000);
  ASSERT_EQ(WriteAt(t, 40001, T("Q")), 0);
  EXPECT_EQ(big.substr(40000, 3), "xQz");
}

TEST_F(TextBuildTest, WriteAtKeepsLength) {
  struct Case {
    int32_t pos;
    const char* b;
    const char* want;
  } cases[] = {
      {4, "xyz", "ABCDxy"}, {0, "xy", "xyCDEF"}, {-3, "x", "ABCxEF"},
      {-9, "x", "xBCDEF"},  {6, "x", "ABCDEF"},  {8, "x", "ABCDEF"},
  };
  // Writes never change the length: bytes past the end are dropped, -3 means position 3, and -9
  // clamps to 0. Positions 6 and 8 leave the text alone but still return 0.
  for (const Case& c : cases) {
    char buffer[] = "ABCDEF";
    EXPECT_EQ(WriteAt(MakeText(buffer, 6), c.pos, T(c.b)), 0);
    EXPECT_STREQ(buffer, c.want) << c.pos;
  }
  char buffer[] = "ABCDEF";
  // The source is the buffer's own first 5 bytes, and the result shows they were read as they
  // stood before the write.
  EXPECT_EQ(WriteAt(MakeText(buffer, 6), 1, MakeText(buffer, 5)), 0);  // overlapping
  EXPECT_STREQ(buffer, "AABCDE");
  EXPECT_EQ(WriteAt(MakeText(buffer, 6), 0, ErrorText(140)), 140);
  EXPECT_EQ(WriteAt(ErrorText(131), 0, T("x")), 131);
}

TEST_F(TextBuildTest, AppendInPlace) {
  char buffer[8] = "ab";
  // The text is appended after the 2 used bytes of the caller's buffer, and the returned slice
  // covers all 4.
  const TextSlice got = AppendInPlace(T("cd"), buffer, 2);
  EXPECT_EQ(got.ptr, buffer);
  EXPECT_EQ(Str(got), "abcd");
  EXPECT_EQ(SliceStatus(AppendInPlace(ErrorText(140), buffer, 2)), 140);
}

}  // namespace
}  // namespace rt
