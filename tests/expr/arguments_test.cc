// Argument lists: splitting a call's group and reading one argument.
#include "expr/arguments.h"

#include <string>
#include <vector>

#include "foundation/string_area.h"
#include "tests/expr/expr_fixture.h"

namespace rt {
namespace {

class ArgumentsTest : public ExprTest {};

// The cases show that separators inside parentheses or quotes stay in the argument, that an
// unclosed quote runs to the end and takes the ")" with it, and that "F()" gives no argument while
// "F(;)" gives two empty ones.
TEST_F(ArgumentsTest, SplitsAtTopLevelSeparators) {
  struct Case {
    const char* text;
    std::vector<std::string> arguments;
  } cases[] = {
      {"F(a;b,c)", {"a", "b", "c"}},
      {"F((a;b);'x;y';G(1,2))", {"(a;b)", "'x;y'", "G(1,2)"}},
      {"F(\"it's;\";')')", {"\"it's;\"", "')'"}},
      {"F()", {}},
      {"F(;)", {"", ""}},
      {"F(a;)", {"a", ""}},
      {"F('a;b)", {"'a;b)"}},
      {"(1+2)", {"1+2"}},
  };
  for (const Case& c : cases) {
    const uint16_t mark = Mark();
    const ExpCursor group = groupCursor(scan(init(T(c.text))));
    const ArgumentList list = splitArguments(group);
    ASSERT_EQ(list.error, 0) << c.text;
    // Splitting a list takes exactly one entry from the string area, so the mark moves by one;
    // Release(mark) gives it back before the next case.
    EXPECT_EQ(Mark(), mark + 1) << "one entry: " << c.text;
    std::vector<std::string> got;
    for (uint16_t i = 0; i < list.count; i++) {
      const ArgumentSpan span = list.spans[i];
      ASSERT_LE(span.start + span.length, group.length) << c.text;
      got.push_back(std::string(group.text + span.start, span.length));
    }
    EXPECT_EQ(got, c.arguments) << c.text;
    Release(mark);
  }
}

// 16382 separators make 16383 arguments, which still fit one entry; one separator more is refused
// with StringTooLong and a count of 0.
TEST_F(ArgumentsTest, ListsBeyondOneEntryAreRefused) {
  const std::string fits = "F(" + std::string(16382, ';') + ")";
  const std::string too_long = "F(" + std::string(16383, ';') + ")";
  AreaMark mark;
  ArgumentList list = splitArguments(groupCursor(scan(init(Bytes(fits)))));
  EXPECT_EQ(list.error, 0);
  EXPECT_EQ(list.count, 16383);
  EXPECT_EQ(list.spans[16382].start, 16384);
  list = splitArguments(groupCursor(scan(init(Bytes(too_long)))));
  EXPECT_EQ(list.error, err::StringTooLong);
  EXPECT_EQ(list.count, 0);
}

TEST_F(ArgumentsTest, ArgumentTextByNumber) {
  const TextSlice list = T("a;(b;c),'d,e';;G(x,y)");
  const char* expected[] = {"", "a", "(b;c)", "'d,e'", "", "G(x,y)", ""};
  // Arguments are numbered from 1: number 0 and any number past the last give empty text, and each
  // slice points into the list's own bytes.
  for (uint16_t n = 0; n < 7; n++) {
    const TextSlice item = argumentText(list, n);
    EXPECT_EQ(Str(item), expected[n]) << n;
    EXPECT_TRUE(item.ptr >= list.ptr && item.end() <= list.end()) << n;
  }
  EXPECT_EQ(Str(argumentText(T(""), 1)), "");
  EXPECT_EQ(Str(argumentText(T("'a;b"), 1)), "'a;b");
  EXPECT_EQ(Str(argumentText(T("a;"), 2)), "");
  // An error slice passes its status through.
  EXPECT_EQ(SliceStatus(argumentText(ErrorText(145), 1)), 145);
}

}  // namespace
}  // namespace rt
