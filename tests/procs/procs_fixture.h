// Test fixture of the procedures: the definitions fixture (fresh memory, an
// empty data folder) with helpers that write a procedure file, run it and
// read variables back. The folder is also the current one, where runs write
// their trace log.
#pragma once

#include <unistd.h>

#include <string>

#include "expr/evaluate.h"
#include "foundation/callbacks.h"
#include "foundation/error_latch.h"
#include "foundation/tables.h"
#include "procs/procedures.h"
#include "tests/expr/console_result.h"
#include "tests/params/definitions_fixture.h"

namespace rt {

class ProcsTest : public DefinitionsTest {
 protected:
  void SetUp() override {
    DefinitionsTest::SetUp();
    ASSERT_NE(getcwd(cwd_, sizeof cwd_), nullptr);
    ASSERT_EQ(chdir(folder_.path().c_str()), 0);
  }
  void TearDown() override {
    EXPECT_EQ(TableInfo(kTableProcedures, 0), 0) << "procedures left registered";
    EXPECT_EQ(EnvCount(kGroupProcedureArguments), 0) << "values left on the argument stack";
    SetCancelQuery(nullptr);
    for (uint16_t slot = 0; slot < kStatementHandlers; slot++) SetStatementHandler(slot, nullptr);
    CallbacksClear();
    EXPECT_EQ(chdir(cwd_), 0);
    DefinitionsTest::TearDown();
  }

  // Lines joined with CR LF.
  static std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
  }

  // Writes P.PRC and runs it from its first statement.
  Code Run(const std::string& text, uint16_t flags = 0) {
    File("P.PRC", text);
    return runProcedure(T(""), T("P.PRC"), flags);
  }

  // An expression's value as the console writes it.
  static std::string Value(const std::string& expression) { return ConsoleResult(expression); }

  // EXEC$(arguments; procedure) as the console writes it.
  static std::string Exec(const std::string& arguments, const std::string& procedure) {
    return Value("EXEC$(\"" + arguments + "\";\"" + procedure + "\")");
  }

 private:
  char cwd_[4096] = {};
};

}  // namespace rt
