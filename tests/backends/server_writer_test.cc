// The record writer on the server: a run whose relational update fails part
// way is taken back whole, and leaves the buffers so that a second try,
// once the cause is gone, goes through.
#include "data/relations/record_writer.h"
#include "expr/evaluate.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "tests/backends/server_fixture.h"
#include "tests/relations/relations_fixture.h"
#include "tests/relations/writer_fixture.h"

namespace rt {
namespace {

// Lines take their quantities from the stock, then read the file F$ names
// by its relation: when F$ names no file, the update fails after the stock
// was written.
constexpr char kFailingDefinitions[] =
    "0200 FILEREL(1;1;0;'QTY{1}=QTY{1}-_SGN*QTY{2}')\r\n"
    "0200 FILEREL(F$)\r\n";

class ServerWriterTest : public RelationsTest {
 protected:
  void SetUp() override {
    RelationsTest::SetUp();
    if (!ServerMissing().empty()) GTEST_SKIP() << ServerMissing();
    Write("CVRELUP.DAT", kFailingDefinitions);
    StartApplication(kWriterDictionary);
    ASSERT_EQ(EnvSet(0, slot::kAppName, T("CV0001")), 0);
    ASSERT_EQ(EnvSet(0, slot::kDataFolders, T("T:\\")), 0);
    SysIntSet(sysvar::UpStat, kUpStatRelations);
    UseServer();
    if (HasFatalFailure()) return;
    for (uint16_t file : {kStock, kLines}) ASSERT_EQ(openFile(file, 0), 0);
    for (const char* record : {"A001    10", "A002    20"}) {
      Put(kStock, record);
      ASSERT_EQ(insertRecord(kStock), 0);
    }
    Put(kLines, "O001 1A001   3");
    ASSERT_EQ(insertRecord(kLines), 0);
    Run("F$='STOCK'");
  }

  void TearDown() override {
    UnloadRelationDefinitions(0);
    LeaveServer();
    RelationsTest::TearDown();
  }

  static void Put(uint16_t file, const std::string& record) {
    ASSERT_EQ(setBuffer(file, buffer::kWorking, T(record.c_str())), 0);
  }
  static void Run(const char* statement) {
    AreaMark mark;
    ASSERT_EQ(execute(T(statement)), 0);
  }
  // The file's records in key 1 order, joined by "|"; its place stays.
  static std::string Records(uint16_t file) {
    FilePlace place;
    EXPECT_EQ(SavePlace(file, &place), 0);
    std::string all;
    for (Code s = moveTo(file, moveflag::kTop); s == 0; s = moveTo(file, moveflag::kNext)) {
      all += (all.empty() ? "" : "|") + Str(recordBuffer(file, buffer::kWorking));
    }
    RestorePlace(file, place);
    return all;
  }
};

TEST_F(ServerWriterTest, AFailurePartWayTakesBackTheRunAndASecondTryGoesThrough) {
  struct Case {
    const char* what;
    uint16_t bits;
    void (*prepare)();  // the buffers of lines, as the operator leaves them
    void (*fail)();     // what makes the run fail, and what mends it
    void (*mend)();
    Code failure;
    const char* lines;  // after the second try
    const char* stock;
  };
  const Case cases[] = {
      {"insert, its update failing after the stock was written", writebit::kInsert,
       [] { Put(kLines, "O001 2A002   4"); }, [] { Run("F$='NOFILE'"); }, [] { Run("F$='STOCK'"); },
       err::FileOutBound, "O001 1A001   3|O001 2A002   4", "A001    10|A002    16"},
      {"update, failing after the old quantity went back", writebit::kUpdate,
       [] {
         ASSERT_EQ(readByKey(kLines, 1, T("O001 1"), 0), filestatus::kFound);
         ASSERT_EQ(setField(kLines, 4, T("9")), 0);
       },
       [] { Run("F$='NOFILE'"); }, [] { Run("F$='STOCK'"); }, err::FileOutBound,
       "O001 1A001   9|O001 2A002   4", "A001     4|A002    16"},
      {"delete, into a stock that is not open", writebit::kDelete,
       [] { ASSERT_EQ(readByKey(kLines, 1, T("O001 2"), 0), filestatus::kFound); },
       [] { ASSERT_EQ(closeFile(kStock), 0); }, [] { ASSERT_EQ(openFile(kStock, 0), 0); },
       err::FileNotInit, "O001 1A001   9", "A001     4|A002    20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    const std::string lines = Records(kLines), stock = Records(kStock);
    const std::string pair = Str(recordBuffer(kLines, buffer::kPair));
    c.fail();
    {
      AreaMark mark;
      EXPECT_EQ(RecordWriter(c.bits, kLines, T(""), T("")), c.failure) << ErrorTextNow();
      ClearErrors();
    }
    c.mend();
    EXPECT_EQ(Records(kLines), lines);
    EXPECT_EQ(Records(kStock), stock);
    // The buffers are the operator's again: the row still holds buffer 2.
    EXPECT_EQ(Str(recordBuffer(kLines, buffer::kPair)), pair);
    AreaMark mark;
    EXPECT_EQ(RecordWriter(c.bits, kLines, T(""), T("")), 0) << ErrorTextNow();
    EXPECT_EQ(Records(kLines), c.lines);
    EXPECT_EQ(Records(kStock), c.stock);
  }
}

}  // namespace
}  // namespace rt
