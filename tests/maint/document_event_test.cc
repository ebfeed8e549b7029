#include "maint/document_event.h"

#include "data/open_file_list.h"
#include "foundation/error_latch.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "maint/document_stages.h"
#include "maint/document_store.h"
#include "screens/field_values.h"
#include "screens/key_maps.h"
#include "tests/maint/document_fixture.h"

namespace rt {
namespace {

class DocumentEventTest : public DocumentTest {
 protected:
  static ScreenWindow& Window() { return *ScreenWindowAt(CurrentWindowIndex()); }
  static Code Event(uint16_t stage, int16_t event) { return DocumentEvent(stage, event, Window()); }
};

TEST_F(DocumentEventTest, TheLineCounterIsPlainOrWithoutBlanks) {
  const struct {
    uint16_t current, count;
    const char* text;
  } cases[] = {{3, 10, " 3 / 10"}, {100, 120, "100/120"}, {12, 120, "12/120"}};
  for (const auto& c : cases) {
    AreaMark mark;
    const TextSlice text = LineCounter(c.current, c.count);
    EXPECT_EQ(std::string(text.ptr, text.len), c.text);
  }
}

// PgDn (NXT) stores the line and moves on, the window staying open on the
// next line; with MAXLIN% 3, NXT on line 2 stores it and closes the window,
// so that the entry goes on to the summary. PgUp on line 1 goes back to the
// header.
TEST_F(DocumentEventTest, NextOnTheLastLineGoesToTheSummary) {
  OpenLines("01 OPEN$=STOCK;2,DOCS:FD$=_ART$,_QTY#:MAXLIN%=3\r\n");
  ASSERT_EQ(Event(docstage::kLines, docevent::kEnter), kStayOnLine) << ErrorTextNow();
  EXPECT_EQ(GridAt(Window().grid)->current, 1);
  ASSERT_EQ(StoreFieldValue(valueflag::kTyped, 1, T("A001")), 0);
  EXPECT_EQ(Event(docstage::kLines, docevent::kForward), kStayOnLine);
  EXPECT_EQ(SysIntGet(sysvar::User01), docevent::kForward);
  ASSERT_EQ(StoreFieldValue(valueflag::kTyped, 1, T("A002")), 0);
  EXPECT_EQ(Event(docstage::kLines, docevent::kForward), 0);  // line 2 of 3: on to the summary
  const Grid& g = *GridAt(Window().grid);
  EXPECT_EQ(g.count, 2);
  EXPECT_EQ(Str(GridCell(Window().grid, 2, 1)), "A002");
  EXPECT_EQ(NextStage(docstage::kLines, SysIntGet(sysvar::User01)), docstage::kSummary);
  GridAt(Window().grid)->current = 1;
  EXPECT_EQ(Event(docstage::kLines, docevent::kBack), 0);
  EXPECT_EQ(GridAt(Window().grid)->current, 0);
  EXPECT_EQ(NextStage(docstage::kLines, SysIntGet(sysvar::User01)), docstage::kHeader);
}

// A stored document's lines are read when its grid is made; lines the
// operator deletes stay deleted when the lines stage is entered again.
TEST_F(DocumentEventTest, DeletedLinesNeverComeBack) {
  OpenLines();
  int16_t grid = Lines({"A001:2", "A002:3"});
  ASSERT_EQ(SaveDocument(grid), 0) << ErrorTextNow();
  GridFree(grid);
  ASSERT_EQ(Event(docstage::kLines, docevent::kEnter), kStayOnLine) << ErrorTextNow();
  grid = Window().grid;
  EXPECT_EQ(GridAt(grid)->count, 2);
  EXPECT_EQ(Str(ValueView(SiteOf(CurrentWindowIndex()), 1, false)), "A001");
  EXPECT_EQ(Event(docstage::kLines, docevent::kDelete), kStayOnLine);
  EXPECT_EQ(Str(ValueView(SiteOf(CurrentWindowIndex()), 1, false)), "A002");
  EXPECT_EQ(Event(docstage::kLines, docevent::kDelete), kStayOnLine);
  EXPECT_EQ(GridAt(grid)->count, 0);
  EnterStage(grid, docstage::kHeader);
  ASSERT_EQ(Event(docstage::kLines, docevent::kEnter), kStayOnLine);
  EXPECT_EQ(GridAt(grid)->count, 0);
  EXPECT_EQ(Str(ValueView(SiteOf(CurrentWindowIndex()), 1, false)), "    ");
}

// The summary runs FITCLC$ once a line with _LNUM set; its save writes the
// document, then the grid is gone. A save that fails keeps the grid.
TEST_F(DocumentEventTest, TheSummarySavesAndAFailureKeepsTheGrid) {
  OpenLines(
      "01 OPEN$=STOCK;2,DOCS:FD$=_ART$,_QTY#:WRITECAB0$=1:FITCLC$=\"N#=N#+_LNUM\":WRITE$=W#=1\r\n");
  Window().grid = Lines({"A001:2", "A002:3"});
  Eval("N#=0");
  ASSERT_EQ(Event(docstage::kSummary, docevent::kEnter), 0) << ErrorTextNow();
  EXPECT_EQ(Eval("N#"), "3");
  EXPECT_EQ(GridAt(Window().grid)->current, kPastEnd);
  ASSERT_EQ(closeFile(kStockFile), 0);
  EXPECT_EQ(Event(docstage::kSummary, docevent::kForward), err::FileNotInit);
  ClearErrors();
  EXPECT_EQ(SysIntGet(sysvar::User01), docevent::kFailed);
  ASSERT_NE(GridAt(Window().grid), nullptr);
  EXPECT_EQ(GridAt(Window().grid)->count, 2);
  EXPECT_EQ(Records(), "");
  ASSERT_EQ(openFile(kStockFile, 0), 0);
  ASSERT_EQ(openFile(kDocs, fileopen::kMakeCurrent), 0);
  ASSERT_EQ(Event(docstage::kSummary, docevent::kForward), 0) << ErrorTextNow();
  EXPECT_EQ(Window().grid, kNoGrid);
  EXPECT_EQ(Eval("W#"), "1");
  // The header is the record as the summary left it: the last line's
  // columns put into it.
  EXPECT_EQ(Records(), "   7  A002   3|   7 1A001   2|   7 2A002   3");
  EXPECT_EQ(Stock(), "8,17,30");
}

// «A;1,B» opens A read-only and B for writing as the current file, and
// closes every other file; "RESTORE" puts the set before back.
TEST_F(DocumentEventTest, AFileListOpensItsFilesAndClosesTheOthers) {
  ASSERT_EQ(closeFile(kDocs), 0);
  const FileListResult opened = OpenFileList(T("DOCS;1,STOCK"));
  ASSERT_EQ(opened.code, 0);
  EXPECT_TRUE(opened.pushed);
  EXPECT_EQ(currentFile(0), kStockFile);
  ASSERT_EQ(setBuffer(kDocs, buffer::kWorking, T("   9")), 0);
  EXPECT_GE(insertRecord(kDocs), err::FirstError);  // read-only
  ClearErrors();
  ASSERT_EQ(OpenFileList(T("DOCS")).code, 0);
  EXPECT_FALSE(fileIsOpen(kStockFile));
  ASSERT_EQ(OpenFileList(T("RESTORE")).code, 0);
  EXPECT_TRUE(fileIsOpen(kStockFile));
  ASSERT_EQ(OpenFileList(T("RESTORE")).code, 0);
  EXPECT_FALSE(fileIsOpen(kStockFile));
  EXPECT_FALSE(fileIsOpen(kDocs));
}

}  // namespace
}  // namespace rt
