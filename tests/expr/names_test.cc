// Built-in function names and the named constants.
#include <string>

#include "expr/constants.h"
#include "expr/function_names.h"
#include "foundation/env_slots.h"
#include "foundation/separated_lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "tests/expr/expr_fixture.h"

namespace rt {
namespace {

class NamesTest : public ExprTest {};

TEST_F(NamesTest, FunctionNumbers) {
  // The name slot starts empty and the first call of functionNumber fills it; the checks after the
  // loop rely on that.
  EXPECT_TRUE(EnvGet(0, slot::kFunctionNames).empty());
  struct Case {
    const char* name;
    uint16_t number;
  } cases[] = {
      {"_#", 1},     {"FN$TRIM", 19},  {"fn$trim", 19},        {"Fn$Trim", 19},
      {"_$", 28},    {"SQLCHILD", 33}, {"sqlchild", 33},       {"FN$TRIMX", 0},
      {"FN$TRI", 0}, {"", 0},          {"FN$TRIM,FN$CHNG", 0},
  };
  // Matching ignores case but needs the whole name: "FN$TRI", "FN$TRIMX", the empty name and a
  // two-name list all give 0.
  for (const Case& c : cases) EXPECT_EQ(functionNumber(T(c.name)), c.number) << c.name;

  // The first lookup filled the slot with the names separated by NUL bytes.
  const TextSlice list = EnvGet(0, slot::kFunctionNames);
  // The slot holds 33 names numbered from 1 as list items, so item 19 is FN$TRIM, the number the
  // lookup gave.
  EXPECT_EQ(ListCount(list, '\0'), 33);
  EXPECT_EQ(Str(ListItem(list, '\0', 19)), "FN$TRIM");
  // An error slice passed in as the name gives 0 instead of a function number.
  EXPECT_EQ(functionNumber(ErrorText(145)), 0);
}

TEST_F(NamesTest, AppendedNamesAreFoundExactlyBeforeUpperCased) {
  AreaMark mark;
  // The built-in list is copied before the slot is replaced. The explicit length 10 is needed
  // because the appended literal holds NUL bytes, where a C string would stop.
  const TextSlice list = CopyText(functionList());
  const TextSlice extended = ConcatText(list, MakeText("\0Xtra\0XTRA", 10));
  ASSERT_EQ(EnvSet(0, slot::kFunctionNames, extended), 0);
  // An exact match is tried first: "Xtra" is item 34. "xtra" matches neither name exactly, so the
  // upper-cased lookup finds "XTRA" at 35.
  EXPECT_EQ(functionNumber(T("Xtra")), 34);
  EXPECT_EQ(functionNumber(T("XTRA")), 35);
  EXPECT_EQ(functionNumber(T("xtra")), 35);
  EXPECT_EQ(functionNumber(T("FN$TRIM")), 19);
}

TEST_F(NamesTest, NamedConstants) {
  struct Case {
    const char* token;
    bool named;
    uint16_t value;
  } cases[] = {
      {".envron", true, 0},     {".lang", true, 0},      {".funclist", true, 8},
      {".datem", true, 100},    {".datey", true, 10000}, {".envvar", true, 9},
      {".aux", true, 31},       {".usrfil", true, 36},   {".top", true, 36},
      {".next", true, 16},      {".previous", true, 20}, {".bottom", true, 32},
      {".noprint", true, 8192}, {".iscgi", true, 16384}, {".DATEY", false, 0},
      {".xyz", false, 0},       {".5", false, 0},        {"datey", false, 0},
      {".", false, 0},          {".datey2", false, 0},   {".envron,lang", false, 0},
  };
  for (const Case& c : cases) {
    // The value 999 marks the output as untouched, so the second check proves that a failed lookup
    // does not write it.
    uint16_t value = 999;
    EXPECT_EQ(namedConstant(T(c.token), &value), c.named) << c.token;
    EXPECT_EQ(value, c.named ? c.value : 999) << c.token;
  }

  struct TextCase {
    const char* name;
    const char* text;  // null: not a constant
  } texts[] = {
      {".lf$", "\r\n"},  {".tab$", "\t"},  {".pchr$", "\\"}, {".null$", ""},
      {".LF$", nullptr}, {"lf$", nullptr}, {".lf", nullptr},
  };
  // Constant names match only in lower case and only as a whole, so ".LF$", "lf$" and ".lf" leave
  // value as "unset".
  for (const TextCase& c : texts) {
    TextSlice value = T("unset");
    EXPECT_EQ(textConstant(T(c.name), &value), c.text != nullptr) << c.name;
    EXPECT_EQ(Str(value), c.text != nullptr ? c.text : "unset") << c.name;
  }
}

}  // namespace
}  // namespace rt
