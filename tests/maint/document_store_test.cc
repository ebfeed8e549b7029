#include "maint/document_store.h"

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>

#include "expr/evaluate.h"
#include "foundation/error_latch.h"
#include "maint/document_key.h"
#include "maint/mant_state.h"
#include "tests/maint/document_fixture.h"

namespace rt {
namespace {

class DocumentStoreTest : public DocumentTest {};

// Four records after a save, in key order: the header with N_LINE empty and
// lines 1 to 3; reading them back fills the grid in the same order. Deleting
// line 2 of 3 and saving leaves lines 1 and 2 (the old 3), and the stock
// follows every saved, changed and deleted line.
TEST_F(DocumentStoreTest, SaveReadBackAndDeleteALine) {
  OpenLines();
  int16_t grid = Lines({"A001:2", "A002:3", "A001:1"});
  ASSERT_EQ(SaveDocument(grid), 0) << ErrorTextNow();
  EXPECT_EQ(Records(), "   7|   7 1A001   2|   7 2A002   3|   7 3A001   1");
  EXPECT_EQ(Stock(), "7,17,30");
  EXPECT_EQ(GridAt(grid)->flags, 0);
  EXPECT_EQ(Eval("H#"), "1");  // WRITECAB0$ ran once
  GridFree(grid);

  ASSERT_EQ(CreateLineGrid(&grid), 0);
  GridAt(grid)->current = 1;
  ASSERT_EQ(ReadDocumentLines(grid), 0) << ErrorTextNow();
  const Grid& g = *GridAt(grid);
  ASSERT_EQ(g.count, 3);
  EXPECT_EQ(g.current, 1);
  EXPECT_EQ(Str(GridCell(grid, 2, 1)) + Str(GridCell(grid, 2, 2)), "A002   3");
  EXPECT_EQ(Str(GridCell(grid, 3, 1)), "A001");

  GridAt(grid)->current = 2;
  ASSERT_EQ(GridShift(grid, -1), 0);
  ASSERT_EQ(GridSetCell(grid, 1, 2, T("5")), 0);  // a changed quantity
  ASSERT_EQ(SaveDocument(grid), 0) << ErrorTextNow();
  // The header is the record as it stands, N_LINE emptied.
  EXPECT_EQ(Records(), "   7  A001   1|   7 1A001   5|   7 2A001   1");
  EXPECT_EQ(Stock(), "4,20,30");

  ASSERT_EQ(DeleteDocument(), 0);
  EXPECT_EQ(Records(), "");
  EXPECT_EQ(Stock(), "10,20,30");
  EXPECT_EQ(Str(TrimText(fieldView(kDocs, 1, 1), 3)), "7");  // the window's record stays
}

// The document key comes from the record, cut before N_LINE; line keys
// carry the line number shaped to N_LINE's width, and one that does not fit
// is 168.
TEST_F(DocumentStoreTest, DocumentKeys) {
  OpenLines();
  AreaMark mark;
  EXPECT_EQ(Str(DocumentKey(kDocumentKey)), "   7");
  EXPECT_EQ(Str(DocumentKey(kHeaderLine)), "   7  ");
  EXPECT_EQ(Str(DocumentKey(12)), "   712");
  EXPECT_EQ(SliceStatus(DocumentKey(100)), err::DataOutBound);
  ClearErrors();
}

// A line number that N_LINE cannot hold refuses the save before anything
// is deleted: the stored document, the stock and the grid stay.
TEST_F(DocumentStoreTest, ALineNumberTooWideChangesNothing) {
  OpenLines();
  int16_t grid = Lines({"A001:2", "A002:3", "A003:1"});
  ASSERT_EQ(SaveDocument(grid), 0) << ErrorTextNow();
  const std::string before = Records();
  GridFree(grid);
  OpenLines("01 OPEN$=STOCK;2,DOCS:FD$=_ART$,_QTY#:MAXLIN%=120:WRITECAB0$=1\r\n");
  ASSERT_EQ(CreateLineGrid(&grid), 0);
  for (int32_t n = 1; n <= 100; n++) ASSERT_EQ(GridSetCell(grid, n, 1, T("A003")), 0);
  EXPECT_EQ(SaveDocument(grid), err::DataOutBound);
  ClearErrors();
  EXPECT_EQ(Records(), before);
  EXPECT_EQ(Stock(), "8,17,29");
  EXPECT_EQ(GridAt(grid)->count, 100);
}

// A stored document longer than the grid is refused on reading (168 with
// the file) and on saving; no stored line is dropped.
TEST_F(DocumentStoreTest, ALongerStoredDocumentIsNeverCut) {
  OpenLines("01 OPEN$=STOCK;2,DOCS:FD$=_ART$,_QTY#:MAXLIN%=6:WRITECAB0$=1\r\n");
  int16_t grid = Lines({"A001:1", "A001:1", "A001:1", "A001:1", "A001:1"});
  ASSERT_EQ(SaveDocument(grid), 0) << ErrorTextNow();
  const std::string before = Records();
  GridFree(grid);
  OpenLines();  // MAXLIN% 5: room for 5
  ASSERT_EQ(CreateLineGrid(&grid), 0);
  GridAt(grid)->current = 2;  // from line 2 on there is room for 4
  EXPECT_EQ(ReadDocumentLines(grid), err::DataOutBound);
  EXPECT_NE(ErrorTextNow().find("docs"), std::string::npos) << ErrorTextNow();
  EXPECT_EQ(GridAt(grid)->count, 0);
  ClearErrors();
  GridAt(grid)->current = 1;
  ASSERT_EQ(ReadDocumentLines(grid), 0);
  EXPECT_EQ(GridAt(grid)->count, 5);
  GridFree(grid);
  OpenLines("01 OPEN$=STOCK;2,DOCS:FD$=_ART$,_QTY#:MAXLIN%=3:WRITECAB0$=1\r\n");
  grid = Lines({"A002:1"});
  EXPECT_EQ(SaveDocument(grid), err::DataOutBound);
  ClearErrors();
  EXPECT_EQ(Records(), before);
  EXPECT_EQ(Stock(), "5,20,30");
}

// A save that fails part-way puts the stored document back with its
// relational updates, and keeps the grid for another try: a relational
// update into a file that is not open, and a write past the file-size
// limit.
TEST_F(DocumentStoreTest, AFailedSavePutsTheDocumentBack) {
  OpenLines("01 OPEN$=STOCK;2,DOCS:FD$=_ART$,_QTY#:MAXLIN%=40:WRITECAB0$=1\r\n");
  int16_t grid = Lines({"A001:2", "A002:3"});
  for (int32_t n = 3; n <= 30; n++) ASSERT_EQ(GridSetCell(grid, n, 1, T("A003")), 0);
  ASSERT_EQ(SaveDocument(grid), 0) << ErrorTextNow();
  const std::string before = Records();
  ASSERT_EQ(GridSetCell(grid, 3, 1, T("A003")), 0);
  ASSERT_EQ(GridSetCell(grid, 3, 2, T("4")), 0);

  ASSERT_EQ(closeFile(kStockFile), 0);
  EXPECT_EQ(SaveDocument(grid), err::FileNotInit);
  ClearErrors();
  EXPECT_EQ(Records(), before);
  EXPECT_EQ(GridAt(grid)->count, 30);
  ASSERT_EQ(openFile(kStockFile, 0), 0);
  ASSERT_EQ(openFile(kDocs, fileopen::kMakeCurrent), 0);
  EXPECT_EQ(Stock(), "8,17,30");

  // The data file may not grow, so the lines past the stored ones cannot be
  // written; the index, smaller, can still be written again.
  for (int32_t n = 4; n <= 40; n++) ASSERT_EQ(GridSetCell(grid, n, 1, T("A003")), 0);
  AreaMark mark;
  const auto size = std::filesystem::file_size(Str(filePath(kDocs, 2)));
  signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit limit = old_limit;
  limit.rlim_cur = size;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const Code saved = SaveDocument(grid);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  EXPECT_EQ(saved, err::DiskWriteError);
  ClearErrors();
  EXPECT_EQ(Records(), before);
  EXPECT_EQ(Stock(), "8,17,30");
  EXPECT_EQ(GridAt(grid)->count, 40);
  // The grid kept, the next try goes through.
  ASSERT_EQ(SaveDocument(grid), 0) << ErrorTextNow();
  EXPECT_EQ(Stock(), "8,17,26");
}

// The document is read and deleted along the key its key came from: with
// the window on key 2 (the article) the document key is the article, and
// deleting takes the records of that article, not the document whose
// number would start with it.
TEST_F(DocumentStoreTest, TheKeyItCameFromIsTheKeyUsed) {
  OpenLines();
  int16_t grid = Lines({"A001:1"});
  ASSERT_EQ(SaveDocument(grid), 0);
  ASSERT_EQ(setField(kDocs, 1, T("8")), 0);
  ASSERT_EQ(SaveDocument(grid), 0);
  EXPECT_EQ(Stock(), "8,20,30");
  CurrentMant().index = 2;
  ASSERT_EQ(setField(kDocs, 3, T("A001")), 0);
  {
    AreaMark mark;
    const DocumentSite site = CurrentDocumentSite();
    EXPECT_EQ(site.index, 2);
    EXPECT_EQ(Str(site.document_key), "A001");
  }
  ASSERT_EQ(DeleteDocument(), 0);
  EXPECT_EQ(Records(), "   7|   8");
  EXPECT_EQ(Stock(), "10,20,30");
}

}  // namespace
}  // namespace rt
