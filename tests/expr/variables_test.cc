// Variables: kinds, reading and assignment through expressions, the system
// variables, index access, snapshots, the "_" hook and screen-field names.
#include "expr/variables.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/callbacks.h"
#include "foundation/env_slots.h"
#include "foundation/text.h"
#include "tests/expr/evaluate_fixture.h"

namespace rt {
namespace {

class VariablesTest : public EvaluateTest {};

// Expected kinds: no mark is an integer, "#" a number, "$" text and a trailing "(" an array; "X#1"
// and "A$#" show that the first mark decides even with more after it, while "@" or an empty name
// gives no kind.
TEST_F(VariablesTest, KindsByName) {
  const struct {
    const char* name;
    uint16_t kind;
  } cases[] = {{"A", var::Integer},  {"TOTAL#", var::Number}, {"A$", var::Text},
               {"X#1", var::Number}, {"A$#", var::Text},      {"T#(", var::Array},
               {"A@B$", var::None},  {"", var::None},         {"_PRECIS", var::Integer}};
  for (const auto& c : cases) EXPECT_EQ(classify(T(c.name)), c.kind) << c.name;
}

TEST_F(VariablesTest, ExpressionsReadAndAssign) {
  // The "clients" and "articles" rows need the variables this defines, so the test stops if it
  // fails.
  ASSERT_EQ(defineFileVariables(), 0);
  const struct {
    const char* expression;
    const char* result;
  } cases[] = {
      {"NOTSET", "0"},
      {"NOTSET#", "0"},
      {"NOTSET$", "\"\""},
      {"A=70000;A", "4464"},  // 16 bits kept
      {"A=2.5;A", "3"},
      {"A=-2.5;A", "-3"},
      {"N#=12.34;N#*2", "24.68"},
      {"S$='ab';S$+'c'", "\"abc\""},
      {"A$=5", "error 128"},
      {"A=B=7;A+B", "14"},
      {"clients", "2"},
      {"articles", "1"},
      {"_DEVHIG+_DEVWID+_LASTKEY+_UPSTAT+_LB+_TRACE+_BKYEAR", "318"},
      {"_BYEAR", "2000"},
      {"_ACUM$+_ACUMX$+_LTEXT$", "\"\""},
      {"_PRECIS=5", "error 168"},  // only 0..4 give a scale
      {"_PRECIS=-1", "error 168"},
      {"_PRECIS", "2"},  // kept after the refusals
  };
  // The rows share one state and run in order, so "_PRECIS" reads 2 only because both refusals
  // before it left it alone; 70000 kept to 16 bits is 70000 - 65536 = 4464, and an assignment
  // yields its value, so A=B=7 sets both.
  for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
  // Reading created nothing.
  for (const char* name : {"NOTSET", "NOTSET#", "NOTSET$"}) {
    EXPECT_EQ(lookup(T(name)).index, NotFound) << name;
  }
}

TEST_F(VariablesTest, PrecisionChangesEveryStoredNumber) {
  // Numbers are kept as integers scaled by _PRECIS: 12.34 at precision 2 is 1234, which reads as
  // 1.234 once the scale is 3.
  EXPECT_EQ(Eval("N#=12.34;_PRECIS=3;N#"), "1.234");
  EXPECT_EQ(getInteger(sysvar::Precis), 3);
  EXPECT_EQ(Eval("_PRECIS=4;0"), "0");
  // 4.6 rounds to 5, outside 0..4, so it is refused and _PRECIS stays 4.
  EXPECT_EQ(Eval("_PRECIS=4.6"), "error 168");  // rounds to 5
  EXPECT_EQ(getInteger(sysvar::Precis), 4);
}

TEST_F(VariablesTest, SystemVariablesHaveFixedIndexes) {
  // Each kind keeps its own index list: the integer system variables take fixed places, such as 43
  // for _USER03, while the text ones start again at 0.
  EXPECT_EQ(lookup(T("_AUXSTAT")).index, sysvar::AuxStat);
  EXPECT_EQ(lookup(T("_PRECIS")).index, sysvar::Precis);
  EXPECT_EQ(lookup(T("_USER03")).index, 43);
  EXPECT_EQ(lookup(T("_ACUM$")).index, 0);
  EXPECT_EQ(lookup(T("_LTEXT$")).index, 2);
  EXPECT_EQ(getInteger(sysvar::BYear), 2000);
  EXPECT_EQ(getInteger(sysvar::UpStat), 1);
}

TEST_F(VariablesTest, IndexAccess) {
  EXPECT_FALSE(testBits(sysvar::AuxStat, 0x88));
  EXPECT_TRUE(changeBits(sysvar::AuxStat, 0x88, true));
  EXPECT_EQ(Eval("_AUXSTAT"), "136");
  EXPECT_FALSE(changeBits(sysvar::AuxStat, 0x80, false));
  // 136 is 0x88; clearing 0x80 leaves 0x8, and testBits still answers true because one of the
  // masked bits is set.
  EXPECT_TRUE(testBits(sysvar::AuxStat, 0x88));  // 0x8 is still set
  setInteger(sysvar::User01, -5);
  EXPECT_EQ(Eval("_USER01"), "-5");

  EXPECT_EQ(Eval("N#=1.5"), "1.5");
  const uint16_t n = lookup(T("N#")).index;
  // At precision 2, 1.5 is stored as 150, and 275 reads back as 2.75.
  EXPECT_EQ(getNumber(n), 150);
  setNumber(n, 275);
  EXPECT_EQ(Eval("N#"), "2.75");

  const uint16_t texts = EnvCount(kGroupTextValues);
  EXPECT_EQ(setText(texts, T("new")), 0);  // appends
  EXPECT_EQ(Str(getText(texts)), "new");
  // Writing at the current count appends; writing two past it would leave a gap and is refused.
  EXPECT_EQ(setText(static_cast<uint16_t>(texts + 2), T("gap")), err::DataOutBound);
  EXPECT_EQ(EnvCount(kGroupTextValues), texts + 1);
}

TEST_F(VariablesTest, RestoreForgetsLocalVariables) {
  EXPECT_EQ(Eval("KEEP$='k';K=1"), "1");
  const VariableSnapshot saved = snapshot();
  EXPECT_EQ(Eval("X$='local';Y#=2;Z=3;T#(3)"), "0");
  // Restore cuts every list back to the saved lengths, so the names made after the snapshot are
  // gone while KEEP$ and K stay.
  ASSERT_EQ(restore(saved), 0);
  for (const char* name : {"X$", "Y#", "Z", "T#("}) {
    EXPECT_EQ(lookup(T(name)).index, NotFound) << name;
  }
  EXPECT_EQ(Eval("X$"), "\"\"");
  EXPECT_EQ(Eval("KEEP$+'!'"), "\"k!\"");
  EXPECT_EQ(Eval("W=9;W+K"), "10");  // new variables take the freed places
  // W lands at saved.integers, the first integer place freed by the restore.
  EXPECT_EQ(lookup(T("W")).index, saved.integers);

  VariableSnapshot longer = snapshot();
  longer.list_lengths[var::Text] = static_cast<uint16_t>(longer.list_lengths[var::Text] + 5);
  // A snapshot longer than the current text list is refused before any list is touched.
  EXPECT_EQ(restore(longer), err::InternalError);
  EXPECT_EQ(Eval("KEEP$"), "\"k\"");  // nothing changed
}

TEST_F(VariablesTest, NamesThatDoNotFit) {
  // The name lists share one 64 KB arena: a second very long name has no room.
  const std::string a(40000, 'A');
  const std::string b(40000, 'B');
  ASSERT_EQ(pushNumber(1), 0);
  EXPECT_EQ(assign(Bytes(a)), 0);
  // Two 40000-byte names need 80000 bytes, more than the 65536 of the shared arena, so the second
  // assignment fails and leaves no name.
  EXPECT_EQ(assign(Bytes(b)), err::VarNameError);
  EXPECT_EQ(lookup(Bytes(b)).index, NotFound);
  EXPECT_EQ(assign(T("A@B")), err::SyntaxError);
  EXPECT_EQ(read(T("A@B")), err::SyntaxError);
  EXPECT_EQ(read(T("T#(")), err::SyntaxError);
  ClearErrors();
}

// Past three quarters of the index's slots, lookups walk the lists instead.
TEST_F(VariablesTest, ManyNamesFoundPastTheIndex) {
  constexpr uint16_t kMany = kNameIndexSlots / 4 * 3 + 100;
  // User integers follow the system ones, so the i-th name made here sits at first + i.
  const int first = lookup(T("_USER03")).index + 1;
  for (uint16_t i = 0; i < kMany; i++) {
    const std::string name = "V" + std::to_string(i);
    ASSERT_EQ(pushNumber(static_cast<int16_t>(i)), 0);
    ASSERT_EQ(assign(Bytes(name)), 0) << name;
    Release(static_cast<uint16_t>(Mark() - 1));
  }
  for (const int i : {0, 1, 5000, kMany - 1}) {
    const std::string name = "V" + std::to_string(i);
    EXPECT_EQ(lookup(Bytes(name)).index, first + i) << name;
    EXPECT_EQ(Eval(name), std::to_string(i)) << name;
  }
  EXPECT_EQ(lookup(T("V")).index, NotFound);
  EXPECT_EQ(lookup(T("V12345678")).index, NotFound);
  EXPECT_EQ(lookup(T("_PRECIS")).index, sysvar::Precis);
}

TEST_F(VariablesTest, ScreenFieldVariable) {
  EXPECT_EQ(Eval("_V3$='N12'"), "\"N12\"");
  // _V3$ holds "N12", which splits into the letter N and the number 12; _V4$ was never set, so it
  // gives the screen-field error.
  const ScreenFieldRef field = screenFieldVariable(3);
  EXPECT_EQ(field.code, 0);
  EXPECT_EQ(field.letter, 'N');
  EXPECT_EQ(field.number, 12);
  EXPECT_EQ(screenFieldVariable(4).code, err::VariableScreenField);
}

// The hook answers for "_HOOK" names and leaves the others to the variables.
TextSlice Hook(TextSlice name, uint16_t mode) {
  // Mode 1 asks for the value and any other mode assigns; for _HOOK# an assignment gets an empty
  // text, which counts as handled.
  if (CompareText(name, T("_HOOK#")) == 0) return T(mode == 1 ? "1.25" : "");
  if (CompareText(name, T("_HOOK")) == 0) return mode == 1 ? T("7") : ErrorText(err::DataOutBound);
  // Any other name gets BadInputData, so the evaluator falls back to an ordinary variable.
  return ErrorText(err::BadInputData);
}

TEST_F(VariablesTest, HookForUnderscoreNames) {
  CallbackSetAs(&Hook, kFieldResolverSlot);
  EXPECT_EQ(Eval("_HOOK#*2"), "2.5");
  EXPECT_EQ(Eval("_HOOK+1"), "8");
  EXPECT_EQ(Eval("_HOOK#=3"), "3");  // taken by the hook: a text means done
  // The hook took the assignment, so no _HOOK# variable was made.
  EXPECT_EQ(lookup(T("_HOOK#")).index, NotFound);
  EXPECT_EQ(Eval("_HOOK=3"), "error 168");
  EXPECT_EQ(Eval("_OTHER=4;_OTHER"), "4");  // 163: an ordinary variable
  CallbackSet(nullptr, kFieldResolverSlot);
}

}  // namespace
}  // namespace rt
