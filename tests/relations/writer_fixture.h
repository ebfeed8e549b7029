// Fixture of the record writer's and the selections' tests: a stock file,
// order lines whose definitions take their quantities from the stock, and
// accounts that roll a balance up to their parent in the same file, in the
// test's folder, with the runtime started as the shell starts it for
// relational updates (_UPSTAT bit 1 set). Files on disk are read back
// through corvane-data.
#pragma once

#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "data/relations/record_writer.h"
#include "data/relations/relation_definitions.h"
#include "data/relations/relation_run.h"
#include "expr/system_variables.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "tests/expr/console_result.h"
#include "tests/relations/relations_fixture.h"
#include "tests/support/run_program.h"

namespace rt {

// File 1 "stock": CODE 4, QTY 6. File 2 "lines": ORDER 4, LINE 2, ART 4,
// QTY 4, keyed by ORDER + LINE. File 3 "accounts": CODE 4, PARENT 4, BAL 6.
// File 4 "days": DAY (a date) 8, NOTE 4.
inline constexpr char kWriterDictionary[] =
    "01**01STOCK\r\n01       004 A CODE\r\n01       006 N QTY\r\n"
    "02**02LINES\r\n02       004 A ORDER\r\n02       002 A LINE\r\n02       004 A ART\r\n"
    "02       004 N QTY\r\n"
    "03**03ACCOUNTS\r\n03       004 A CODE\r\n03       004 A PARENT\r\n03       006 N BAL\r\n"
    "04**04DAYS\r\n04       008 D DAY\r\n04       004 A NOTE\r\n"
    "31<0001004\r\n32<0001006\r\n33<0001004\r\n"
    "62:1R1K1=ART{2}\r\n63:3R1K1=PARENT{3}\r\n";
// Lines: definition 0 moves the quantity and logs the sign and quantity in
// L$, definition 2 logs "two". Accounts: definition 0 adds the balance to
// the parent's.
inline constexpr char kWriterDefinitions[] =
    "# lines\r\n"
    "0200 FILEREL(1;1;0;'QTY{1}=QTY{1}-_SGN*QTY{2}')\r\n"
    "0200 L$=L$+FN$TRIM(_SGN)+'/'+FN$TRIM(QTY{2})+' '\r\n"
    "0202 L$=L$+'two '\r\n"
    "0300 V#=BAL{3};FILEREL(3;1;0;'BAL{3}=BAL{3}+_SGN*V#')\r\n";
inline constexpr uint16_t kStock = 1, kLines = 2, kAccounts = 3, kDays = 4;

class WriterTest : public RelationsTest {
 protected:
  void SetUp() override {
    RelationsTest::SetUp();
    Write("CVRELUP.DAT", kWriterDefinitions);
    StartApplication(kWriterDictionary);
    ASSERT_EQ(EnvSet(0, slot::kAppName, T("CV0001")), 0);
    ASSERT_EQ(EnvSet(0, slot::kDataFolders, T("T:\\")), 0);
    SysIntSet(sysvar::UpStat, kUpStatRelations);
    Eval("L$=''");
    for (uint16_t file : {kStock, kLines, kAccounts, kDays}) ASSERT_EQ(openFile(file, 0), 0);
    ASSERT_EQ(Insert(kStock, "A001    10"), 0);
    ASSERT_EQ(Insert(kStock, "A002    20"), 0);
  }

  void TearDown() override {
    UnloadRelationDefinitions(0);
    RelationsTest::TearDown();
  }

  static Code Insert(uint16_t file, const std::string& record) {
    if (Code code = setBuffer(file, buffer::kWorking, T(record.c_str()))) return code;
    return insertRecord(file);
  }
  // Buffer 1 of the file through the record writer.
  static Code Writer(uint16_t bits, uint16_t file, const char* selector = "",
                     const char* check = "") {
    AreaMark mark;
    const Code code = RecordWriter(bits, file, T(selector), T(check));
    ClearErrors();
    return code;
  }
  static void Put(uint16_t file, const std::string& record) {
    ASSERT_EQ(setBuffer(file, buffer::kWorking, T(record.c_str())), 0);
  }
  // Reads the record of key 1 into the buffers.
  static void Find(uint16_t file, const char* key) {
    ASSERT_EQ(readByKey(file, 1, T(key), 0), filestatus::kFound) << key;
  }
  static std::string Working(uint16_t file) { return Str(recordBuffer(file, buffer::kWorking)); }
  static std::string Eval(const std::string& expression) { return ConsoleResult(expression); }
  static std::string Log() { return Eval("L$"); }

  // corvane-data in the test's folder, after the files were closed.
  testsupport::RunResult Tool(const std::vector<std::string>& args) const {
    return testsupport::RunProgram(CORVANE_DATA_BIN, root_, args);
  }
  // The file's records as `corvane-data list` shows them, once its index
  // passed `corvane-data check`. Closes every file first.
  std::string OnDisk(const char* file) const {
    closeAllFiles();
    const testsupport::RunResult check = Tool({"check", file});
    EXPECT_EQ(check.out, "ok\n") << file << ": " << check.err;
    return Tool({"list", file}).out;
  }
};

}  // namespace rt
