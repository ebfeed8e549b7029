// The built-in functions through evaluate: one table of (expression, result)
// rows per group, rows run in order in one runtime so that a row may read
// what an earlier one set; the procedure hook. The fuzz loop over calls of
// every function is in the shell suite, where every function is installed.
#include "expr/functions.h"

#include <string>
#include <vector>

#include "data/record_buffers.h"
#include "foundation/callbacks.h"
#include "foundation/env_slots.h"
#include "foundation/text.h"
#include "tests/expr/evaluate_fixture.h"
#include "tests/support/run_program.h"

namespace rt {
namespace {

// One table row: an expression and its result as Eval renders it, which is quoted text, a number,
// or "error NNN".
struct Row {
  const char* expression;
  const char* result;
};

class FunctionsTest : public EvaluateTest {
 protected:
  // Runs every row in the one runtime, so a variable or field set by a row is seen by the later
  // rows, and each failure names its expression. The final check requires the string area mark to
  // be back at 0 once the rows are done.
  void Run(const std::vector<Row>& rows) {
    for (const Row& row : rows) EXPECT_EQ(Eval(row.expression), row.result) << row.expression;
    EXPECT_EQ(Mark(), 0);
  }
};

TEST_F(FunctionsTest, Text) {
  // Buffer 1 must exist for the CODE{1} rows at the end of the table.
  ASSERT_EQ(createBuffers(1), 0);
  Run({
      {"FN#SLEN('abc')", "3"},
      {"FN#SLEN('')", "0"},
      {"FN#SLEN(5)", "error 128"},
      {"FN#SLEN()", "error 147"},
      {"FN$MIDS('abcdef';-2)", "\"ef\""},
      {"FN$MIDS('abcdef';2;3)", "\"bcd\""},
      {"FN$MIDS('abc';0;2)", "\"ab\""},
      {"FN$MIDS('abc';9)", "\"\""},
      {"FN$MIDS('abc';2;-1)", "\"\""},
      {"FN$MIDS('abc';-99999999999)", "\"abc\""},
      {"FN$MIDS('abc';1;99999999999)", "\"abc\""},
      {"FN$MIDS('abcdef';1;2;3)", "error 147"},
      {"FN$MIDS(5;1)", "error 128"},
      {"FN$MIDS('abc';'1')", "error 128"},
      {"FN$TRIM('  x  ';'LEFTTRIM')", "\"x  \""},
      {"FN$TRIM('  x  ';'RIGHTRIM')", "\"  x\""},
      {"FN$TRIM('  x  ')", "\"x\""},
      {"FN$TRIM(12)", "\"12\""},
      {"FN$TRIM(\" 'ab' \";'FIT')", "\"ab\""},
      {"FN$TRIM('ab';'fit')", "\"AB\""},
      {"FN$TRIM('x';'MIDDLE')", "error 147"},
      {"FN$CHNG('a-b-c';'-';'+')", "\"a+b+c\""},
      {"FN$CHNG('abc';'UCASE')", "\"ABC\""},
      {"FN$CHNG('ABC';'LCASE')", "\"abc\""},
      {"FN$CHNG('a   b  c';'CLEAN')", "\"a b c\""},
      {"FN$CHNG('a1b2';'FILTER';'12')", "\"12\""},
      {"FN$CHNG('abc';'FILTER';'ab';'xy')", "\"xyc\""},
      {"FN$CHNG('abc';'FILTER')", "error 147"},
      {"FN$CHNG('abcb';'b')", "\"ac\""},
      {"FN$CHNG('a1';'1';2)", "\"a2\""},
      {"FN$CHRS(65;3)", "\"AAA\""},
      {"FN$CHRS('ab';2)", "\"abab\""},
      {"FN$CHRS('ab';0)", "\"\""},
      {"FN$CHRS(256)", "error 168"},
      {"FN$CHRS('a';-1)", "error 168"},
      {"FN$CHRS('ab';40000)", "error 146"},
      {"ENVELOP$('x';40)", "\"(x)\""},
      {"ENVELOP$('x')", "\"\"x\"\""},
      {"ENVELOP$('x';1000)", "error 168"},
      {"CHK#('1+2')", "3"},
      {"CHK#(\"FN#SLEN('ab')\")", "2"},
      {"CHK#(\"'12.5'\")", "12.5"},
      {"CHK$('1+2')", "\"3\""},
      {"CHK$(\"'a'+'b'\")", "\"ab\""},
      {"CHK#('1+')", "error 147"},
      {"CHK#(3)", "error 128"},
      {"EXP$('$1_+$2_';A;B)", "\"A+B\""},
      {"EXP$('$1_$1_$3_';x)", "\"xx$3_\""},
      {"FN$MASK('\\-\\';'ab')", "\"a-b\""},
      {"FN$MASK(1;'ab')", "error 128"},
      // Named operands: a field in buffer 1 or 2, variables, no hook.
      {"CODE{1}='AB'", "\"AB\""},
      {"FN$FLDS(CODE{1})", "\"AB        \""},
      {"FN$FLDS(CODE{1};2)", "\"          \""},
      {"FN$FLDS(CODE{1};4)", "error 168"},
      {"Z$='q';FN$FLDS(Z$)", "\"q\""},
      {"N#=1.5;FN$FLDS(N#)", "\"1.5\""},
      {"FN$FLDS(nosuch)", "error 147"},
  });
}

TEST_F(FunctionsTest, Lists) {
  Run({
      {"FN#PARM('A,B,C')", "3"},
      {"FN#PARM('')", "0"},
      {"FN#PARM('A,B,C';'B')", "2"},
      {"FN#PARM('A,B,C';'D')", "0"},
      {"FN#PARM('A,B,C';'B';'10,20,30')", "20"},
      {"FN#PARM('A,B,C';'D';'10,20,30')", "0"},
      {"FN#PARM('1-5,6-9';7;0)", "2"},
      {"FN#PARM('1-5,6-9';'3';0)", "1"},
      {"FN#PARM('1-5,6-9';12;0)", "0"},
      {"FN#PARM(1;2)", "error 128"},
      {"FN$PARM('a;b;c';2;59)", "\"b\""},
      {"FN$PARM('a,b,c')", "\"a\""},
      {"FN$PARM('a,b,c';3)", "\"c\""},
      {"FN$PARM('a,b,c';9)", "\"\""},
      {"FN$PARM('a,b,c';0)", "\"\""},
      {"FN$PARM('a,b';1;300)", "error 168"},
  });
}

TEST_F(FunctionsTest, Numbers) {
  Run({
      {"FN#VALN('12.50')", "12.5"},
      {"FN#VALN('  0012A')", "12"},
      {"FN#VALN('12';'Q')", "error 147"},
      {"FN#VALN(12)", "error 128"},
      {"FN#ACUM(I;I;1;4)", "10"},
      {"I", "5"},
      {"FN#ACUM(I*2;I;1;3)", "12"},
      {"FN#ACUM(1;X$;1;4)", "error 147"},
      {"FN#ACUM(1;I;5;4)", "0"},
      // A limit of 32767 ends: the passes are counted in a wider integer.
      {"FN#ACUM(1;I;32760;32767)", "8"},
      {"I", "-32768"},
      {"K=0;FN#ACUM(K;K<3;K=K+1)", "3"},
      {"FN#ACUM(1;1;0)", "error 129"},
      {"FN#ACUM('x';I;1;2)", "0"},
      {"SQLCHILD()", "0"},
      {"_SQLSTK=7;SQLCHILD()", "error 159"},
      {"_SQLSTK=0", "0"},
      // The work array: defined by DIM, read by number or variable position.
      {"_#('CLS')", "0"},
      {"_#('DIM';3)", "0"},
      {"_#(2;1)", "0"},
      {"_#(4)", "error 168"},
      {"_#(-1)", "error 168"},
      {"_#('nosuch#')", "0"},
      {"_#('CLS';2)", "0"},
  });
}

TEST_F(FunctionsTest, EnvironmentSlots) {
  // A negative second argument reads back an earlier value of the slot. After 'x' and then 'y', -1
  // gives "x", and -5, further back than anything that was set, gives the empty text. ENVRON$
  // reads /NAME:value pairs from slot 0, where a quoted value may hold spaces.
  Run({
      {"_$(30;0;'x')", "\"x\""},
      {"_$(30;0;'y');_$(30)", "\"y\""},
      {"_$(30;-1)", "\"x\""},
      {"_$(30;-5)", "\"\""},
      {"_$(9;8;'ctx')", "\"ctx\""},
      {"_$(9;8)", "\"ctx\""},
      {"_$(9;-1)", "error 168"},
      {"_$(39)", "error 168"},
      {"_$(5;0;1)", "error 128"},
      {"_$(0;1;'/APNAME:Q /DPATH:\"a b\"');ENVRON$('DPATH';1)", "\"a b\""},
      {"ENVRON$('APNAME';1)", "\"Q\""},
      {"ENVRON$('NONE';1)", "\"\""},
      {"_$(0;3;'desc');ENVRON$('';3)", "\"desc\""},
      {"ENVRON$('x';5000)", "error 168"},
  });
}

// Joins procedure and arguments with ':', so "P:a" from EXEC$('a';'P') shows that the second EXEC$
// argument arrives as the procedure.
TextSlice EchoRunner(TextSlice procedure, TextSlice arguments) {
  return ConcatText(ConcatText(procedure, T(":")), arguments);
}

// A screen field's current value (1); its saved value (2) is empty here.
TextSlice FieldHook(TextSlice, uint16_t mode) {
  return mode == 1 ? T("current") : T("");
}

TEST_F(FunctionsTest, NamedOperandsAskTheVariableHook) {
  // Registers the hook in the field resolver slot. CallbacksClear at the end keeps the hook from
  // reaching later tests.
  CallbackSetAs<TextSlice(TextSlice, uint16_t)>(FieldHook, kFieldResolverSlot);
  EXPECT_EQ(Eval("FN$FLDS(AMOUNT)"), "\"current\"");
  EXPECT_EQ(Eval("FN$FLDS(AMOUNT;2)"), "error 147");
  CallbacksClear();
}

TEST_F(FunctionsTest, ProcedureCallsGoThroughSlotOne) {
  // With no runner registered, EXEC$ fails with FeatureRemoved, and its error text has three CR LF
  // lines that run from the function name to the whole expression; ClearErrors resets this before
  // the runner is set.
  EXPECT_EQ(evaluate(T("EXEC$('a';'P')")), err::FeatureRemoved);
  EXPECT_EQ(ErrorTextNow(), "EXEC$()\r\nEXEC$\r\nEXEC$('a';'P')");
  ClearErrors();
  CallbackSetAs<TextSlice(TextSlice, TextSlice)>(EchoRunner, kProcedureRunnerSlot);
  EXPECT_EQ(Eval("EXEC$('a';'P')"), "\"P:a\"");
  // A number given as the first argument is refused with error 128.
  EXPECT_EQ(Eval("EXEC$(1;'P')"), "error 128");
  CallbacksClear();
}

// Without a procedure runner, a name found in the data folders is a file of
// expressions: it runs, and EXEC$ yields the empty text or its error.
TEST_F(FunctionsTest, ExecRunsFilesOfExpressionsWithoutProcedures) {
  testsupport::TempFolder folder;
  testsupport::WriteFile(folder / "calc.exp", "N=41\r\nN=N+1\r\n");
  testsupport::WriteFile(folder / "bad.exp", "N=N+'x'\r\n");
  // EXEC$ looks up calc.exp and bad.exp in the folder set here. After bad.exp fails, N still holds
  // the 42 that calc.exp left, and a missing or empty name gives error 148.
  ASSERT_EQ(EnvSet(0, slot::kDataFolders, T(folder.path().c_str())), 0);
  Run({
      {"EXEC$('';'calc.exp')", "\"\""},
      {"N", "42"},
      {"EXEC$('';'bad.exp')", "error 128"},
      {"N", "42"},
      {"EXEC$('';'missing.exp')", "error 148"},
      {"EXEC$('';'')", "error 148"},
  });
}

}  // namespace
}  // namespace rt
