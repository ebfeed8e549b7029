// A document's save and delete on each back end: a failure part way leaves
// the stored document and the stock as they were and keeps the grid, and a
// second try goes through. The server takes the whole unit back; native
// files put the stored records back by hand.
#include <string>

#include "expr/evaluate.h"
#include "foundation/error_latch.h"
#include "maint/document_store.h"
#include "tests/backends/server_fixture.h"
#include "tests/maint/document_fixture.h"

namespace rt {
namespace {

// Each line's statement reads A(_LNUM * M): with the array's bounds 0..2
// and M 1, line 3 fails after the header and lines 1 and 2 are written.
constexpr char kBlock[] =
    "01 OPEN$=STOCK;2,DOCS:FD$=_ART$,_QTY#:MAXLIN%=10:WRITECAB0$=1:WRITELINS$=X=A(_LNUM*M)\r\n";

class DocumentSaveTest : public DocumentTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    if (HasFatalFailure() || !OnServer()) return;
    if (!ServerMissing().empty()) GTEST_SKIP() << ServerMissing();
    UseServer();
    if (!HasFatalFailure()) OpenDocumentFiles();
  }
  void TearDown() override {
    LeaveServer();
    DocumentTest::TearDown();
  }
  static bool OnServer() { return GetParam() == "postgres"; }
  static void Run(const char* statement) {
    AreaMark mark;
    ASSERT_EQ(execute(T(statement)), 0) << statement;
  }
  // The server's rows of DOCS as record number and stamp: a row written
  // again, even with the same bytes, gets a new stamp. Empty on native files.
  static std::string Rows() {
    if (!OnServer()) return "";
    pg::Result result;
    EXPECT_EQ(pg::run("SELECT string_agg(recno || ':' || s1, ',' ORDER BY recno) FROM docs",
                      "reading the rows", &result),
              0);
    return result.rows() == 1 ? PQgetvalue(result.res, 0, 0) : "";
  }
  static void Reopen() {
    ASSERT_EQ(openFile(kStockFile, 0), 0);
    ASSERT_EQ(openFile(kDocs, fileopen::kMakeCurrent), 0);
  }
};

TEST_P(DocumentSaveTest, AFailurePartWayLeavesTheDocumentAndASecondTryGoesThrough) {
  Run("X=A(2)");
  Run("M=0");
  OpenLines(kBlock);
  const int16_t grid = Lines({"A001:2", "A002:3"});
  ASSERT_EQ(SaveDocument(grid), 0) << ErrorTextNow();
  const std::string before = Records();
  ASSERT_EQ(before, "   7|   7 1A001   2|   7 2A002   3");
  ASSERT_EQ(Stock(), "8,17,30");
  const std::string rows = Rows();
  for (const char* cells : {"1:A001:1", "2:A002:1", "3:A003:5", "4:A003:1"}) {
    const std::string c = cells;
    ASSERT_EQ(GridSetCell(grid, c[0] - '0', 1, Bytes(c.substr(2, 4))), 0);
    ASSERT_EQ(GridSetCell(grid, c[0] - '0', 2, Bytes(c.substr(7))), 0);
  }

  struct Case {
    const char* what;
    void (*fail)();
    void (*mend)();
    Code code;
  };
  const Case cases[] = {
      {"line 3's statement fails", [] { Run("M=1"); }, [] { Run("M=0"); }, err::DataOutBound},
      {"the stock is not open", [] { ASSERT_EQ(closeFile(kStockFile), 0); }, &Reopen,
       err::FileNotInit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.fail();
    EXPECT_EQ(SaveDocument(grid), c.code);
    ClearErrors();
    c.mend();
    EXPECT_EQ(Records(), before);
    EXPECT_EQ(Stock(), "8,17,30");
    EXPECT_EQ(Rows(), rows);  // the server wrote nothing back by hand
    EXPECT_EQ(GridAt(grid)->count, 4);
  }
  ASSERT_EQ(SaveDocument(grid), 0) << ErrorTextNow();
  const std::string saved = "   7|   7 1A001   1|   7 2A002   1|   7 3A003   5|   7 4A003   1";
  EXPECT_EQ(Records(), saved);
  EXPECT_EQ(Stock(), "9,19,24");

  // A delete failing part way keeps the whole document: native files put
  // back what it deleted, the server takes the unit back.
  const std::string saved_rows = Rows();
  ASSERT_EQ(closeFile(kStockFile), 0);
  EXPECT_EQ(DeleteDocument(), err::FileNotInit);
  ClearErrors();
  Reopen();
  EXPECT_EQ(Records(), saved);
  EXPECT_EQ(Stock(), "9,19,24");
  EXPECT_EQ(Rows(), saved_rows);
  ASSERT_EQ(DeleteDocument(), 0) << ErrorTextNow();
  EXPECT_EQ(Records(), "");
  EXPECT_EQ(Stock(), "10,20,30");
}

INSTANTIATE_TEST_SUITE_P(Backends, DocumentSaveTest, ::testing::Values("native", "postgres"),
                         BackendName);

}  // namespace
}  // namespace rt
