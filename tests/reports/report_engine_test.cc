// The report engine over a small article file, printed to file devices and
// compared byte for byte.
#include <string>

#include "foundation/env_slots.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "tests/reports/report_fixture.h"

namespace rt {
namespace {

const std::string F = "\x17", R = "\x18", D = "\x19";

class ReportEngineTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    Article("A001", "TOOL", 10, 1250);
    Article("A002", "TOOL", 5, 300);
    Article("B001", "HARD", 200, 20);
    Top(kArticles);
  }
};

TEST_F(ReportEngineTest, FixedRelativeAndConditionalLines) {
  Eval("X#=0;_#('CLS')");
  const std::vector<std::string> layout = {
      "01005Label:|###.##" + F + ",_#(1)+1.5",
      "05001Row five" + F,
      "06003rel" + R,
      "00001X#>0\tnever",
      "00001X#==0\t" + std::string("cond|##") + R + "'x',7",
  };
  ASSERT_EQ(Report(layout, {}), 0) << ErrorTextNow();
  EXPECT_EQ(Read("OUT.TXT"), "    Label:   1.50\r\n\r\n\r\n\r\nRow five\r\n  rel\r\ncond  7\r\n");
}

TEST_F(ReportEngineTest, ListWithTotals) {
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

}  // namespace
}  // namespace rt
