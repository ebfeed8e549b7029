// The compiler: statement kinds and targets of the compiled table, function
// starts, the compile errors with their texts, and the registry's handles.
#include <gtest/gtest.h>

#include <string>

#include "foundation/memory.h"
#include "foundation/separated_lists.h"
#include "procs/compiled_procedure.h"
#include "tests/procs/procs_fixture.h"

namespace rt {
namespace {

// Compiles text as C.PRC and renders the table so that a whole compile can be compared as one
// string.
class CompilerTest : public ProcsTest {
 protected:
  // "kind:target" of each statement, then "| name@start" of each function;
  // or "error NNN" and the error text after the last "\r\n\r\n" or whole.
  std::string Compiled(const std::string& text) {
    File("C.PRC", text);
    const Code h = compileProcedureFile(T("C.PRC"));
    // Valid handles run from 0 to kMaxProcedureHandle, so anything larger is an error code.
    if (h > kMaxProcedureHandle) {
      const std::string out = "error " + std::to_string(h);
      ClearErrors();
      return out;
    }
    const CompiledProcedure* p = registeredProcedure(h);
    std::string out;
    for (uint16_t i = 0; i < p->statement_count; i++) {
      out += (i ? " " : "") + std::to_string(p->statements[i].kind) + ":" +
             std::to_string(p->statements[i].target);
    }
    for (uint16_t f = 0; f < p->function_count; f++) {
      // function_names is a comma list read with 1-based items, hence f + 1.
      out += " | " + Str(ListItem(p->function_names, ',', f + 1u)) + "@" +
             std::to_string(p->function_starts[f]);
    }
    // Releasing the handle means the next compile starts with no procedure registered.
    EXPECT_EQ(releaseProcedure(h), 0);
    return out;
  }

  static std::string Repeat(const std::string& line, int n) {
    std::string text;
    for (int i = 0; i < n; i++) text += line + "\r\n";
    return text;
  }
};

TEST_F(CompilerTest, LinesBecomeStatementsWithResolvedTargets) {
  // Label lines and DEF_FN lines make no statement, and a target may equal the statement count,
  // meaning the end. In "IF ELSE ENDIF", the IF at 0 jumps to 3, the statement after ELSE, and the
  // ELSE jumps to 5, one past the last statement. A keyword counts only as the whole first word,
  // so "Endif_x=1" and "IF\tX==1" compile as kind 0.
  const struct {
    const char* what;
    std::string text;
    const char* compiled;
  } cases[] = {
      {"remarks and blanks only", Lines({"; note", "# note", "/ note", "", "  \t "}), ""},
      {"a label on the last line is the end", Lines({"GOTO E", "X=1", ":E"}), "1:2 0:0"},
      {"keywords in any case", Lines({"goto start", ":start", "Endif_x=1"}), "1:1 0:0"},
      {"text after a label is ignored", Lines({":Here and more", "GOTO Here"}), "1:0"},
      {"DEF_FN takes no number", Lines({"X=1", "DEF_FN F", "Y=2", "RETURN", "DEF_FN G", "END"}),
       "0:0 0:0 4:0 18:0 | F@1 | G@3"},
      {"IF ELSE ENDIF", Lines({"IF X", "A=1", "ELSE", "A=2", "ENDIF"}), "10:3 0:0 9:5 0:0 5:2"},
      {"any closer closes a DO", Lines({"DO", "X=1", "ENDIF"}), "15:3 0:0 5:0"},
      {"a duplicate label: the first wins", Lines({":L", "X=1", ":L", "Y=2", "GOTO L"}),
       "0:0 0:0 1:0"},
      {"an open IF ends the procedure", Lines({"X=1", "IF X==2", "Y=3"}), "0:0 10:3 0:0"},
      {"an open ELSE ends the procedure", Lines({"IF X", "ELSE", "Y=1"}), "10:2 9:3 0:0"},
      {"a tab does not end the first word", Lines({"IF\tX==1", "X=2"}), "0:0 0:0"},
      {"quotes hide spaces", Lines({"X$='a b'", "CALL 'F G',x"}), "0:0 3:0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Compiled(c.text), c.compiled) << c.what;
}

TEST_F(CompilerTest, ErrorsNameTheStatementAndRegisterNothing) {
  const struct {
    std::string text;
    Code code;
    const char* error_text;
    uint32_t file_line;
  } cases[] = {
      {Lines({":start", "; remark", "GOTO Start"}), 147,
       "\r\nLabel 'Start' in line 1 (+ remmarks) not found", 3},
      {Lines({"X=1", "", "LOOP"}), 147,
       "\r\nFinal of Conditional or loop without \r\nBegin (Loop, Endif...) in line 2 (+ remmarks)",
       3},
      {Lines({":A,B", ":C", "GOTO C"}), 147, "A,B", 1},
      {Lines({"DEF_FN X,Y", "DEF_FN Z", "END"}), 147, "X,Y", 1},
      {Repeat("IF X", 17), 145, "", 17},
      {Repeat("DEF_FN F", 129), 145, "", 129},
      // 3,000 statements of 30 characters would pass 65535 bytes.
      {Repeat("TOTAL#=TOTAL#+PRICE#*QUANTITY#", 3000), 145, "", 1681},
  };
  for (const auto& c : cases) {
    File("C.PRC", c.text);
    EXPECT_EQ(compileProcedureFile(T("C.PRC")), c.code) << c.text.substr(0, 40);
    EXPECT_EQ(ErrorTextNow(), c.error_text) << c.text.substr(0, 40);
    EXPECT_EQ(compileErrorLine(), c.file_line) << c.text.substr(0, 40);
    // The latched error carries the compiler's module in the high 16 bits and the code in the low
    // 16.
    EXPECT_EQ(LatchedError(), (uint32_t{mod::ExecCompiler} << 16) | c.code);
    // After a failed compile the procedures table still holds nothing.
    EXPECT_EQ(TableInfo(kTableProcedures, 0), 0);
    ClearErrors();
  }
}

TEST_F(CompilerTest, LabelsStopAt128) {
  std::string labels;
  for (int i = 0; i < 128; i++) labels += ":L" + std::to_string(i) + "\r\n";
  EXPECT_EQ(Compiled(labels + "GOTO L127"), "1:0");
  // A 129th label is refused with 145.
  EXPECT_EQ(Compiled(labels + ":L128\r\nX=1"), "error 145");
  // A label past the 1,024 characters of the list is not recorded.
  const std::string long_name(1022, 'N');
  // ":AB" and the 1022-character name together pass 1024 characters, so only AB is recorded and
  // GOTO AB still resolves.
  EXPECT_EQ(Compiled(Lines({":AB", (":" + long_name).c_str(), "GOTO AB"})), "1:0");
  EXPECT_EQ(Compiled(Lines({":AB", (":" + long_name).c_str(), ("GOTO " + long_name).c_str()})),
            "error 147");
}

TEST_F(CompilerTest, MissingAndEmptyFilesAreNotFound) {
  EXPECT_EQ(compileProcedureFile(T("NOPE.PRC")), err::FileNotFound);
  EXPECT_EQ(ErrorTextNow(), "NOPE.PRC");
  File("EMPTY.PRC", "");
  // An empty file fails just like a missing one, with the file name as the error text.
  EXPECT_EQ(compileProcedureFile(T("EMPTY.PRC")), err::FileNotFound);
  EXPECT_EQ(ErrorTextNow(), "EMPTY.PRC");
  ClearErrors();
}

// A block table with room for more procedures than there are handles.
class HandlesTest : public CompilerTest {
 protected:
  void SetUp() override {
    // A capacity of 200 blocks lets the handle limit be reached before memory runs out.
    MemoryConfigure(kKeepSetting, 200);
    CompilerTest::SetUp();
  }
  void TearDown() override {
    CompilerTest::TearDown();
    // Puts back the default capacity for the tests that follow.
    MemoryConfigure(kKeepSetting, kDefaultBlockCapacity);
  }
};

// Handles stay below the codes: the 123rd procedure is refused, and a
// release out of order leaves the other handles as they were.
TEST_F(HandlesTest, HandlesAreStableAndNeverReadAsCodes) {
  // Handles come out in order, 0 to kMaxProcedureHandle, while none is released.
  for (int i = 0; i <= kMaxProcedureHandle; i++) {
    File("F.PRC", "DEF_FN F" + std::to_string(i) + "\r\nEND\r\n");
    ASSERT_EQ(compileProcedureFile(T("F.PRC")), i);
  }
  EXPECT_EQ(compileProcedureFile(T("F.PRC")), err::OutOfMemory);
  ClearErrors();
  EXPECT_EQ(releaseProcedure(5), 0);
  // Releasing a handle a second time is reported as an internal error.
  EXPECT_EQ(releaseProcedure(5), err::InternalError);
  // A number above the handle range comes back unchanged.
  EXPECT_EQ(releaseProcedure(150), 150);
  EXPECT_EQ(findEntry(T("F6")).handle, 6);
  EXPECT_EQ(findEntry(T("F5")).handle, NotFound);
  // The empty name gives kMaxProcedureHandle, the last procedure compiled here.
  EXPECT_EQ(findEntry(T("")).handle, kMaxProcedureHandle);
  // Counting h down from kMaxProcedureHandle + 1 to 1 lets h - 1 reach 0 without wrapping an
  // unsigned value. Handle 5 was already released above, so it is skipped.
  for (uint16_t h = kMaxProcedureHandle + 1; h > 0; h--) {
    if (h - 1 != 5) {
      ASSERT_EQ(releaseProcedure(static_cast<uint16_t>(h - 1)), 0);
    }
  }
}

TEST_F(CompilerTest, KeywordTableIsNulSeparated) {
  const TextSlice table = keywordTable();
  EXPECT_EQ(Str(ListItem(table, '\0', 1)), "GOTO");
  EXPECT_EQ(Str(ListItem(table, '\0', 23)), "DEVICE");
  EXPECT_EQ(ListCount(table, '\0'), 53);
  // keywordKind ignores case but needs the underscore, so "LOOPWHILE" gives 0.
  EXPECT_EQ(keywordKind(T("loop_while")), stmt::LoopWhile);
  EXPECT_EQ(keywordKind(T("LOOPWHILE")), 0);
}

}  // namespace
}  // namespace rt
