// Every built-in function called with random arguments under the
// sanitizers: each call gives a value or a code, never a crash, and leaves
// the string area holding the value alone.
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "data/record_buffers.h"
#include "data/relations/relation_run.h"
#include "expr/function_names.h"
#include "foundation/lists.h"
#include "foundation/text.h"
#include "params/bracket_expansion.h"
#include "tests/expr/evaluate_fixture.h"
#include "tests/support/run_program.h"
#include "utility/sorted_lists.h"

namespace rt {
namespace {

class FunctionFuzzTest : public EvaluateTest {
 protected:
  void SetUp() override {
    EvaluateTest::SetUp();
    InstallRelationRun();
    InstallSortedLists();
    InstallMacroFunction();
  }
};

// Random calls of every function with arguments drawn from values that
// reach the edges: wrong types, empty and huge texts and numbers, bad
// positions, stream and buffer numbers, list handles, brackets. Run in a
// folder of its own, since file functions create the files they are given;
// with the functions whose work lies above the expression language
// installed, as start-up installs them.
TEST_F(FunctionFuzzTest, FuzzedCallsGiveAValueOrACode) {
  testsupport::TempFolder folder;
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(folder.path().c_str()), 0);
  ASSERT_EQ(createBuffers(1), 0);
  const std::vector<std::string> pool = {"",
                                         "0",
                                         "1",
                                         "-1",
                                         "2.5",
                                         "65535",
                                         "65533",
                                         "65534",
                                         "39",
                                         "40",
                                         "3",
                                         "99999999999999",
                                         "-99999999999999",
                                         "'abc'",
                                         "''",
                                         "'DIM'",
                                         "'CLS'",
                                         "'UCASE'",
                                         "'FILTER'",
                                         "'FIT'",
                                         "'NXT'",
                                         "'DEL'",
                                         "'D'",
                                         "'V'",
                                         "'20240229'",
                                         "'1,2,3'",
                                         "'1-5,6-9'",
                                         "CODE{1}",
                                         "I",
                                         "X$",
                                         "'x.txt'",
                                         "FN$CHRS('a';60000)",
                                         "'$1_'",
                                         "'(1;2'",
                                         "_#(1)",
                                         "'A*B*'",
                                         "128",
                                         "'I<3'",
                                         "'NEW'",
                                         "'ADD'",
                                         "'MOVE'",
                                         "'pear,fig,,apple'",
                                         "'SORTLIST0000000000000001'",
                                         "SORT$('NEW';4)",
                                         "'[1+1]'",
                                         "'[[X$]]'",
                                         "'X=1'"};
  std::vector<std::string> names;
  for (uint16_t n = 1; n <= ListCount(T(kFunctionNames), ','); n++) {
    names.push_back(Str(ListItem(T(kFunctionNames), ',', n)));
  }
  std::mt19937 rng(20261212);
  for (int run = 0; run < 3000; run++) {
    std::string call = names[rng() % names.size()] + "(";
    const size_t count = rng() % 6;
    for (size_t i = 0; i < count; i++) {
      if (i > 0) call += rng() % 2 ? ";" : ",";
      call += pool[rng() % pool.size()];
    }
    call += ")";
    SCOPED_TRACE(call);
    const uint16_t mark = Mark();
    const Code code = evaluate(Bytes(call));
    EXPECT_TRUE(code <= 1 || (code >= err::FirstError && code <= err::GraphicSupportLow) ||
                code < err::Undefined)
        << code;
    EXPECT_EQ(Mark(), code >= err::FirstError ? mark : mark + 1);
    Release(mark);
    ClearErrors();
  }
  ASSERT_EQ(chdir(here), 0);
}

}  // namespace
}  // namespace rt
