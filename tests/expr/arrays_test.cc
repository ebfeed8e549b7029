// Arrays: definition by a read, element numbering, writes by kind,
// accumulation, ranges, refusals, and release with local variables.
#include "expr/arrays.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "expr/variables.h"
#include "foundation/blocks.h"
#include "foundation/tables.h"
#include "tests/expr/evaluate_fixture.h"

namespace rt {
namespace {

class ArraysTest : public EvaluateTest {};

TEST_F(ArraysTest, ExpressionsOnElements) {
  const struct {
    const char* expression;
    const char* result;
  } cases[] = {
      {"T#(2;3)", "0"},                   // defines 3 x 4 elements
      {"T#(1;2)=5.5;T#(0;6)", "5.5"},     // element 1 x 4 + 2 = 6
      {"I=1;T#(I;I*2)+T#(1;2.4)", "11"},  // indexes are evaluated and rounded
      {"T#(2;3)=1;T#(0;11)", "1"},
      {"T#(11)", "error 168"},  // a missing index is 0: (11;0) is past the end
      {"T#(3;0)", "error 168"},
      {"T#(0;12)", "error 168"},
      {"T#(0;-1)", "error 168"},  // never a place before the block
      {"T#(1;1;1)", "error 149"},
      {"U#(4);U#(4)=2;U#(4)", "2"},
      {"U#(5)", "error 168"},
      {"K(3);K(3)=2.75;K(3)", "2"},  // truncated toward zero
      {"K(2)=-2.75;K(2)", "-2"},
      {"K(1)=70000;K(1)", "4464"},
      {"S$(2)", "\" \""},  // a read defines elements of one blank
      {"S$(1)='xyz';S$(1)+S$(0)", "\"x \""},
      {"S$(1)=5", "error 128"},
      {"T#(1)='a'", "error 128"},
      {"W#(1)=5", "error 149"},      // writing does not define
      {"A#(300;300)", "error 168"},  // 90601 elements do not fit 16 bits
      {"A#(40000;40000)", "error 168"},
      {"A#(-1)", "error 168"},
      {"A#(1;1;1;1;1)", "error 149"},
      {"A#(0)", "error 147"},  // a single element
      {"A#()", "error 147"},
      {"A#(1;1;1;1)", "0"},  // four dimensions are the most
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
  EXPECT_EQ(lookup(T("W#(")).index, NotFound);
}

TEST_F(ArraysTest, DefineTextsAndRefusals) {
  const int64_t three[] = {3};
  ASSERT_EQ(defineArray(T("N$"), three, 1, T("abcd")), 0);
  EXPECT_EQ(Eval("N$(3)"), "\"abcd\"");
  EXPECT_EQ(Eval("N$(3)='xy'"), "\"xy\"");
  EXPECT_EQ(Eval("N$(3)+N$(2)"), "\"xy  abcd\"");  // padded to the element size
  EXPECT_EQ(Eval("N$(2)='toolong'"), "\"toolong\"");
  EXPECT_EQ(Eval("N$(2)"), "\"tool\"");

  const int64_t five[] = {1, 1, 1, 1, 1};
  const int64_t big[] = {9999};
  EXPECT_EQ(defineArray(T("A@"), three, 1, T("")), err::TypeMismatch);
  EXPECT_EQ(defineArray(T(""), three, 1, T("")), err::TypeMismatch);
  EXPECT_EQ(defineArray(T("E$"), three, 1, T("")), err::SyntaxError);  // size 0
  EXPECT_EQ(defineArray(T("F#"), five, 5, T("")), err::DimStructError);
  // 10000 elements of 2000 bytes pass the bytes an array may hold.
  const std::string wide(2000, 'w');
  EXPECT_EQ(defineArray(T("G$"), big, 1, Bytes(wide)), err::DataOutBound);
  EXPECT_EQ(lookup(T("G$(")).index, NotFound) << "refused before anything is made";

  // A redefinition drops the old elements.
  EXPECT_EQ(Eval("N$(1)"), "\"abcd\"");
  ASSERT_EQ(defineArray(T("N$"), three, 1, T("zz")), 0);
  EXPECT_EQ(Eval("N$(3)"), "\"zz\"");
}

TEST_F(ArraysTest, Accumulators) {
  EXPECT_EQ(Eval("ACC#(5)"), "0");
  const int64_t zero[] = {0};
  const int64_t four[] = {4};
  EXPECT_EQ(accumulate(T("ACC#"), zero, 1, 150), 0);
  EXPECT_EQ(accumulate(T("ACC#"), zero, 1, 150), 0);
  EXPECT_EQ(Eval("ACC#(0)"), "3");
  EXPECT_EQ(accumulate(T("ACC#"), four, 1, INT64_MAX), 0);
  EXPECT_EQ(accumulate(T("ACC#"), four, 1, 1), err::ExpCalcError);  // past 64 bits
  EXPECT_EQ(setElement(T("ACC#"), zero, 1, -1), 0);
  EXPECT_EQ(accumulate(T("ACC#"), zero, 1, INT64_MIN), err::ExpCalcError);
  EXPECT_EQ(Eval("ACC#(0)"), "-.01") << "unchanged by the refused sum";
  EXPECT_EQ(accumulate(T("ACC#"), four, 2, 1), err::DimStructError);
  EXPECT_EQ(accumulate(T("NONE#"), zero, 1, 1), err::DimStructError);
  EXPECT_EQ(Eval("K(2)"), "0");
  EXPECT_EQ(accumulate(T("K"), zero, 1, 1), err::SyntaxError);

  // Ranges stop at the last element.
  EXPECT_EQ(Eval("ACC#(1)=1;ACC#(2)=2;ACC#(3)=3;ACC#(5)=5"), "5");
  EXPECT_EQ(fillElements(T("ACC#"), 0, 2, 60000), 0);
  EXPECT_EQ(Eval("ACC#(1)+ACC#(2)+ACC#(3)+ACC#(5)"), "1");
  EXPECT_EQ(fillElements(T("K"), 700, 0, 2), 0);  // integers take 7
  EXPECT_EQ(Eval("K(0)+K(1)+K(2)"), "14");
  EXPECT_EQ(fillElements(T("NONE#"), 0, 0, 1), err::DimStructError);
  ClearErrors();
}

TEST_F(ArraysTest, RestoreAndTeardownFreeTheElements) {
  const VariableSnapshot saved = snapshot();
  EXPECT_EQ(Eval("L#(9;9);M$(3)"), "\" \"");
  EXPECT_EQ(TableInfo(kTableArrays, 0), 2);
  ASSERT_EQ(restore(saved), 0);
  EXPECT_EQ(TableInfo(kTableArrays, 0), 0);
  EXPECT_EQ(Eval("L#(9;9)=1"), "error 149");
  EXPECT_EQ(Eval("L#(1)"), "0") << "defined anew, one dimension";
  // The remaining array is freed by the teardown; the fixture checks that no
  // block is left.
}

}  // namespace
}  // namespace rt
