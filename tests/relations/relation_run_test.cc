// Relation runs through FILEREL, from an orders file to a clients file
// related by client code (key 1) and by group (key 2), in the test's folder.
#include "data/relations/relation_run.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "expr/evaluate.h"
#include "expr/numbers.h"
#include "expr/system_variables.h"
#include "foundation/callbacks.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "tests/expr/console_result.h"
#include "tests/relations/relations_fixture.h"

namespace rt {
namespace {

// File 1 "orders": ORDER 4, CLIENT 4, GROUP 2, QTY 3, keyed by ORDER (the
// default key). File 2 "clients": CODE 4, GROUP 2, NAME 6, TOTAL 4; key 1
// CODE, key 2 GROUP.
constexpr char kDictionary[] =
    "01**01ORDERS\r\n01       004 A ORDER\r\n01       004 A CLIENT\r\n"
    "01       002 A GROUP\r\n01       003 N QTY\r\n"
    "02**02CLIENTS\r\n02       004 A CODE\r\n02       002 A GROUP\r\n"
    "02       006 A NAME\r\n02       004 N TOTAL\r\n"
    "32<0001004\r\n32<0005002\r\n";
// The relations of orders towards clients: 1 by code, 2 by group, 4 by the
// code's first two characters (quoted for its spaces); 3 has no expression,
// 5 names a key clients lacks, 6 fails, 7 gives an empty key.
constexpr char kRelations[] =
    "61:2R1K1=CLIENT{1}\r\n61:2R2K2=GROUP{1}\r\n61:2R3K1=\r\n"
    "61:2R4K1='FN$MIDS(CLIENT{1}; 1; 2)'\r\n61:2R5K9=CLIENT{1}\r\n61:2R6K1=CLIENT{1}-1\r\n"
    "61:2R7K1=QTY{1}-QTY{1}\r\n";
constexpr uint16_t kOrders = 1, kClients = 2;
// A run that moves on is expected to clear this bit of _SCRSTAT, as each case checks.
constexpr uint16_t kMoveOn = 64;  // _SCRSTAT

// O002's client C009 sorts after every client and O003's C000 before them. O004 is group G2, and
// O005 has a blank client code.
const std::vector<std::string> kOrderRecords = {"O001C001G1  5", "O002C009G2  3", "O003C000G3  1",
                                                "O004C003G2  2", "O005    G1  1"};
const std::vector<std::string> kClientRecords = {"C001G1alpha   10", "C002G1beta    20",
                                                 "C003G2gamma   30"};

class RelationRunTest : public RelationsTest {
 protected:
  void SetUp() override {
    RelationsTest::SetUp();
    // The relations file is written before StartApplication so that loading finds it beside the
    // dictionary.
    Write("CVREL.DAT", kRelations);
    StartApplication(kDictionary);
    // Orders is opened as the current file, which FILEREL runs from when given no file.
    ASSERT_EQ(openFile(kOrders, fileopen::kMakeCurrent), 0);
    for (const std::string& order : kOrderRecords) ASSERT_EQ(Insert(kOrders, order), 0);
    ResetClients();
  }

  void TearDown() override {
    // Clears the relation-run callback so that an own run installed by a test does not reach later
    // tests.
    CallbackSet(nullptr, kRelationRunSlot);
    RelationsTest::TearDown();
  }

  // Returns setBuffer's nonzero code, or else the insert's.
  static Code Insert(uint16_t file, const std::string& record) {
    if (Code code = setBuffer(file, buffer::kWorking, T(record.c_str()))) return code;
    return insertRecord(file);
  }

  // Clients as at the start, in fresh files, with cleared buffers.
  void ResetClients() {
    // Deleting and recreating the clients files gives each case the same three clients.
    // clearBuffers leaves no record of a previous case in the buffers.
    ASSERT_EQ(closeFile(kClients), 0);
    std::filesystem::remove(At("clients.FD"));
    std::filesystem::remove(At("clients.DIR"));
    ASSERT_EQ(openFile(kClients, 0), 0);
    for (const std::string& client : kClientRecords) ASSERT_EQ(Insert(kClients, client), 0);
    clearBuffers(kClients, 1);
  }

  // The live clients in key 1 order, read again from the engine.
  static std::vector<std::string> Clients() {
    // Reads from the top in key 1 order until the move no longer reports kFound.
    std::vector<std::string> records;
    EXPECT_EQ(setCurrentKey(kClients, 1), 0);
    for (Code status = moveTo(kClients, moveflag::kTop); status == filestatus::kFound;
         status = moveTo(kClients, moveflag::kNext)) {
      records.push_back(Str(recordBuffer(kClients, buffer::kWorking)));
    }
    return records;
  }

  static std::string Eval(const std::string& expression) { return ConsoleResult(expression); }
};

// The clients after a run: the start with some records replaced, added or
// removed (an empty replacement).
std::vector<std::string> With(std::vector<std::pair<std::string, std::string>> changes) {
  // The records stay sorted by their first four characters. A change goes to the first record not
  // below its code: it replaces a match, removes it when empty, or is inserted before it. For
  // example, "    " lands before C001.
  std::vector<std::string> records = kClientRecords;
  for (const auto& [code, record] : changes) {
    auto at = records.begin();
    while (at != records.end() && at->compare(0, 4, code) < 0) ++at;
    const bool there = at != records.end() && at->compare(0, 4, code) == 0;
    if (there && record.empty()) {
      records.erase(at);
    } else if (there) {
      *at = record;
    } else {
      records.insert(at, record);
    }
  }
  return records;
}

TEST_F(RelationRunTest, RunsFindUpdateInsertDeleteAndMoveOn) {
  struct Case {
    const char* what;
    const char* order;  // the current record of orders
    int16_t upstat;     // bits added to _UPSTAT's 1
    int16_t scrstat;
    int16_t lastkey;
    const char* call;
    const char* result;
    int16_t relres;
    const char* after;  // evaluated after the run: b's buffer or position
    const char* after_value;
    std::vector<std::string> clients;
  };
  // The first case adds QTY 5 to C001's TOTAL of 10, giving 15, with NAME padded to "paid  ". Flag
  // 4 inserts a missing record, 4 + 8 deletes, 8 alone reads without running X, and 2 reads or
  // moves on. Result 2 means no record, and 1 means a blank or inexact key.
  const std::vector<Case> cases = {
      {"found: X updates the related record", "O001", 0, 0, 4,
       "FILEREL(2;1;0;'TOTAL{2}=TOTAL{2}+QTY{1};NAME{2}=\"paid\"')", "0", 0, "KEY$(2)", "\"C001\"",
       With({{"C001", "C001G1paid    15"}})},
      {"found without X: only read", "O001", 0, 0, 4, "FILEREL(2)", "0", 0, "FN$FLDS(NAME{2})",
       "\"alpha \"", kClientRecords},
      {"missing past the end, flag 4: inserted, _RELRES 4", "O002", 0, 0, 4,
       "FILEREL(2;1;4;'NAME{2}=\"new\"')", "0", 4, "KEY$(2)", "\"C009\"",
       With({{"C009", "C009  new       "}})},
      {"missing before a key, flag 4: inserted, _RELRES stays 0", "O003", 0, 0, 4,
       "FILEREL(2;1;4;'NAME{2}=\"early\"')", "0", 0, "KEY$(2)", "\"C000\"",
       With({{"C000", "C000  early     "}})},
      {"missing without flag 4: nothing written", "O002", 0, 0, 4,
       "FILEREL(2;1;0;'NAME{2}=\"new\"')", "2", 0, "KEY$(2)", "\"    \"", kClientRecords},
      {"flags 4+8: deleted, _RELRES 12", "O001", 0, 0, 4, "FILEREL(2;1;12)", "0", 12, "0", "0",
       With({{"C001", ""}})},
      {"flags 4+8 on a missing record: nothing", "O002", 0, 0, 4, "FILEREL(2;1;12)", "2", 0, "0",
       "0", kClientRecords},
      {"flag 8: read, X not run", "O001", 0, 0, 4, "FILEREL(2;1;8;'NAME{2}=\"x\"')", "0", 0,
       "FN$FLDS(NAME{2})", "\"alpha \"", kClientRecords},
      {"X fails: nothing written, buffer 1 as read", "O001", 0, 0, 4,
       "FILEREL(2;1;0;'NAME{2}=\"bad\";NAME{2}-1')", "error 128", 0, "FN$FLDS(NAME{2})",
       "\"alpha \"", kClientRecords},
      {"X fails on an insert: nothing inserted", "O002", 0, 0, 4,
       "FILEREL(2;1;4;'NAME{2}=\"bad\";NAME{2}-1')", "error 128", 4, "0", "0", kClientRecords},
      {"prefix mode: every client of the group", "O001", 32, 0, 4,
       "FILEREL(2;2;0;'NAME{2}=\"g1\"')", "0", 0, "FN$FLDS(NAME{2})", "\"      \"",
       With({{"C001", "C001G1g1      10"}, {"C002", "C002G1g1      20"}})},
      {"prefix mode through a quoted relation", "O001", 32, 0, 4,
       "FILEREL(2;4;0;'TOTAL{2}=TOTAL{2}+1')", "0", 0, "0", "0",
       With({{"C001", "C001G1alpha   11"},
             {"C002", "C002G1beta    21"},
             {"C003", "C003G2gamma   31"}})},
      {"prefix mode, flag 4: a missing prefix is made", "O003", 32, 0, 4,
       "FILEREL(2;2;4;'NAME{2}=\"g3\"')", "0", 4, "0", "0", With({{"    ", "    G3g3        "}})},
      {"prefix mode without X: nothing", "O001", 32, 0, 4, "FILEREL(2;2)", "0", 0, "0", "0",
       kClientRecords},
      {"prefix mode, flags 4+8: still a delete", "O001", 32, 0, 4, "FILEREL(2;1;12)", "0", 12, "0",
       "0", With({{"C001", ""}})},
      {"move on with flag 8 to where X holds", "O001", 0, kMoveOn, 4,
       "FILEREL(2;1;10;'NAME{2}==\"gamma \"')", "0", 2, "KEY$(2)", "\"C003\"", kClientRecords},
      {"move on backward after key 23", "O004", 0, kMoveOn, 23, "FILEREL(2;1;2)", "0", 2, "KEY$(2)",
       "\"C002\"", kClientRecords},
      {"move on past the last record", "O004", 0, kMoveOn, 4, "FILEREL(2;1;10;'0')", "2", 2,
       "KEY$(2)", "\"    \"", kClientRecords},
      {"blank key: flag 2 dropped, nothing read", "O005", 0, 0, 4, "FILEREL(2;1;2)", "1", 0,
       "KEY$(2)", "\"    \"", kClientRecords},
      {"key not there: flag 2 reads the next", "O003", 0, 0, 4, "FILEREL(2;1;2)", "1", 0, "KEY$(2)",
       "\"C001\"", kClientRecords},
      {"relation without expression", "O001", 0, 0, 4, "FILEREL(2;3;4;'NAME{2}=\"x\"')",
       "error 163", 0, "0", "0", kClientRecords},
      {"relation by a key clients lacks", "O001", 0, 0, 4, "FILEREL(2;5)", "error 168", 0, "0", "0",
       kClientRecords},
      {"relation expression fails", "O001", 0, 0, 4, "FILEREL(2;6;4)", "error 128", 0, "0", "0",
       kClientRecords},
      {"relation expression gives an empty key", "O001", 32, 0, 4, "FILEREL(2;7;4;'NAME{2}=\"x\"')",
       "error 163", 0, "0", "0", kClientRecords},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetClients();
    // The order is read by key, and its buffer and record number are kept, so the run can be shown
    // to leave orders untouched.
    ASSERT_EQ(readByKey(kOrders, 1, T(c.order), 0), filestatus::kFound);
    const std::string order = Str(recordBuffer(kOrders, buffer::kWorking));
    const uint32_t order_record = currentRecordNumber(kOrders);
    // Bit 1 turns relational updates on, and a case adds 32 for prefix mode.
    SysIntSet(sysvar::UpStat, static_cast<int16_t>(1 | c.upstat));
    SysIntSet(sysvar::ScrStat, c.scrstat);
    SysIntSet(sysvar::LastKey, c.lastkey);
    // Presetting 99 shows that every run sets _RELRES, including the cases that expect 0.
    SysIntSet(sysvar::RelRes, 99);
    EXPECT_EQ(Eval(c.call), c.result);
    EXPECT_EQ(SysIntGet(sysvar::RelRes), c.relres);
    EXPECT_EQ(SysIntGet(sysvar::ScrStat), 0);  // a run that moves on clears bit 64
    EXPECT_EQ(Eval(c.after), c.after_value);
    EXPECT_EQ(Str(recordBuffer(kOrders, buffer::kWorking)), order);
    EXPECT_EQ(currentRecordNumber(kOrders), order_record);
    EXPECT_EQ(Clients(), c.clients);
  }
}

TEST_F(RelationRunTest, FileRelArguments) {
  struct Row {
    const char* expression;
    const char* result;
  };
  const Row rows[] = {
      {"FILEREL('clients';1;0;'NAME{2}=\"byname\"')", "0"},
      {"FN$FLDS(NAME{2})", "\"byname\""},
      {"FILEREL('CLIENTS')", "0"},
      {"FILEREL('2';1;0;'NAME{2}=\"digits\"')", "0"},
      {"FN$FLDS(NAME{2})", "\"digits\""},
      {"FILEREL(2;;;'NAME{2}=\"dflt\"')", "0"},
      {"FN$FLDS(NAME{2})", "\"dflt  \""},
      // Absent or empty: the current file, which has no relation to itself.
      {"FILEREL()", "error 163"},
      {"FILEREL('')", "error 163"},
      {"FILEREL('nosuch')", "error 161"},
      {"FILEREL(0)", "error 168"},
      {"FILEREL(31)", "error 168"},
      {"FILEREL(-1)", "error 168"},
      {"FILEREL(70000)", "error 168"},
      {"FILEREL(2;'1')", "error 128"},
      {"FILEREL(2;1;'4')", "error 128"},
      {"FILEREL(2;1;0;5)", "error 128"},
      {"FILEREL(2;1;70000)", "error 168"},
      {"FILEREL(2;99)", "error 163"},
      {"FILEREL(2;1;0;'';5)", "error 147"},
      // From clients, which has no relations.
      {"_CURFIL=2;FILEREL(1)", "error 163"},
      {"_CURFIL=0;FILEREL(2)", "error 168"},
  };
  for (const Row& row : rows) {
    // Every row starts from orders as the current file, on O001, because rows that assign _CURFIL
    // would otherwise change later rows.
    SysIntSet(sysvar::CurFil, kOrders);
    ASSERT_EQ(readByKey(kOrders, 1, T("O001"), 0), filestatus::kFound);
    EXPECT_EQ(Eval(row.expression), row.result) << row.expression;
  }
  SysIntSet(sysvar::CurFil, kOrders);
  // With clients closed, the relation to it gives error 169.
  ASSERT_EQ(closeFile(kClients), 0);
  EXPECT_EQ(Eval("FILEREL(2)"), "error 169");
}

TEST_F(RelationRunTest, MissingRelationsNameTheRelation) {
  ASSERT_EQ(readByKey(kOrders, 1, T("O001"), 0), filestatus::kFound);
  // Reads the error text that a failed run leaves in the messages group.
  const auto error_text = [] { return Str(EnvGet(slot::kMessagesGroup, slot::kErrorText)); };
  AreaMark mark;
  // The text names file b, the relation number and, when the relation is found, its key. Relation
  // 3 exists without an expression, giving "K1". Relation 8 is absent, and clients has no relation
  // back to orders.
  EXPECT_EQ(RelationRun(kOrders, kClients, 3, 0, T("")), err::BadInputData);
  EXPECT_EQ(error_text(), "Relation:2R3K1");
  EXPECT_EQ(RelationRun(kOrders, kClients, 8, 0, T("")), err::BadInputData);
  EXPECT_EQ(error_text(), "Relation:2R8K");
  EXPECT_EQ(RelationRun(kClients, kOrders, 1, 0, T("")), err::BadInputData);
  EXPECT_EQ(error_text(), "Relation:1R1K");
  // The failed runs leave the string area at the mark.
  EXPECT_EQ(mark.mark(), Mark());
}

// An application's own run: notes its arguments, gives status 5.
std::string own_call;
// Joins its arguments with spaces into own_call. FILEREL then returns the 5 as its result.
Code OwnRun(uint16_t file_a, uint16_t file_b, uint16_t key, uint16_t flags, TextSlice x) {
  own_call = std::to_string(file_a) + " " + std::to_string(file_b) + " " + std::to_string(key) +
             " " + std::to_string(flags) + " " + std::string(x.ptr, x.len);
  return 5;
}

TEST_F(RelationRunTest, AnOwnRunReplacesTheRunWithUpStatBit4) {
  ASSERT_EQ(readByKey(kOrders, 1, T("O001"), 0), filestatus::kFound);
  const char* call = "FILEREL(2;1;0;'NAME{2}=\"own\"')";
  // Bit 4 without a function, and a function without bit 4: the relation run.
  SysIntSet(sysvar::UpStat, 1 | kUpStatOwnRelationRun);
  EXPECT_EQ(Eval(call), "0");
  EXPECT_EQ(Eval("FN$FLDS(NAME{2})"), "\"own   \"");
  ASSERT_NE(CallbackSetAs(&OwnRun, kRelationRunSlot), 255);
  SysIntSet(sysvar::UpStat, 1);
  EXPECT_EQ(Eval("FILEREL(2;1;0;'NAME{2}=\"run\"')"), "0");
  EXPECT_EQ(Eval("FN$FLDS(NAME{2})"), "\"run   \"");
  SysIntSet(sysvar::UpStat, 1 | kUpStatOwnRelationRun);
  // With both, the own run gets the current file 1, file b 2, the key, the flags and the X text.
  // An omitted key, flags and X arrive as 1, 0 and empty.
  EXPECT_EQ(Eval("FILEREL(2;3;4;'abc')"), "5");
  EXPECT_EQ(own_call, "1 2 3 4 abc");
  EXPECT_EQ(Eval("FILEREL('clients')"), "5");
  EXPECT_EQ(own_call, "1 2 1 0 ");
  // The own runs write nothing, so only "run" from the normal run remains on C001.
  EXPECT_EQ(Clients(), With({{"C001", "C001G1run     10"}}));
}

}  // namespace
}  // namespace rt
