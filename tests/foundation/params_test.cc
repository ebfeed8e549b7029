/*
 * Tests lookups of named values in parameter strings such as "/NAME:value", "a=1&b=2" and
 * NUL-separated lists. ParamFind gives the span of a value, ParamValue gives the value shaped by a
 * mode, and ParamPush pushes it onto the string area. A name counts only at the start of the text
 * or right after a separator. The ':' form is searched before the '=' form. The value ends at the
 * next separator, unless it is quoted. A fuzz test checks ParamFind against ReferenceFind, a plain
 * lookup built from the text search functions.
 */
#include "foundation/params.h"

#include <random>
#include <string>

#include "foundation/string_area.h"
#include "foundation/text.h"
#include "tests/foundation/memory_fixture.h"

namespace rt {
namespace {

std::string Str(TextSlice t) {
  return t.is_error() ? "<error " + std::to_string(t.len) + ">" : std::string(t.ptr, t.len);
}

// Builds the slice from the string's size, so embedded NULs stay part of the text.
TextSlice Bytes(const std::string& s) {
  return MakeText(s.data(), static_cast<uint32_t>(s.size()));
}

class ParamTest : public MemoryTest {};

// Mode bit 1 strips the quotes. Mode 3 also turns an unquoted value to upper case, while a quoted
// one keeps its case.
TEST_F(ParamTest, ValuesByNameAndMode) {
  struct Case {
    std::string params;
    const char* name;
    int mode;
    const char* want;
  } cases[] = {
      {"/APNAME:SALES /DPATH:'C:\\x y'", "APNAME", 0, "SALES"},
      {"/APNAME:SALES /DPATH:'C:\\x y'", "DPATH", 0, "'C:\\x y'"},
      {"/APNAME:SALES /DPATH:'C:\\x y'", "DPATH", 1, "C:\\x y"},
      {"XAPNAME:1 APNAME=2", "APNAME", 0, "2"},  // a name must follow a separator
      {"/APNAMEX:1 /APNAME:2", "APNAME", 0, "2"},
      {"/MODE:'abc'", "MODE", 3, "abc"},
      {"/MODE:abc", "MODE", 3, "ABC"},
      {"/MODE: abc", "MODE", 3, ""},  // a blank ends the value
      {"a=1&b=2", "b", 3, "2"},
      {"a=1&b=2", "a", 0, "1"},
      {"A=1 A:2", "A", 0, "2"},  // the colon form wins
      {"FD$=A:FD$=B", "FD$", 3, "A"},
      {"FD$=B:FD$:A", "FD$", 3, "A"},
      {"XFD$=1:FD$=2", "FD$", 3, "2"},
      {"/P:'a b&c:d'/Q:1", "P", 1, "a b&c:d"},
      {"/P:'a b&c:d'/Q:1", "Q", 1, "1"},
      {"'/X:1' /Y:2", "X", 0, ""},  // a name inside quotes is not seen
      {"/X:", "X", 0, ""},
      {"/X:1", "Y", 3, ""},
      {"", "X", 3, ""},
      {std::string("A:1\0B:x y\0C:'q'", 15), "B", kParamNulSeparated, "x y"},
      {std::string("A:1\0B:x y\0C:'q'", 15), "C", kParamNulSeparated | 1, "q"},
      {std::string("XB:1\0B:2", 8), "B", kParamNulSeparated, "2"},
      {std::string("A:1 B:2", 7), "B", kParamNulSeparated, ""},  // only NUL separates
  };
  for (const Case& c : cases) {
    // A mode may build its result in the string area, so each case releases back to its mark.
    const uint16_t mark = Mark();
    EXPECT_EQ(Str(ParamValue(Bytes(c.params), T(c.name), c.mode)), c.want)
        << c.params << " / " << c.name << " mode " << c.mode;
    Release(mark);
  }
}

TEST_F(ParamTest, FindSpansPushAndErrors) {
  const TextSlice params = T("/A:'x y' /B%:'q'");
  const ParamSpan a = ParamFind(params, T("A"), 0);
  // In "/A:'x y' /B%:'q'" the value starts after "/A:" at offset 3 and spans the five bytes of "'x
  // y'", quotes included.
  EXPECT_EQ(a.start, 3);
  EXPECT_EQ(a.len, 5);
  EXPECT_EQ(a.code, 0);
  const ParamSpan none = ParamFind(params, T("C"), 0);
  // A missing name gives NotFound with err::Any.
  EXPECT_EQ(none.start, NotFound);
  EXPECT_EQ(none.code, err::Any);
  // An error slice given as either the text or the name passes its own code through.
  EXPECT_EQ(ParamFind(ErrorText(163), T("A"), 0).code, 163);
  EXPECT_EQ(ParamFind(params, ErrorText(145), 0).code, 145);
  EXPECT_EQ(SliceStatus(ParamValue(ErrorText(163), T("A"), 3)), 163);

  const uint16_t mark = Mark();
  // ParamPush pushes the value with its quotes stripped.
  ASSERT_EQ(ParamPush(params, T("A")), 0);
  EXPECT_EQ(Str(Top()), "x y");
  ASSERT_EQ(ParamPush(params, T("B%")), 0);  // a "%" name keeps its quotes
  EXPECT_EQ(Str(Top()), "'q'");
  EXPECT_EQ(ParamPush(params, T("C")), err::Any);
  Release(mark);
}

// The lookup written the plain way, to check the one that builds no pattern:
// search the joined «name connector» and restart one byte after a refused hit.
ParamSpan ReferenceFind(TextSlice t, const std::string& name, bool nul_form) {
  // Every ':' hit is tried before any '=' hit, which is why "A=1 A:2" gives "2".
  for (char connector : {':', '='}) {
    const std::string pattern = name + connector;
    uint32_t from = 0;
    while (from < t.len) {
      const uint16_t p = FindTextFrom(t, static_cast<uint16_t>(from), Bytes(pattern), nul_form);
      if (p == NotFound) break;
      // Offset 0 is treated as if a NUL came before it, so a name at the very start is always
      // accepted.
      const char before = p == 0 ? '\0' : t.ptr[p - 1];
      const bool ok =
          p == 0 || before == '\0' ||
          (!nul_form && (before == ':' || before == ' ' || before == '&' || before == '/'));
      if (ok) {
        const uint16_t start = static_cast<uint16_t>(p + pattern.size());
        const TextSlice rest = SubText(t, start, NotFound);
        const uint16_t end =
            nul_form ? FindChar(rest, '\0', true) : FindAnyChar(rest, T(": &/"), false);
        // With no terminator after the value, the span runs to the end of the text.
        return ParamSpan{start, end == NotFound ? rest.len : end, 0};
      }
      // Restarting one byte after a refused hit finds overlapping matches, such as the second
      // "FD$=" inside "XFD$=1:FD$=2".
      from = p + 1u;
    }
  }
  return ParamSpan{NotFound, 0, err::Any};
}

TEST_F(ParamTest, FuzzAgainstTheLiteralLookup) {
  std::mt19937 rng(20240611);
  const char alphabet[] = {'A', 'B', ':', '=', '&', ' ', '/', '\'', '"', '\0', '%', 'x'};
  // The empty name and "B%" are included to test edge cases of the name itself.
  const char* names[] = {"A", "AB", "B%", "", "x"};
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const size_t len = rng() % 24;
    for (size_t i = 0; i < len; ++i) text += alphabet[rng() % sizeof alphabet];
    const TextSlice t = Bytes(text);
    const std::string name = names[rng() % 5];
    const bool nul_form = rng() % 2 == 0;
    const ParamSpan got = ParamFind(t, Bytes(name), nul_form ? kParamNulSeparated : 0);
    const ParamSpan want = ReferenceFind(t, name, nul_form);
    ASSERT_EQ(got.start, want.start) << "round " << round;
    ASSERT_EQ(got.len, want.len) << "round " << round;
    ASSERT_EQ(got.code, want.code) << "round " << round;
    const uint16_t mark = Mark();
    // Every mode, 0 to 7, must answer without an error, whatever the text.
    for (int mode = 0; mode < 8; ++mode) {
      const TextSlice v = ParamValue(t, Bytes(name), mode);
      ASSERT_FALSE(v.is_error());
      // Modes other than 3 must return a view inside the text; mode 3 can upper-case into new
      // storage, so it is not checked here.
      if ((mode & 3) != 3 && v.len != 0) {
        EXPECT_TRUE(v.ptr >= t.ptr && v.end() <= t.end());
      }
    }
    Release(mark);
  }
}

}  // namespace
}  // namespace rt
