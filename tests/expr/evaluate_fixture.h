// Test fixture of the evaluator: the expression fixture with the system
// variables defined, and the result of an evaluation written as the console
// writes it.
#pragma once

#include <string>

#include "expr/evaluate.h"
#include "expr/numbers.h"
#include "expr/system_variables.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/tables.h"
#include "tests/expr/expr_fixture.h"

namespace rt {

class EvaluateTest : public ExprTest {
 protected:
  void SetUp() override {
    ExprTest::SetUp();
    ASSERT_EQ(defineSystemVariables(), 0);
  }

  // A number with _PRECIS decimals ("0" for zero), a text in double quotes,
  // or "error NNN"; also checks that the string area holds the value alone.
  static std::string Eval(const std::string& expression) {
    const uint16_t mark = Mark();
    const Code code = evaluate(Bytes(expression));
    std::string out;
    if (code == 0) {
      EXPECT_EQ(Mark(), mark + 1) << expression;
      const int64_t v = valueOf(Top());
      out = v == 0 ? "0" : Str(numberToText(v, precision()));
    } else if (code == 1) {
      EXPECT_EQ(Mark(), mark + 1) << expression;
      out = "\"" + Str(Top()) + "\"";
    } else {
      out = "error " + std::to_string(code);
    }
    Release(mark);
    ClearErrors();
    return out;
  }

  static void SetPrecision(int p) { SysIntSet(sysvar::Precis, static_cast<int16_t>(p)); }
};

}  // namespace rt
