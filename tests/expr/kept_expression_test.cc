// Kept expressions: a kept scan is the scan a fresh cursor makes, and an
// evaluation through the kept form gives the values, codes and error texts
// of an evaluation of the text, the first time and every time after.
#include "expr/kept_expression.h"

#include <string>
#include <vector>

#include "data/record_buffers.h"
#include "expr/evaluate.h"
#include "expr/scanner.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "tests/expr/edge_cases.h"
#include "tests/expr/evaluate_fixture.h"
#include "tests/expr/expression_mutator.h"
#include "tests/expr/scanner_seeds.h"

namespace rt {
namespace {

// Besides the scanner's seeds: fields resolved through the current file,
// and junk after a group.
const char* const kFieldSeed = "PRICE{}+3{}*{};F(1)x+2";

std::string CursorText(const ExpCursor& c) {
  std::string out;
  for (const unsigned v : {unsigned{c.op}, unsigned{c.kind}, unsigned{c.token_start},
                           unsigned{c.token_length}, unsigned{c.position}, unsigned{c.group_length},
                           unsigned{c.precedence}, unsigned{c.function}, unsigned{c.error},
                           unsigned{c.field_file}, unsigned(c.field_type), unsigned{c.field}}) {
    out += std::to_string(v) + ",";
  }
  return out;
}

class KeptExpressionTest : public EvaluateTest {
 protected:
  // The result as the console writes it ("error NNN" for an error, then a
  // line with the error text); checks that the string area holds the value
  // alone, or nothing after an error.
  template <typename Expression>
  static std::string Outcome(const Expression& e) {
    const uint16_t mark = Mark();
    const Code code = evaluate(e);
    std::string out;
    if (code >= err::FirstError) {
      EXPECT_EQ(Mark(), mark);
      out = "error " + std::to_string(code) + "\n" + ErrorTextNow();
    } else {
      EXPECT_EQ(Mark(), mark + 1);
      const int64_t v = valueOf(Top());
      out = code == 1 ? "\"" + Str(Top()) + "\"" : v == 0 ? "0" : Str(numberToText(v, precision()));
    }
    Release(mark);
    ClearErrors();
    return out;
  }
};

// Every position of each text, under its whole length and a shorter one (as
// a group's cursor has), scanned fresh and through a kept form: the first
// kept scan stores, the second takes what was stored.
TEST_F(KeptExpressionTest, KeptScansAreFreshScans) {
  ExpressionMutator mutator{20261213,
                            std::string_view(kScannerAlphabet, sizeof kScannerAlphabet - 1)};
  const size_t seeds = std::size(kScannerSeeds);
  for (size_t n = 0; n < 1500; n++) {
    const char* seed = n % 3 == 0 ? kFieldSeed : kScannerSeeds[mutator.Below(seeds)];
    const std::string input = n <= seeds   ? (n < seeds ? kScannerSeeds[n] : kFieldSeed)
                              : n % 2 != 0 ? mutator.RandomText()
                                           : mutator.Mutate(seed);
    SCOPED_TRACE(testing::PrintToString(input));
    const uint16_t mark = Mark();
    const ExpCursor fresh = init(Bytes(input));
    if (fresh.error != 0) {
      Release(mark);
      continue;
    }
    KeptExpression e = keepExpression(input);
    e.text.assign(fresh.text, fresh.length);
    e.at.assign(e.text.size() + 1u, 0);
    e.form = KeptExpression::Form::Kept;
    ExpCursor kept;
    kept.text = e.text.data();
    kept.length = fresh.length;
    kept.kept = &e;
    for (uint16_t p = 0; p <= fresh.length; p++) {
      const uint16_t shorter =
          static_cast<uint16_t>(p + mutator.Below(static_cast<size_t>(fresh.length - p) + 1));
      for (const uint16_t length : {fresh.length, shorter}) {
        ExpCursor a = fresh, b = kept;
        a.position = b.position = p;
        a.length = b.length = length;
        const std::string want = CursorText(scan(a));
        ASSERT_EQ(CursorText(scan(b)), want) << "first scan at " << p << " of " << length;
        ASSERT_EQ(CursorText(scan(b)), want) << "second scan at " << p << " of " << length;
      }
    }
    Release(mark);
    ClearErrors();
  }
}

// The edge-case table twice through the same kept expressions, the runtime
// made afresh in between: the second pass evaluates from kept scans only.
TEST_F(KeptExpressionTest, KeptEvaluationsGiveTheTableResults) {
  std::vector<KeptExpression> kept;
  for (const EdgeCase& row : kEdgeCases) kept.push_back(keepExpression(row.expression));
  for (int pass = 1; pass <= 2; pass++) {
    if (pass == 2) {
      TearDown();
      SetUp();
    }
    for (size_t i = 0; i < kept.size(); i++) {
      const EdgeCase& row = kEdgeCases[i];
      Eval("_AUXSTAT=0");
      SetPrecision(row.precision);
      const std::string got = Outcome(kept[i]);
      EXPECT_EQ(got.substr(0, got.find('\n')), row.result) << row.expression << " in pass " << pass;
    }
  }
}

// What the dictionary decides is looked up at every evaluation: the same
// field number names another field, or none, in another current file.
TEST_F(KeptExpressionTest, FieldsFollowTheCurrentFile) {
  ASSERT_EQ(createBuffers(1), 0);
  ASSERT_EQ(createBuffers(2), 0);
  const std::string text = "'<'+3{}+'>'";
  const KeptExpression e = keepExpression(text);
  for (const int16_t file : {int16_t{2}, int16_t{1}, int16_t{2}, int16_t{1}}) {
    SysIntSet(sysvar::CurFil, file);
    EXPECT_EQ(Outcome(e), Outcome(Bytes(text))) << "current file " << file;
  }
  SysIntSet(sysvar::CurFil, 1);
  EXPECT_EQ(Outcome(e), "error 147\nField:3{}\r\n3{}\r\n'<'+3{}+'>'");
  SysIntSet(sysvar::CurFil, 2);
  EXPECT_EQ(Outcome(e), "\"<" + std::string(30, ' ') + ">\"");
}

// Failures in init and in the run: the same code and error text as the
// text's, at the first evaluation and after.
TEST_F(KeptExpressionTest, ErrorsAreTheTextsErrors) {
  for (const char* text : {"(1+2", "A B", "A=1;'A'+1;C=3", "X=1;Y=FN$MIDS(X;1)", "_ACCEPT#()",
                           "NAME{9}", "F(1)x", ""}) {
    const KeptExpression e = keepExpression(text);
    const std::string want = Outcome(T(text));
    EXPECT_EQ(Outcome(e), want) << text;
    EXPECT_EQ(Outcome(e), want) << text << " again";
  }
  const KeptExpression empty = keepExpression("");
  EXPECT_EQ(evaluateCondition(empty), 1);
  const KeptExpression zero = keepExpression("2<1");
  EXPECT_EQ(evaluateCondition(zero), 0);
  EXPECT_EQ(evaluateCondition(zero), 0);
}

}  // namespace
}  // namespace rt
