// Parameter names and numbers, lookups in blocks, contexts, the variable
// fallback, and blocks loaded onto the parameter stack.
#include "params/parameter_blocks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "expr/evaluate.h"
#include "foundation/env_slots.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "params/definition_files.h"
#include "params/parameter_names.h"
#include "tests/params/definitions_fixture.h"

namespace rt {
namespace {

class ParameterBlocksTest : public DefinitionsTest {
 protected:
  std::string Value(uint16_t number, const std::string& block, int16_t item = 0) {
    AreaMark mark;
    return Str(ParameterValue(number, item, Bytes(block)));
  }
  std::string Current(uint16_t number) {
    AreaMark mark;
    return Str(CurrentParameter(number, 0));
  }
};

TEST_F(ParameterBlocksTest, NumbersNameTheirLists) {
  struct Case {
    uint16_t number;
    const char* name;
  } cases[] = {{1, "MODULES$"},  {9, "STATMSG$"},   {10, ""},       {11, "SCREENSIZE$"},
               {25, "KEYMAP%"},  {29, "VOIDMODE%"}, {30, ""},       {47, "BEGINFLD%"},
               {49, ""},         {51, "FD$"},       {61, "CLEAR$"}, {67, "IK$(3)"},
               {68, ""},         {81, "WD"},        {94, "INDEX%"}, {100, ""},
               {116, "STRUCT$"}, {117, ""},         {0, ""}};
  for (const Case& c : cases) EXPECT_EQ(Str(PlainParameterName(c.number)), c.name) << c.number;
}

TEST_F(ParameterBlocksTest, LookupsInABlock) {
  struct Case {
    uint16_t number;
    const char* block;
    const char* value;
  } cases[] = {
      {51, "FD$=A:FD$=B", "A"},        // the first occurrence wins
      {51, "FD$=B:X=1:FD$:A", "A"},    // the colon form before the equals form
      {51, "XFD$=1:FD$=2", "2"},       // a name starts after a separator
      {51, "FD$='A:B'", "A:B"},        // quotes keep a colon, and go
      {25, "KEYMAP%='A:B'", "'A:B'"},  // ... but stay on a "%" name
      {51, "SET$=1 FD$=\"x y\"", "x y"}, {65, "IK$(1)=K1", "K1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Value(c.number, c.block), c.value) << c.block;
  EXPECT_EQ(Value(51, "FD$=A,B,C", 2), "B");
  EXPECT_EQ(Value(51, "FD$=A,B,C", -1), "A,B,C");
}

TEST_F(ParameterBlocksTest, ContextNameFirstThenPlainThenVariable) {
  ASSERT_EQ(EnvSet(9, 8, T("ONE,TWO")), 0);
  SysIntSet(sysvar::Aux, 2);
  {
    AreaMark mark;
    EXPECT_EQ(Str(ParameterName(51)), "TWO.FD$");
  }
  EXPECT_EQ(Value(51, "FD$=plain:TWO.FD$=two", 0), "two");
  EXPECT_EQ(Value(51, "FD$=plain:ONE.FD$=one", 0), "plain");
  // The variable fallback evaluates the plain name, never "TWO.FD$".
  ASSERT_EQ(execute(T("FD$='from variable';KEYMAP=1")), 0);
  EXPECT_EQ(Value(51, "OTHER=1"), "from variable");
  SysIntSet(sysvar::Aux, 0);
  EXPECT_EQ(Value(25, ""), "1");  // KEYMAP% reads the variable KEYMAP
  // An indexed name never falls back to a variable.
  EXPECT_EQ(Value(65, ""), "");
}

TEST_F(ParameterBlocksTest, LaterLinesOverrideAndStaleQueueLinesStay) {
  File("S.PPN", "01 FD$=A\r\n02 FD$=X\r\n 1 FD$=B:KEYMAP%=1+1\r\n");
  EnvPush(kLineQueue, T("FD$=stale"));  // left by another load
  ASSERT_EQ(LoadParameterBlock(T("S.PPN"), 1, 1), 0);
  EXPECT_EQ(Str(EnvTop(kParameterStack)), "FD$=B:KEYMAP%=1+1:FD$=A");
  EXPECT_EQ(Current(51), "B");
  EXPECT_EQ(CurrentParameterInt(25, 0), 2);
  EXPECT_EQ(EnvCount(kLineQueue), 1);
  PopParameterBlock();
  EnvPop(kLineQueue);
  EXPECT_EQ(EnvCount(kParameterStack), 0);
}

// Only a block that was pushed is popped: a missing file pushes nothing for
// LoadParameterBlock and an empty block for OpenParameterBlock; a failed
// load pushes nothing for either.
TEST_F(ParameterBlocksTest, OpenersPushOnlyWhatTheyReport) {
  EXPECT_EQ(LoadParameterBlock(T("NONE.PPN"), 1, 1), err::Any);
  EXPECT_EQ(EnvCount(kParameterStack), 0);
  {
    ParameterBlockScope scope(OpenParameterBlock(T("NONE.PPN"), 1, 1));
    EXPECT_EQ(EnvCount(kParameterStack), 1);
    EXPECT_EQ(Str(EnvTop(kParameterStack)), "");
  }
  EXPECT_EQ(EnvCount(kParameterStack), 0);
  File("LONG.PPN", "01 " + std::string(kDefinitionLineMax + 1, 'x') + "\r\n");
  EnvPush(kParameterStack, T("opener's own"));
  {
    const Code code = OpenParameterBlock(T("LONG.PPN"), 1, 1);
    EXPECT_EQ(code, err::StringTooLong);
    ParameterBlockScope scope(code);
  }
  EXPECT_EQ(Str(EnvTop(kParameterStack)), "opener's own");
  EnvPop(kParameterStack);
}

// Random blocks and parameter files: lookups and loads never crash, and
// leave the stack, the queue and the string area as they were.
TEST_F(ParameterBlocksTest, RandomBlocksAndFilesLeaveTheArenaAsItWas) {
  std::mt19937 rng(16);
  const std::string alphabet = "01 :=&/'\"$%,()FDSETKYMAP\t\r\n";
  auto text = [&](size_t max) {
    std::string s(rng() % max, ' ');
    for (char& c : s)
      c = rng() % 4 == 0 ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    return s;
  };
  const uint16_t env_before = EnvCount(39);
  for (int round = 0; round < 300; round++) {
    const std::string block = text(200);
    for (int number : {11, 25, 51, 65}) {
      AreaMark mark;
      ParameterValue(static_cast<uint16_t>(number), static_cast<int16_t>(rng() % 4), Bytes(block));
    }
    File("R.PPN", text(rng() % 8 == 0 ? 9000 : 600));
    const Code code = OpenParameterBlock(T("R.PPN"), 1, static_cast<uint16_t>(rng() % 3));
    if (code == 0) {
      AreaMark mark;
      CurrentParameter(51, 0);
      PopParameterBlock();
    }
    ASSERT_EQ(EnvCount(kParameterStack), 0) << round;
    ASSERT_EQ(EnvCount(39), env_before) << round;
  }
}

}  // namespace
}  // namespace rt
