// The evaluator through its entry points: the table of edge cases, fields,
// nesting limits, the error latch and text, expression files, and the other
// entry points' conversions.
#include "expr/evaluate.h"

#include <string>

#include "data/record_buffers.h"
#include "expr/exec.h"
#include "expr/variables.h"
#include "foundation/callbacks.h"
#include "foundation/env_slots.h"
#include "foundation/memory.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "tests/expr/edge_cases.h"
#include "tests/expr/evaluate_fixture.h"
#include "tests/support/run_program.h"

namespace rt {
namespace {

// Rows run in order in one runtime, so "A+B" sees what "A=B=7" assigned. _AUXSTAT is cleared by an
// evaluation, so an earlier "_AUXSTAT=128" row cannot change later wildcard comparisons. _PRECIS
// is set directly, so the rows with 5, 16 and -1 reach the evaluator.
TEST_F(EvaluateTest, EdgeCases) {
  for (const EdgeCase& row : kEdgeCases) {
    Eval("_AUXSTAT=0");
    SetPrecision(row.precision);
    EXPECT_EQ(Eval(row.expression), row.result)
        << row.expression << " at _PRECIS " << row.precision;
  }
  // Eval releases each value to its mark, so after every row the string area is empty again.
  EXPECT_EQ(Mark(), 0);
}

TEST_F(EvaluateTest, ErrorLatchAndText) {
  const uint16_t mark = Mark();
  // The third statement fails, and the error leaves nothing in the string area.
  EXPECT_EQ(evaluate(T("A=1; B=2;'A' + 1;C=3")), err::TypeMismatch);
  EXPECT_EQ(Mark(), mark);
  // The latch packs the module into the high 16 bits and the code into the low 16 bits.
  EXPECT_EQ(LatchedError(), (uint32_t{mod::ExpExec} << 16) | err::TypeMismatch);
  // The statement list from the failing statement on, without its spaces.
  EXPECT_EQ(ErrorTextNow(), "'A'+1;C=3");
  EXPECT_EQ(Eval("C"), "0") << "statements after an error do not run";
  // An operand error names the token, then the statement.
  EXPECT_EQ(evaluate(T("X=1;Y=FN$MIDS(X;1)")), err::TypeMismatch);
  // Only the failing statement is named, not "X=1". The token and the statement are joined by
  // "\r\n".
  EXPECT_EQ(ErrorTextNow(), "FN$MIDS\r\nY=FN$MIDS(X;1)");
  ClearErrors();
  // A number too long keeps its text once.
  EXPECT_EQ(evaluate(T("123456789012345678901")), err::ExpCalcError);
  // Here the token and the statement are the same text, so it appears on both sides of "\r\n".
  EXPECT_EQ(ErrorTextNow(), "123456789012345678901\r\n123456789012345678901");
  ClearErrors();
  // 122 ends the list without latching; statuses below 128 are not latched.
  EXPECT_EQ(evaluate(T("")), 0);
  EXPECT_EQ(LatchedError(), 0u);
}

TEST_F(EvaluateTest, NestingIsLimited) {
  // Each nesting takes string-area entries and machine stack: whichever
  // runs out first, the answer is an error and nothing is left behind.
  for (const char* unit : {"(", "-", "A=-"}) {
    std::string deep;
    // 20000 units is far past any limit.
    for (int i = 0; i < 20000; i++) deep += unit;
    deep += "1";
    // The closing parentheses are balanced, so only the depth can fail and an unmatched
    // parenthesis cannot.
    if (deep[0] == '(') deep += std::string(20000, ')');
    const uint16_t mark = Mark();
    // Any code at or above FirstError passes, because which resource runs out first is not fixed.
    EXPECT_GE(evaluate(Bytes(deep)), err::FirstError) << unit;
    EXPECT_EQ(Mark(), mark);
    ClearErrors();
  }
  // Within the limit nesting works.
  EXPECT_EQ(Eval(std::string(60, '(') + "2" + std::string(60, ')') + "*3"), "6");
  // Sixty-one minus signs is an odd count, so the result is -2.
  EXPECT_EQ(Eval(std::string(61, '-') + "2"), "-2");
}

// This test builds its own memory rather than using the fixture. The 2048 setting leaves room for
// the entries, so the depth limit answers with MemoryOverflow before the area runs out.
TEST(EvaluateDepth, PastTheLimitIs180) {
  // With an area big enough for the entries, the depth limit answers.
  MemoryConfigure(2048, kKeepSetting);
  ASSERT_EQ(MemoryInit(), 0);
  ASSERT_EQ(defineSystemVariables(), 0);
  const std::string deep =
      std::string(kMaxExpressionDepth, '(') + "1" + std::string(kMaxExpressionDepth, ')');
  EXPECT_EQ(evaluate(MakeText(deep.data(), static_cast<uint32_t>(deep.size()))),
            err::MemoryOverflow);
  const std::string within =
      std::string(kMaxExpressionDepth / 2, '(') + "1" + std::string(kMaxExpressionDepth / 2, ')');
  // Half the limit evaluates cleanly.
  EXPECT_EQ(evaluate(MakeText(within.data(), static_cast<uint32_t>(within.size()))), 0);
  EXPECT_EQ(MemoryShutdown(), 0);
  // The default size is restored so later tests start with the usual area.
  MemoryConfigure(kDefaultStringAreaKb, kKeepSetting);
}

TEST_F(EvaluateTest, TextTooLong) {
  const std::string part(20000, 'x');
  // Three copies make 60000 bytes, which still fits.
  EXPECT_EQ(Eval("A$='" + part + "';A$+A$+A$"), "\"" + part + part + part + "\"");
  // Four copies make 80000 bytes, which fails with 146. The text limit lies between those sizes.
  EXPECT_EQ(Eval("A$+A$+A$+A$"), "error 146");
  EXPECT_EQ(Mark(), 0);
}

class FieldsTest : public EvaluateTest {
 protected:
  void SetUp() override {
    EvaluateTest::SetUp();
    // File 3 has fields the evaluator takes as texts although the scanner
    // sees numbers: types outside "NL123456789".
    ASSERT_EQ(defineFile(3, T("ODD"), T("DATA")), 0);
    ASSERT_EQ(defineField(T("PACKED"), 4, 'P'), 0);
    ASSERT_EQ(defineField(T("QTY"), 5, '2'), 0);
    // Each file needs its buffers before its field references resolve.
    for (uint16_t f = 1; f <= 3; f++) ASSERT_EQ(createBuffers(f), 0);
  }
};

TEST_F(FieldsTest, ReadAndWrite) {
  EXPECT_EQ(Eval("PRICE{1}=12.5"), "12.5");
  // The number is written right-aligned in PRICE's 8 bytes.
  EXPECT_EQ(Str(fieldView(1, 2, 1)), "    12.5");
  EXPECT_EQ(Eval("PRICE{1}*2"), "25");
  EXPECT_EQ(Eval("PRICE{articles}=='12.5'"), "1")
      << "a text after a numeric field is read as a number";
  // With the text on the left, the comparison is a type mismatch.
  EXPECT_EQ(Eval("'12.5'==PRICE{1}"), "error 128");
  EXPECT_EQ(Eval("CODE{1}='AB'+'C'"), "\"ABC\"");
  // A text read back from a field keeps the space padding of its 10 bytes.
  EXPECT_EQ(Eval("CODE{1}"), "\"ABC       \"");
  EXPECT_EQ(Eval("CODE{1}==1"), "error 128");
  // A braced file name alone yields the file's number.
  EXPECT_EQ(Eval("{clients}"), "2");
  EXPECT_EQ(Eval("NOTE{2}='n'"), "\"n\"");
  EXPECT_EQ(Eval("QTY{3}=1.234;QTY{3}"), "1.23");
  // A 4-byte field of type P is a text of 4 bytes, never read as 8.
  EXPECT_EQ(Eval("PACKED{3}='12'"), "\"12\"");
  EXPECT_EQ(Eval("PACKED{3}"), "\"12  \"");
  EXPECT_EQ(Eval("PACKED{3}+1"), "error 128");
  EXPECT_EQ(Eval("PACKED{3}+'x'"), "\"12  x\"");
  // Field errors.
  EXPECT_EQ(Eval("NOPE{1}"), "error 147");
  EXPECT_EQ(Eval("X{9}"), "error 161");
  // Nine digits do not fit in PRICE's 8 bytes.
  EXPECT_EQ(Eval("PRICE{1}=123456789"), "error 168");
}

TEST_F(EvaluateTest, EntryPoints) {
  // An empty condition counts as true, and a text counts as false.
  EXPECT_EQ(evaluateCondition(T("")), 1);
  EXPECT_EQ(evaluateCondition(T("2>1")), 1);
  EXPECT_EQ(evaluateCondition(T("0.001")), 0) << "below the last decimal";
  EXPECT_EQ(evaluateCondition(T("'x'")), 0);
  EXPECT_EQ(evaluateCondition(T("'x'+1")), err::TypeMismatch);
  // 3.5 rounds away from zero to 4, and -3.5 rounds to -4.
  EXPECT_EQ(evaluateInteger(T("7/2")), 4);
  EXPECT_EQ(evaluateInteger(T("-7/2")), -4);
  // A text result and an error both give 0.
  EXPECT_EQ(evaluateInteger(T("'7'")), 0);
  EXPECT_EQ(evaluateInteger(T("'7'+1")), 0);
  // Only the low 16 bits are kept: 700000 becomes -20896.
  EXPECT_EQ(evaluateInteger(T("700*1000")), static_cast<int16_t>(700000));
  // evaluateText results stay in the string area until the Release below.
  const uint16_t mark = Mark();
  EXPECT_EQ(Str(evaluateText(T("0"))), "");
  EXPECT_EQ(Str(evaluateText(T("1.50"))), "1.5");
  // A number between -1 and 1 is written without its leading zero.
  EXPECT_EQ(Str(evaluateText(T("-0.5"))), "-.5");
  EXPECT_EQ(Str(evaluateText(T("'a'+'b'"))), "ab");
  EXPECT_EQ(Str(evaluateText(T("1+'a'"))), "<error 128>");
  EXPECT_EQ(Str(textIfTextual(T("'a'+B$"))), "a");
  // A non-text expression comes back as its own source text.
  EXPECT_EQ(Str(textIfTextual(T("A*2"))), "A*2");
  EXPECT_EQ(Str(textIfTextual(T("((A)"))), "<error 129>");
  Release(mark);
  EXPECT_EQ(execute(T("K=4;K*2")), 0);
  EXPECT_EQ(execute(T("K$=1")), err::TypeMismatch);
  // execute keeps no value in the string area, even after an error.
  EXPECT_EQ(Mark(), mark);
  // K keeps 4 after the failed "K$=1".
  EXPECT_EQ(Eval("K"), "4");
  ClearErrors();
}

TEST_F(EvaluateTest, AssignFromInput) {
  // Leading spaces and zeros are skipped, so the value is 12.5.
  EXPECT_EQ(assignFromInput(T("N#"), T("  0012.50"), false), 0);
  // Trailing junk is ignored, and -7.5 rounds to -8 in an integer.
  EXPECT_EQ(assignFromInput(T("I"), T("-7.5x"), false), 0);
  EXPECT_EQ(assignFromInput(T("T$"), T(" 12 "), false), 0);
  // With the last argument true, the text target is accepted but the numeric target M# is refused.
  EXPECT_EQ(assignFromInput(T("R$"), T("raw"), true), 0);
  EXPECT_EQ(assignFromInput(T("M#"), T("12"), true), err::TypeMismatch);
  // An indexed name is refused, and so is "@", which is not a name.
  EXPECT_EQ(assignFromInput(T("E(1)"), T("12"), false), err::DimStructError);
  EXPECT_EQ(assignFromInput(T("@"), T("12"), false), err::SyntaxError);
  EXPECT_EQ(Eval("N#"), "12.5");
  EXPECT_EQ(Eval("I"), "-8");
  EXPECT_EQ(Eval("T$+R$"), "\" 12 raw\"");
  EXPECT_EQ(Mark(), 0);
}

TEST_F(EvaluateTest, VariableHooksAndHandlers) {
  // Slot 0 answers for "_SCREEN" names only; slot 2 for indexed "_" names.
  static std::string assigned;
  auto hook = +[](TextSlice name, uint16_t mode) -> TextSlice {
    if (std::string(name.ptr, name.len).rfind("_SCREEN", 0) != 0)
      return ErrorText(err::BadInputData);
    // Mode 5 is the assignment: the value is read from the top of the string area.
    if (mode == 5) {
      assigned = std::string(Top().ptr, Top().len);
      return T("");
    }
    return T("42.5");
  };
  auto handler = +[](TextSlice name, const TextSlice* values, uint16_t count) -> TextSlice {
    std::string s(name.ptr, name.len);
    for (uint16_t i = 0; i < count; i++) s += "|" + std::string(values[i].ptr, values[i].len);
    // The joined text is copied into the string area; the local s goes out of scope.
    return CopyText(MakeText(s.data(), static_cast<uint32_t>(s.size())));
  };
  CallbackSetAs(hook, kFieldResolverSlot);
  CallbackSetAs(handler, kIndexedNameSlot);
  EXPECT_EQ(Eval("_SCREEN#+1"), "43.5");
  // As an integer name, the hook's 42.5 reads as 42.
  EXPECT_EQ(Eval("_SCREEN"), "42");
  EXPECT_EQ(Eval("_SCREEN$"), "\"42.5\"");
  EXPECT_EQ(Eval("_SCREEN$='new'"), "\"new\"");
  EXPECT_EQ(assigned, "new");
  EXPECT_EQ(lookup(T("_SCREEN$")).index, NotFound) << "the hook took the assignment";
  EXPECT_EQ(Eval("_PRECIS"), "2") << "other names fall through to the variables";
  // The arguments arrive already evaluated: 1+1 arrives as 2.
  EXPECT_EQ(Eval("_L$(1+1;'a')"), "\"_L$|2|a\"");
  EXPECT_EQ(Eval("_L(1)"), "0") << "a text that holds no number reads as 0";
  // The hooks are removed so later tests resolve names normally.
  CallbacksClear();
}

TEST_F(EvaluateTest, ExpressionFiles) {
  using testsupport::WriteFile;
  testsupport::TempFolder folder;
  // Expression files are looked up in the data folder, so it is pointed at the temporary folder.
  ASSERT_EQ(EnvSet(0, slot::kDataFolders, Bytes(folder.path())), 0);
  // Lines may end in CRLF or LF and may start with spaces. A ";" inside quotes does not split the
  // statement.
  WriteFile(folder / "GOOD.DAT", "A=1\r\n  B=A+1\nC$='x;y'\r\n");
  WriteFile(folder / "EMPTY.DAT", "");
  WriteFile(folder / "BAD.DAT", "D=1\r\nD$=2\r\nE=1\r\n");
  WriteFile(folder / "BIG.DAT", "F$='" + std::string(70000, 'x') + "'\r\n");
  EXPECT_EQ(runExpressionFile(T("GOOD.DAT"), 0), 0);
  EXPECT_EQ(Eval("A+B"), "3");
  EXPECT_EQ(Eval("C$"), "\"x;y\"");
  EXPECT_EQ(runExpressionFile(T("EMPTY.DAT"), 0), 0);
  EXPECT_EQ(runExpressionFile(T("NONE.DAT"), 0), 0);
  // A missing file is an error only when the second argument is 1, and then the error text names
  // the file.
  EXPECT_EQ(runExpressionFile(T("NONE.DAT"), 1), err::FileNotFound);
  EXPECT_EQ(ErrorTextNow(), "NONE.DAT");
  EXPECT_EQ(runExpressionFile(T("BAD.DAT"), 0), err::TypeMismatch);
  // "D=1" ran, "D$=2" failed, and "E=1" never ran, so D*10+E is 10.
  EXPECT_EQ(Eval("D*10+E"), "10");
  // A 70000-byte text in a file line is too long.
  EXPECT_EQ(runExpressionFile(T("BIG.DAT"), 0), err::StringTooLong);
  EXPECT_EQ(Mark(), 0);
}

}  // namespace
}  // namespace rt
