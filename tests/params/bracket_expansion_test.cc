// Bracket expansion: contents looked up as names or evaluated, the option
// bits, failures, and the expression function MACRO$.
#include "params/bracket_expansion.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "expr/evaluate.h"
#include "expr/system_variables.h"
#include "foundation/codes.h"
#include "foundation/env_slots.h"
#include "foundation/memory.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {
namespace {

using namespace expand;

std::string S(TextSlice t) {
  if (t.is_error()) return "<error " + std::to_string(t.len) + ">";
  return std::string(t.ptr, t.len);
}

class BracketExpansionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(MemoryInit(), 0);
    ASSERT_EQ(defineSystemVariables(), 0);  // _PRECIS 2: zero writes as nothing
  }
  void TearDown() override { EXPECT_EQ(MemoryShutdown(), 0); }

  static std::string Expand(const char* text, uint16_t bits, const char* names = "") {
    AreaMark mark;
    const uint16_t before = Mark();
    const std::string out = S(ExpandBrackets(T(text), bits, T(names)));
    EXPECT_LE(Mark(), before + 1) << "one entry at most";
    return out;
  }
};

TEST_F(BracketExpansionTest, ExpandsByTheBits) {
  const struct {
    const char* text;
    uint16_t bits;
    const char* names;
    const char* result;
  } cases[] = {
      {"no brackets", 0, "", "no brackets"},
      {"a]b[c", 0, "", "a]b[c"},                  // no pair
      {"x]A[]B", kEmptyNumberStays, "", "x]AB"},  // the empty expression writes nothing
      {"'[A]'", kLookUpNames, "A:1", "'[A]'"},    // inside quotes: left alone
      {"'[A]'", kPlainSearch | kLookUpNames, "A:1", "'1'"},
      {"Customer [COD]", kLookUpNames, "COD:00123", "Customer 00123"},
      {"[[X]]", kLookUpNames, "X:Y Y:Z", "[Y]"},  // the search goes on after «Y»
      {"[[X]]", kLookUpNames | kRescan, "X:Y Y:Z", "Z"},
      {"<[A]>", kLookUpNames, "A:' x '", "<x>"},
      {"<[A]>", kLookUpNames | kKeepBlanks, "A:' x '", "< x >"},
      {"[A]", kLookUpNames | kQuote, "A:\"x\"y", "'\"X\"Y'"},
      {"[A]", kLookUpNames | kQuote, "A:\"a'b\"", "\"a'b\""},  // the other quote
      {"[A]", kLookUpNames | kQuote | kDoubleQuote, "A:b", "\"B\""},
      {"[A]", kLookUpNames | kQuote | kDoubleQuote, "A:\"'x'\"", "\"'x'\""},
      {"[]", kQuote | kDoubleQuote | kEmptyNumberStays, "", "\"\""},
      {"[RATE%]", 0, "", "RATE%"},  // a name ending in "%" stands for itself
      {"[RATE%]", kLookUpNames, "", ""},
      {"[RATE%]", kLookUpNames, "RATE%:5", "5"},
      {"\\{A\\}", kBraceEscapes, "", "[A]"},  // not evaluated
      {"\\{{A\\}}", kBraceEscapes, "", "\\{A\\}"},
      {"[A]\\{B\\}", kLookUpNames | kBraceEscapes, "A:1", "1[B]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Expand(c.text, c.bits, c.names), c.result) << c.text << " bits " << c.bits;
  }
}

TEST_F(BracketExpansionTest, NamesComeFromTheCommandLineAndTheEnvironment) {
  ASSERT_EQ(EnvSet(0, slot::kCommandLine, T("prog.exe /CODE:77 /other:'ab cd'")), 0);
  setenv("CORVANE_BRACKET_TEST", "from env", 1);
  EXPECT_EQ(Expand("[code]", kLookUpNames), "77");  // the other case is tried too
  EXPECT_EQ(Expand("[OTHER]", kLookUpNames), "ab cd");
  EXPECT_EQ(Expand("[CODE]", kLookUpNames, "CODE:1"), "1");  // the list goes first
  EXPECT_EQ(Expand("[CORVANE_BRACKET_TEST]", kLookUpNames), "from env");
  unsetenv("CORVANE_BRACKET_TEST");
}

TEST_F(BracketExpansionTest, FailuresGiveOneErrorAndNoPartialText) {
  // Quoting a value that holds both quotes.
  setenv("CORVANE_BRACKET_QUOTES", "a'b\"c", 1);
  EXPECT_EQ(Expand("ok [CORVANE_BRACKET_QUOTES]", kLookUpNames | kQuote), "<error 163>");
  unsetenv("CORVANE_BRACKET_QUOTES");
  // A value that expands to itself, again and again.
  EXPECT_EQ(Expand("x[A]", kLookUpNames | kRescan, "A:[A]"), "<error 129>");
  EXPECT_EQ(Expand("x[A]", kLookUpNames | kRescan, "A:y[A]"), "<error 129>");
  // A value that grows fast passes 65535 bytes first.
  EXPECT_EQ(Expand("[A]", kLookUpNames | kRescan, "A:[A]xxxxxxxxxxxxxxxxxxxx"), "<error 146>");
  // Without kRescan the same values expand once.
  EXPECT_EQ(Expand("x[A]", kLookUpNames, "A:[A]"), "x[A]");
  // An expression that cannot be evaluated ends the whole expansion.
  const std::string bad = Expand("[A] then [1+]", kLookUpNames, "A:1");
  EXPECT_EQ(bad.rfind("<error 1", 0), 0u) << bad;
  EXPECT_EQ(S(ExpandBrackets(ErrorText(err::FileNotFound), 0, T(""))), "<error 164>");
}

TEST_F(BracketExpansionTest, ExpandWithNamesAndReplaceDollar) {
  AreaMark mark;
  EXPECT_EQ(S(ExpandWithNames(T("'[A]' [B%]"), T("A:x"))), "'X' ");
  EXPECT_EQ(S(ReplaceDollar(T("'\tCreate New,[$]','x[$]y'"), T("R"))), "'\tCreate New,R','xRy'");
  EXPECT_EQ(S(ReplaceDollar(T("none"), T("R"))), "none");
  const std::string big(40000, 'v');
  EXPECT_EQ(S(ReplaceDollar(T("[$][$]"), MakeText(big.data(), 40000))), "[$][$]");
}

// MACRO$ through evaluate: the expansion bits, the name list, and flag 8
// that evaluates the trimmed expansion.
TEST_F(BracketExpansionTest, MacroFunctionExpands) {
  InstallMacroFunction();
  ASSERT_EQ(execute(T("X$='Y$'")), 0);
  ASSERT_EQ(execute(T("Y$='Z'")), 0);
  const struct {
    const char* expression;
    const char* result;
  } cases[] = {
      {"MACRO$('A[1+1]B')", "A2B"},         {"MACRO$('[[X$]]')", "[Y$]"},
      {"MACRO$('[[X$]]';128)", "Z"},        {"MACRO$('<[A]>';4;'A:q')", "<Q>"},
      {"MACRO$(' [X$] ';8)", "Z"},  // «Y$», evaluated
      {"MACRO$('[1+]')", "<error 147>"},    {"MACRO$(1)", "<error 128>"},
      {"MACRO$('x';70000)", "<error 168>"},
  };
  for (const auto& c : cases) {
    AreaMark mark;
    const Code code = evaluate(T(c.expression));
    const std::string got = code == 1 ? S(Top()) : "<error " + std::to_string(code) + ">";
    EXPECT_EQ(got, c.result) << c.expression;
  }
}

}  // namespace
}  // namespace rt
