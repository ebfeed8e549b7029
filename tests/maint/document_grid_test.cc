#include "maint/document_grid.h"

#include <string>

#include "maint/document_stages.h"
#include "tests/foundation/memory_fixture.h"

namespace rt {
namespace {

class GridTest : public MemoryTest {
 protected:
  void TearDown() override {
    GridFreeAll();
    MemoryTest::TearDown();
  }
  // A grid of columns 2 and 3 wide (fields 7 and none), `max` lines.
  static int16_t Make(uint16_t max) {
    const int16_t g = GridCreate(2, max, 2);
    EXPECT_EQ(GridAddColumn(g, 2, 7), 0);
    EXPECT_EQ(GridAddColumn(g, 3, 0), 0);
    return g;
  }
  static std::string Cell(int16_t g, int32_t line, uint16_t column) {
    const TextSlice t = GridCell(g, line, column);
    return std::string(t.ptr, t.len);
  }
  // The first cell of each used line, joined by "|".
  static std::string Lines(int16_t g) {
    std::string all;
    for (uint16_t n = 1; n <= GridAt(g)->count; n++) all += (n > 1 ? "|" : "") + Cell(g, n, 1);
    return all;
  }
  static void Fill(int16_t g, std::initializer_list<const char*> firsts) {
    int32_t n = 1;
    for (const char* f : firsts) ASSERT_EQ(GridSetCell(g, n++, 1, T(f)), 0);
  }
};

// The lines block comes with the last column; cells are cut or padded to
// their width, and a cell past the used lines extends them with blank ones.
TEST_F(GridTest, CellsAreShapedAndExtendTheUsedLines) {
  const int16_t g = GridCreate(2, 4, 2);
  ASSERT_NE(g, kNoGrid);
  EXPECT_EQ(GridAddColumn(g, 2, 7), 0);
  EXPECT_EQ(GridAt(g)->lines, nullptr);
  EXPECT_EQ(GridSetCell(g, 1, 1, T("x")), err::BadInputData);  // no lines yet
  EXPECT_EQ(GridAddColumn(g, 3, 0), 0);
  EXPECT_EQ(GridAt(g)->line_width, 5);
  EXPECT_EQ(GridAddColumn(g, 1, 0), err::DataOutBound);
  EXPECT_EQ(GridAt(g)->error, err::DataOutBound);
  EXPECT_EQ(GridSetCell(g, 3, 2, T("abcdef")), 0);
  EXPECT_EQ(GridAt(g)->count, 3);
  EXPECT_EQ(Cell(g, 3, 2), "abc");
  EXPECT_EQ(Cell(g, 1, 1) + Cell(g, 2, 2), "     ");
  EXPECT_EQ(GridAt(g)->flags, kGridChanged);
  GridAt(g)->current = 3;
  EXPECT_EQ(Cell(g, kCurrentLine, 2), "abc");
  EXPECT_EQ(GridSetCell(g, kCurrentLine, 1, T("z")), 0);
  EXPECT_EQ(Cell(g, 3, 1), "z ");
  const struct {
    int32_t line;
    uint16_t column;
  } outside[] = {{0, 1}, {5, 1}, {1, 0}, {1, 3}};
  for (const auto& o : outside) {
    EXPECT_EQ(GridSetCell(g, o.line, o.column, T("q")), err::DataOutBound) << o.line;
    EXPECT_EQ(Cell(g, o.line, o.column), "");
  }
  EXPECT_EQ(GridAt(g)->count, 3);
}

// Inserting at the current line moves it and those below down; in a full
// grid the last line is lost and the count stays at max lines. Deleting
// moves the lines below up and blanks the last.
TEST_F(GridTest, InsertAndDeleteKeepTheCountWithinMaxLines) {
  const int16_t g = Make(3);
  Fill(g, {"a", "b"});
  EXPECT_EQ(GridShift(g, 1), err::BadInputData);  // no current line
  GridAt(g)->current = 1;
  EXPECT_EQ(GridShift(g, 0), err::BadInputData);
  EXPECT_EQ(GridShift(g, 1), 0);
  EXPECT_EQ(Lines(g), "  |a |b ");
  EXPECT_EQ(GridShift(g, 1), 0);  // full: "b" is lost
  EXPECT_EQ(Lines(g), "  |  |a ");
  EXPECT_EQ(GridAt(g)->count, 3);
  GridAt(g)->current = 2;
  EXPECT_EQ(GridShift(g, -1), 0);
  EXPECT_EQ(Lines(g), "  |a ");
  EXPECT_EQ(Cell(g, 3, 1), "  ");
  GridAt(g)->current = 3;
  EXPECT_EQ(GridShift(g, -1), err::BadInputData);  // beyond the used lines
  GridAt(g)->current = 1;
  EXPECT_EQ(GridShift(g, -1), 0);
  EXPECT_EQ(GridShift(g, -1), 0);
  EXPECT_EQ(GridAt(g)->count, 0);
  EXPECT_EQ(GridShift(g, -1), err::BadInputData);
  // Inserting past the used lines starts the line there.
  GridAt(g)->current = 2;
  EXPECT_EQ(GridShift(g, 1), 0);
  EXPECT_EQ(GridAt(g)->count, 2);
}

// Trimming drops the blank lines at the end but keeps line 1.
TEST_F(GridTest, TrimKeepsLineOne) {
  const int16_t g = Make(5);
  Fill(g, {"a", " ", "b", " "});
  GridTrim(g);
  EXPECT_EQ(GridAt(g)->count, 3);
  EXPECT_EQ(GridAt(g)->current, 3);
  const int16_t blank = Make(5);
  Fill(blank, {" ", " "});
  GridTrim(blank);
  EXPECT_EQ(GridAt(blank)->count, 1);
  GridFree(blank);
  EXPECT_EQ(GridAt(blank), nullptr);
}

// The grid table is bounded; a freed grid's number is taken again.
TEST_F(GridTest, TheTableIsBounded) {
  for (uint16_t i = 0; i < kMaxGrids; i++) ASSERT_NE(GridCreate(1, 1, 2), kNoGrid);
  EXPECT_EQ(GridCreate(1, 1, 2), kNoGrid);
  GridFree(3);
  EXPECT_EQ(GridCreate(1, 1, 2), 3);
}

TEST(DocumentStages, NextStageByTheLastEvent) {
  const struct {
    uint16_t stage;
    int16_t event;
    uint16_t next;
  } cases[] = {
      {1, 0, 0}, {1, 2, 0},  {1, 3, 0}, {1, 5, 2}, {1, 10, 1}, {2, 3, 1},
      {2, 5, 3}, {2, 10, 2}, {3, 3, 2}, {3, 5, 1}, {3, 0, 2},  {3, 7, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NextStage(c.stage, c.event), c.next) << c.stage << "/" << c.event;
  }
}

TEST_F(GridTest, TheStageFollowsTheCurrentLine) {
  EXPECT_EQ(StageOfGrid(kNoGrid), docstage::kHeader);
  const int16_t g = Make(5);
  Fill(g, {"a", "b"});
  EnterStage(g, docstage::kSummary);
  EXPECT_EQ(StageOfGrid(g), docstage::kSummary);
  EnterStage(g, docstage::kLines);  // back from the summary: the last line
  EXPECT_EQ(GridAt(g)->current, 2);
  EXPECT_EQ(StageOfGrid(g), docstage::kLines);
  EnterStage(g, docstage::kHeader);
  EXPECT_EQ(StageOfGrid(g), docstage::kHeader);
}

}  // namespace
}  // namespace rt
