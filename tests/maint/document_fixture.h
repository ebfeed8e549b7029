// Fixture of the document tests: a document file DOCS (NUMBER, N_LINE 2
// wide, ART, QTY; key 1 NUMBER + N_LINE, key 2 ART) whose lines take their
// quantities from STOCK through relation definition 2, both open, and the
// lines screen DOC over DOCS: ART and QTY, one header written by
// WRITECAB0$, at most 5 lines unless a test writes its own block.
#pragma once

#include <filesystem>
#include <string>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "data/relations/relation_definitions.h"
#include "data/relations/relation_run.h"
#include "expr/evaluate.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "maint/document_grid.h"
#include "maint/document_lines.h"
#include "maint/mant_state.h"
#include "tests/screens/screen_fixture.h"

namespace rt {

inline constexpr char kDocumentDictionary[] =
    "01**01DOCS\r\n01       004 N NUMBER\r\n01       002 N N_LINE\r\n01       004 A ART\r\n"
    "01       004 N QTY\r\n"
    "02**02STOCK\r\n02       004 A CODE\r\n02       006 N QTY\r\n"
    "31<00010040005002\r\n31<0007004\r\n32<0001004\r\n61:2R1K1=ART{1}\r\n";
inline constexpr char kDocumentRelations[] = "0102 FILEREL(2;1;0;'QTY{2}=QTY{2}-_SGN*QTY{1}')\r\n";
inline constexpr char kDocumentBlock[] =
    "01 OPEN$=STOCK;2,DOCS:FD$=_ART$,_QTY#:MAXLIN%=5:WRITECAB0$=H#=H#+1:NUMCAB$=1:WRITECAB1$=1\r\n";
inline constexpr uint16_t kDocs = 1, kStockFile = 2;

class DocumentTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());  // where "**" files lie
    File("CVDICC.DAT", kDocumentDictionary);
    File("CVRELUP.DAT", kDocumentRelations);
    {
      AreaMark mark;
      ASSERT_EQ(loadDictionary(Bytes(folder_.path()), T("CV")), 0) << ErrorTextNow();
    }
    InstallRelationRun();
    OpenDocumentFiles();
  }
  void TearDown() override {
    GridFreeAll();
    while (ScreenWindowCount() != 0) CloseScreenWindow(TopWindow());
    UnloadRelationDefinitions(0);
    ScreenTest::TearDown();
    std::filesystem::current_path(previous_);
  }

  // STOCK holding A001..A003, and DOCS open as the current file.
  static void OpenDocumentFiles() {
    ASSERT_EQ(openFile(kStockFile, 0), 0);
    for (const char* stock : {"A001    10", "A002    20", "A003    30"}) {
      ASSERT_EQ(setBuffer(kStockFile, buffer::kWorking, T(stock)), 0);
      ASSERT_EQ(insertRecord(kStockFile), 0);
    }
    ASSERT_EQ(openFile(kDocs, fileopen::kMakeCurrent), 0);
  }
  // Opens the lines screen with `block` and starts document `number`.
  void OpenLines(const char* block = kDocumentBlock, const char* number = "7") {
    // A screen is built once per name: each block gets its own.
    const std::string name = "DOC" + std::to_string(++screens_);
    File(name + ".PAN", FieldLine(2, 2, 1, 3, 4, 'A') + FieldLine(3, 2, 1, 4, 4, 'N'));
    File(name + ".PPN", block);
    ASSERT_EQ(Open(name, kDocs), 0) << ErrorTextNow();
    MantStateOf(CurrentWindowIndex()) = MantState{};
    ASSERT_EQ(setField(kDocs, 1, T(number)), 0);
  }
  // A grid of the screen holding lines "ART:QTY".
  static int16_t Lines(std::initializer_list<const char*> lines) {
    int16_t grid = kNoGrid;
    EXPECT_EQ(CreateLineGrid(&grid), 0);
    int32_t n = 1;
    for (const char* line : lines) {
      const std::string l = line;
      const size_t colon = l.find(':');
      EXPECT_EQ(GridSetCell(grid, n, 1, Bytes(l.substr(0, colon))), 0);
      EXPECT_EQ(GridSetCell(grid, n, 2, Bytes(l.substr(colon + 1))), 0);
      n++;
    }
    return grid;
  }
  static std::string Eval(const char* expression) {
    AreaMark mark;
    return Str(evaluateText(T(expression)));
  }
  // The records of DOCS in key order, right-trimmed, joined by "|"; the
  // record being worked on stays.
  static std::string Records() {
    AreaMark mark;
    const std::string working = Str(recordBuffer(kDocs, buffer::kWorking));
    std::string all;
    Code status = readByKey(kDocs, 1, T(""), findflag::kNextGreater);
    while (status <= filestatus::kNotFound) {
      const TextSlice r = TrimText(recordBuffer(kDocs, buffer::kWorking), 2);
      all += (all.empty() ? "" : "|") + std::string(r.ptr, r.len);
      status = moveTo(kDocs, moveflag::kNext);
    }
    setBuffer(kDocs, buffer::kWorking, Bytes(working));
    return all;
  }
  // The stock of the articles A001..A003, joined by ",".
  static std::string Stock() {
    AreaMark mark;
    std::string all;
    for (const char* code : {"A001", "A002", "A003"}) {
      if (readByKey(kStockFile, 1, T(code), 0) != 0) return "missing " + std::string(code);
      all += (all.empty() ? "" : ",") + Str(TrimText(fieldView(kStockFile, 2, 1), 3));
    }
    return all;
  }

 private:
  std::filesystem::path previous_;
  int screens_ = 0;
};

}  // namespace rt
