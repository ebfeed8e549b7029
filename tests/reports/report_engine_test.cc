// The report engine over a small article file, printed to file devices and
// compared byte for byte.
#include <string>
#include <vector>

#include "foundation/env_slots.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "reports/report_lines.h"
#include "tests/reports/report_fixture.h"

namespace rt {
namespace {

// Byte values that end each layout line's text and set its kind: the tests use F on fixed lines, R
// on relative lines and D on detail lines, which print once per record.
const std::string F = "\x17", R = "\x18", D = "\x19";

class ReportEngineTest : public ReportTest {
 protected:
  // Adds three articles, with prices stored in hundredths (1250 is 12.50), and makes the file
  // current at A001, so every report here starts from the first code.
  void SetUp() override {
    ReportTest::SetUp();
    Article("A001", "TOOL", 10, 1250);
    Article("A002", "TOOL", 5, 300);
    Article("B001", "HARD", 200, 20);
    Top(kArticles);
  }
};

TEST_F(ReportEngineTest, FixedRelativeAndConditionalLines) {
  // After the reset _#(1) is 0, so the first line's field prints 0+1.5 as "  1.50" in "###.##".
  // With X# at 0 the "never" line is dropped and the "cond" line is kept.
  Eval("X#=0;_#('CLS')");
  const std::vector<std::string> layout = {
      "01005Label:|###.##" + F + ",_#(1)+1.5",
      "05001Row five" + F,
      "06003rel" + R,
      "00001X#>0\tnever",
      "00001X#==0\t" + std::string("cond|##") + R + "'x',7",
  };
  ASSERT_EQ(Report(layout, {}), 0) << ErrorTextNow();
  // Row 1, column 5 gives four leading spaces, and rows 2 to 4 come out empty before row 5.
  EXPECT_EQ(Read("OUT.TXT"), "    Label:   1.50\r\n\r\n\r\n\r\nRow five\r\n  rel\r\ncond  7\r\n");
}

TEST_F(ReportEngineTest, ListWithTotals) {
  // With TOTALBASE%:1 the detail line sums its second and third fields into _#(2) and _#(3). That
  // makes 10+5+200 = 215 and 12.50+3.00+.20 = 15.70, which the last line prints.
  const std::vector<std::string> layout = {
      "01001Code|Qty|Price" + F,
      "02001\\  \\|######|#####.##" + D + ",QTY{1},PRICE{1} /TOTALBASE%:1",
      "00001\t-----" + R,
      "00001\tTotal|######|#####.##" + R + "'',_#(2),_#(3)",
  };
  ASSERT_EQ(Report(layout, {}), 0) << ErrorTextNow();
  EXPECT_EQ(Read("OUT.TXT"),
            "Code Qty Price\r\n"
            "A001     10    12.50\r\n"
            "A002      5     3.00\r\n"
            "B001    200      .20\r\n"
            "-----\r\n"
            "Total    215    15.70\r\n");
}

// CR LF repeated n times, for the empty rows that pad a page to its length.
std::string Crlfs(int n) {
  std::string text;
  for (int i = 0; i < n; i++) text += "\r\n";
  return text;
}

// Lines of a page, split at CR LF.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2) {
    lines.push_back(text.substr(from, at - from));
  }
  // A last piece without CR LF is kept, but a text ending in CR LF adds no empty entry, so
  // "a\r\nb" and "a\r\nb\r\n" both give two lines.
  if (from < text.size()) lines.push_back(text.substr(from));
  return lines;
}

TEST_F(ReportEngineTest, ControlBreakPrintsSubtotalsAndGoesOn) {
  // F$ keeps the family of the record just printed. When the next record's family differs, BREAK$
  // fires and the subtotal line prints _#(3), the quantity sum; G# collects 15+200 = 215 for the
  // Total line.
  const std::vector<std::string> layout = {
      "01001Family|Code|   Qty" + F,
      "03001\\  \\|\\  \\|######" + D +
          "F$=FAMILY{1};F$,CODE{1},QTY{1} /TOTALBASE%:1 BREAK$:FAMILY{1}<>F$",
      "00001\t  Subtotal|######" + R + R + "'',S#=_#(3);G#=G#+S#;_#('CLS';4;3);S# /CONTINUE%:-3",
      "00001\tTotal|######" + R + "'',G#",
  };
  ASSERT_EQ(Report(layout, On("OUT.TXT/LP:66")), 0) << ErrorTextNow();
  // The Total line is row 8; its CR LF and 58 more fill rows 9 to 66, so the page runs out to
  // /LP:66.
  EXPECT_EQ(Read("OUT.TXT"),
            "Family Code    Qty\r\n\r\n"
            "TOOL A001     10\r\n"
            "TOOL A002      5\r\n"
            "  Subtotal     15\r\n"
            "HARD B001    200\r\n"
            "  Subtotal    200\r\n"
            "Total    215" +
                Crlfs(59));
}

TEST_F(ReportEngineTest, NegativeMaxLineEndsThePageAndHeadingsRepeat) {
  // Adds 67 articles, C103 to C169, for 70 records in all; by code they come after A001, A002 and
  // B001.
  for (int i = 3; i < 70; i++) Article("C" + std::to_string(100 + i), "MISC", i, 0);
  Top(kArticles);
  const std::vector<std::string> layout = {
      "01001Page|###" + F + "'',_DEVPAG",
      "03001\\  \\" + D + " /MAXLINE%:-5",
  };
  ASSERT_EQ(Report(layout, On("OUT.TXT/LP:66")), 0) << ErrorTextNow();
  const std::vector<std::string> lines = Lines(Read("OUT.TXT"));
  // /MAXLINE%:-5 ends the detail rows 5 short of the 66-line page, at row 61, so the 70 records
  // take exactly two pages.
  ASSERT_EQ(lines.size(), 2u * 66);
  EXPECT_EQ(lines[0], "Page   1");
  EXPECT_EQ(lines[2], "A001");
  EXPECT_EQ(lines[60], "C158");  // row 61 takes the 59th record
  EXPECT_EQ(lines[61], "");
  EXPECT_EQ(lines[66], "Page   2");
  // Page 2 goes on at its row 3 with the 60th record, and C169, the last one, lands on row 13.
  EXPECT_EQ(lines[68], "C159");
  EXPECT_EQ(lines[78], "C169");
  EXPECT_EQ(lines[79], "");
}

TEST_F(ReportEngineTest, CopiesAndStartCondition) {
  // COND$ leaves only B001 in each copy; the copies "1+1" give three copies and "-4" gives one.
  const std::vector<std::string> layout = {"01001\\  \\" + D + "CODE{1} /COND$:FAMILY{1}=='HARD'"};
  ASSERT_EQ(Report(layout, With("OUT.TXT/LP:0", "", "", "1+1")), 0) << ErrorTextNow();
  EXPECT_EQ(Read("OUT.TXT"), "B001\r\nB001\r\nB001\r\n");
  // Top makes the second run start from A001 again.
  Top(kArticles);
  ASSERT_EQ(Report(layout, With("OUT.TXT/LP:0", "", "", "-4")), 0);
  EXPECT_EQ(Read("OUT.TXT"), "B001\r\n");
  // Limits that are never true find no record: the result is OutOfData and NEW.TXT is never
  // created.
  ASSERT_EQ(Report(layout, With("NEW.TXT", "1==2", "", "")), err::OutOfData);
  EXPECT_FALSE(NativeExists("NEW.TXT"));
}

TEST_F(ReportEngineTest, DocumentLinesStopAtTheirKey) {
  // Lines are keyed by ORDER + N_LINE; the key O001 stops the detail lines before O002's record.
  Insert(kLines, "O001 1first     ");
  Insert(kLines, "O001 2second    ");
  Insert(kLines, "O002 1other     ");
  Top(kLines);
  const std::vector<std::string> layout = {
      "01001Order|\\  \\" + F + "'',ORDER{2}",
      "02003##|\\      \\" + D + "N_LINE{2},TEXT{2}",
  };
  ASSERT_EQ(Report(layout, With("DOC.TXT/LP:8", "", "O001", "")), 0) << ErrorTextNow();
  // On an 8-line page, the heading and the two lines of O001 are followed by 6 CR LFs: the second
  // line's end plus five empty rows.
  EXPECT_EQ(Read("DOC.TXT"), "Order O001\r\n   1 first   \r\n   2 second  " + Crlfs(6));
}

TEST_F(ReportEngineTest, LayoutsThatCannotRunEndWithAnError) {
  struct Case {
    std::vector<std::string> layout;
    std::string device;
    Code result;
    std::string error_text;
  };
  // SELF.RPT includes itself, and A.RPT and B.RPT include each other; each loop ends with
  // FileNotFound naming the file that started it.
  Write("SELF.RPT", "     :INCLUDE 'SELF.RPT'\r\n");
  Write("A.RPT", "     :INCLUDE 'B.RPT'\r\n");
  Write("B.RPT", "     :INCLUDE 'A.RPT'\r\n");
  const Case cases[] = {
      {{"     :INCLUDE 'SELF.RPT'"}, "OUT.TXT", err::FileNotFound, "SELF.RPT"},
      {{"     :INCLUDE 'A.RPT'"}, "OUT.TXT", err::FileNotFound, "A.RPT"},
      {{"     :DYNAMIC_LINE 'NONE.TXT'"}, "OUT.TXT", err::FileNotFound, "NONE.TXT"},
      // A detail line at row 10 on 12-line pages: the group's last row is 9.
      {{"01001Head" + F, "10001\\  \\" + D}, "OUT.TXT/LP:12", err::ProcExecution, ""},
      {{"01001Text" + F}, "/dev/full", err::Any, ""},
      {{"01001Text" + F}, "NONE\\X.PDF", err::DeviceIOError, "NONE\\X.PDF"},
  };
  for (const Case& c : cases) {
    ClearErrors();
    Top(kArticles);
    EXPECT_EQ(Report(c.layout, On(c.device)), c.result) << c.layout[0];
    if (!c.error_text.empty()) {
      EXPECT_EQ(ErrorTextNow(), c.error_text) << c.layout[0];
    }
    // Whatever the failure, no line group is left in kReportLineGroup.
    EXPECT_EQ(EnvCount(kReportLineGroup), 0);
  }
  ClearErrors();
  // An empty file name gives FileNotFound with the text "Not defined", while a missing file is
  // named in the error text.
  EXPECT_EQ(RunFile("", {}), err::FileNotFound);
  EXPECT_EQ(ErrorTextNow(), "Not defined");
  EXPECT_EQ(RunFile("MISSING.RPT", {}), err::FileNotFound);
  EXPECT_EQ(ErrorTextNow(), "MISSING.RPT");
}

TEST_F(ReportEngineTest, IncludesDynamicLinesAndShortLines) {
  // HEAD.RPT brings in its fixed line, and DYN.TXT adds only the line whose condition 1==1 holds.
  Write("HEAD.RPT", "01001Included" + F + "\r\n");
  Write("DYN.TXT", "1==1\tdynamic\r\n1==2\tskipped\r\n");
  SysIntSet(sysvar::Dx, 3);
  Eval("_V3$=''");
  const std::vector<std::string> layout = {
      "     :INCLUDE 'HEAD.RPT'",
      "",
      "12",
      "     :DYNAMIC_LINE 'DYN.TXT'",
      "00001\t#,.#|#,.3" + R + "1,2",
      "00001\t#,.3" + R + "_V3$='5';2",
  };
  ASSERT_EQ(Report(layout, {}), 0) << ErrorTextNow();
  // The blank line is a conditional line with no condition: a space; the
  // line "12" has no body. _V3$ gives decimals only once it holds a digit.
  EXPECT_EQ(Read("OUT.TXT"), "Included \r\ndynamic\r\n1,.3 2,.3\r\n2,.5\r\n");
}

}  // namespace
}  // namespace rt
