/*
 * Tests the text-shaping operations in two groups. Views return a slice inside their input, while
 * producing operations build their result as one new entry on top of the string area. The
 * fixture's Mark, Top and Release let each producing case check that exactly one entry was pushed,
 * then drop it so the next case starts from the same mark. Failure cases check that the status
 * comes back as an error slice with nothing pushed, including when a result would exceed 65535
 * bytes.
 */
#include "foundation/text_shape.h"

#include <string>

#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "tests/foundation/memory_fixture.h"

namespace rt {
namespace {

constexpr bool kPlain = true;
constexpr bool kQuoted = false;

// Error slices carry their status in len, so they print as "<error N>" and never equal real text.
std::string Str(TextSlice t) {
  return t.is_error() ? "<error " + std::to_string(t.len) + ">" : std::string(t.ptr, t.len);
}

// Views: the result lies inside the input.
TEST(TextShapeViewTest, TrimUnquoteEnclosedPart) {
  struct Case {
    // TrimText's second argument picks the side: 1 trims leading blanks, 2 trailing and 3 both,
    // with tabs counted as blanks.
    TextSlice (*view)(TextSlice);
    const char* text;
    const char* want;
  } cases[] = {
      {[](TextSlice t) { return TrimText(t, 3); }, "  ab \t", "ab"},
      {[](TextSlice t) { return TrimText(t, 1); }, "  ab \t", "ab \t"},
      {[](TextSlice t) { return TrimText(t, 2); }, "  ab \t", "  ab"},
      {[](TextSlice t) { return TrimText(t, 3); }, " \t ", ""},
      {[](TextSlice t) { return TrimChars(t, 3, T("xy")); }, "xxabyx", "ab"},
      {[](TextSlice t) { return TrimChars(t, 3, ErrorText(1)); }, " a ", " a "},
      {Unquote, "'abc'", "abc"},
      {Unquote, "\"abc\"", "abc"},
      {Unquote, "'abc\"", "'abc\""},
      {Unquote, "'", "'"},
      {Unquote, "''", ""},
      {Unquote, "''x''", "'x'"},
      {[](TextSlice t) { return EnclosedPart(t, '%', kQuoted); }, "%APNAME%X", "APNAME"},
      {[](TextSlice t) { return EnclosedPart(t, '(', kQuoted); }, "f(a(b)c)d", "a(b)c"},
      {[](TextSlice t) { return EnclosedPart(t, '(', kQuoted); }, "f(a(b)c", ""},
      {[](TextSlice t) { return EnclosedPart(t, '(', kQuoted); }, "f(a(b", ""},
      {[](TextSlice t) { return EnclosedPart(t, '(', kQuoted); }, "abc", ""},
      {[](TextSlice t) { return EnclosedPart(t, '(', kQuoted); }, "x('(')y", "'('"},
      {[](TextSlice t) { return EnclosedPart(t, '(', kPlain); }, "x('(')y", ""},
  };
  for (const Case& c : cases) {
    const TextSlice text = T(c.text);
    // EnclosedPart returns what lies between the first opener and its balancing partner, nested
    // pairs included, or empty when it never closes. In plain mode the quoted '(' in "x('(')y"
    // counts, so nothing balances.
    const TextSlice got = c.view(text);
    EXPECT_EQ(Str(got), c.want) << c.text;
    // An empty result has no bytes to locate, so only non-empty results are checked to lie within
    // the input.
    if (got.len != 0) {
      EXPECT_TRUE(got.ptr >= text.ptr && got.ptr + got.len <= text.end()) << c.text;
    }
  }
  // A view of an error slice passes the status through unchanged.
  EXPECT_EQ(SliceStatus(TrimText(ErrorText(140), 3)), 140);
  EXPECT_EQ(SliceStatus(EnclosedPart(ErrorText(140), '(', kPlain)), 140);
}

TEST(TextShapeViewTest, BracketsAndPairs) {
  const char pairs[][2] = {{'[', ']'}, {'(', ')'}, {'{', '}'},
                           {'<', '>'}, {'%', '%'}, {'\'', '\''}};
  // Each opener maps to its closer, and '%' and the single quote are their own partners.
  for (const auto& p : pairs) EXPECT_EQ(PartnerOf(p[0]), p[1]);
  struct Enclosed {
    const char* text;
    char c;
    bool want;
  } enclosed[] = {{"(a)", '(', true}, {"()", '(', true},   {"(", '(', false},
                  {"%x%", '%', true}, {"(a]", '(', false}, {"a", 'a', false}};
  // IsEnclosed needs the first character to be c and the last to be its partner, so "(" alone
  // fails and "()" passes.
  for (const Enclosed& e : enclosed) EXPECT_EQ(IsEnclosed(T(e.text), e.c), e.want) << e.text;

  struct Pair {
    const char* text;
    uint16_t start, len;
  } pairs2[] = {{"x]a[b]c", 4, 1},    {"[a[b]]", 3, 1},     {"[]", 1, 0},
                {"abc", NotFound, 0}, {"a]b", NotFound, 0}, {"'[a]'[b]", 6, 1}};
  for (const Pair& p : pairs2) {
    // InnerPair gives the start and length of the contents of the innermost complete pair:
    // "[a[b]]" gives start 3, length 1. A stray closer before any opener is passed over, and in
    // quoted mode the brackets inside '[a]' are skipped.
    const TextSpan span = InnerPair(T(p.text), kQuoted, '[', ']');
    EXPECT_EQ(span.start, p.start) << p.text;
    EXPECT_EQ(span.len, p.len) << p.text;
  }
}

using TextShapeTest = MemoryTest;

TEST_F(TextShapeTest, ProducingOperationsLeaveOneEntry) {
  struct Case {
    TextSlice (*make)();
    const char* want;
  } cases[] = {
      {[] { return NormalizeWord(T("yes")); }, "YES"},
      {[] { return NormalizeWord(T("'Yes'")); }, "Yes"},
      {[] { return NormalizeWord(T(" yes")); }, "yes"},
      {[] { return Enclose(T("text"), '('); }, "(text)"},
      {[] { return Enclose(T("text"), '%'); }, "%text%"},
      {[] { return QuoteText(T("abc"), '\''); }, "'abc'"},
      {[] { return QuoteText(T("it's"), '\''); }, "\"it's\""},
      {[] { return QuoteText(T("say \"hi\""), '"'); }, "'say \"hi\"'"},
      {[] { return KeepChars(T("a1b2c3"), T("0123456789")); }, "123"},
      {[] { return CollapseRuns(T("a  b   c"), ' ', kPlain); }, "a b c"},
      {[] { return CollapseRuns(T("a  'b  c'  d"), ' ', kQuoted); }, "a 'b  c' d"},
      {[] { return CollapseRuns(T("a  'b  c'  d"), ' ', kPlain); }, "a 'b c' d"},
      {[] { return CollapseRuns(T("  "), ' ', kPlain); }, " "},
      {[] { return TranslateChars(T("a.b,c"), ".,", ",."); }, "a,b.c"},
      {[] { return TranslateChars(T("abca"), "abc", "X"); }, "XbcX"},  // b, c: no partner, kept
      {[] { return TranslateChars(T("abc"), nullptr, nullptr); }, "abc"},
      {[] { return ReplaceText(T("a,b,c"), T(","), T(";"), kPlain); }, "a;b;c"},
      {[] { return ReplaceText(T("aaaa"), T("aa"), T("b"), kPlain); }, "bb"},
      {[] { return ReplaceText(T("abc"), T("b"), T("xyz"), kPlain); }, "axyzc"},
      {[] { return ReplaceText(T("abc"), T(""), T("x"), kPlain); }, "abc"},
      {[] { return ReplaceText(T("'a'"), T("'"), T("\""), kQuoted); }, "\"a\""},
      {[] { return ReplaceText(T("x 'x' x"), T("x"), T("y"), kQuoted); }, "y 'x' y"},
      {[] { return ReplaceEach(T("a&lt;b&gt;"), T("&lt;&gt;"), T("<>")); }, "a<b>"},
      {[] { return ReplaceEach(T("abc"), T("b"), T("")); }, "abc"},
  };
  for (const Case& c : cases) {
    // Mark counts the area's entries: each producing call must raise it by exactly one and return
    // that top entry, which Release drops before the next case.
    const uint16_t mark = Mark();
    const TextSlice got = c.make();
    EXPECT_EQ(Str(got), c.want);
    EXPECT_EQ(Mark(), mark + 1) << c.want;
    EXPECT_EQ(got.ptr, Top().ptr) << c.want;
    Release(mark);
  }
}

TEST_F(TextShapeTest, FailuresBuildNothing) {
  struct Case {
    TextSlice (*make)();
    // QuoteText fails with 163 when the text already holds both kinds of quote.
    Code want;
  } cases[] = {
      {[] { return QuoteText(T("it's \"x\""), '\''); }, 163},
      {[] { return NormalizeWord(ErrorText(140)); }, 140},
      {[] { return Enclose(ErrorText(140), '('); }, 140},
      {[] { return KeepChars(ErrorText(140), T("a")); }, 140},
      {[] { return ReplaceText(T("a"), ErrorText(131), T("b"), kPlain); }, 131},
      {[] { return ReplaceEach(T("a"), T("a"), ErrorText(131)); }, 131},
  };
  for (const Case& c : cases) {
    const uint16_t mark = Mark();
    EXPECT_EQ(SliceStatus(c.make()), c.want);
    // A failing call leaves the mark where it was.
    EXPECT_EQ(Mark(), mark);
  }
}

TEST_F(TextShapeTest, ReplaceTooLongLatchesAndBuildsNothing) {
  ClearErrors();
  const std::string big(40000, 'a');
  const uint16_t mark = Mark();
  // Each of the 40000 bytes doubles, giving 80000, beyond the 65535 a slice length can hold.
  const TextSlice got = ReplaceText(MakeText(big.data(), 40000), T("a"), T("ab"), kPlain);
  EXPECT_EQ(SliceStatus(got), err::StringTooLong);
  EXPECT_EQ(Mark(), mark);
  // The latched value holds the module in the high 16 bits and the error in the low 16.
  EXPECT_EQ(LatchedError(), (uint32_t{mod::StrConcat} << 16) | err::MemTestError);
  const std::string edge(65534, 'a');
  // Enclose adds two bytes: 65534 + 2 = 65536 is one too many, while 65533 + 2 = 65535 fits
  // exactly.
  EXPECT_EQ(SliceStatus(Enclose(MakeText(edge.data(), 65534), '(')), err::StringTooLong);
  EXPECT_EQ(Enclose(MakeText(edge.data(), 65533), '(').len, 65535);
}

}  // namespace
}  // namespace rt
