// Button panel layout and window definitions.
#include "screens/button_panel.h"

#include <gtest/gtest.h>

#include "foundation/memory.h"
#include "screens/window_definition.h"

namespace rt {
namespace {

TEST(ButtonPanel, LayoutShrinksUntilTheButtonsFit) {
  struct Case {
    uint16_t n;
    PanelRequest request;
    PanelLayout layout;  // columns, rows, width, height, gaps
  } cases[] = {
      // Nothing requested: one column of 300, shrunk 10 % a step to 7 rows.
      {7, {400, 300}, {1, 7, 196, 32, 6, 6}},
      {3, {400, 300}, {1, 4, 300, 50, 6, 6}},
      // Flag 1 spreads the rows: the spare ones go, the gap shares the rest.
      {3, {400, 300, 0, 0, 0, 0, 1}, {1, 3, 300, 50, 6, 50}},
      // A narrow window: a free button is never wider than the area.
      {3, {153, 156}, {1, 3, 123, 40, 6, 6}},
      // Requested columns that do not fit share the width; requested ones
      // are never dropped.
      {4, {400, 300, 3, 0, 0, 0, 2}, {3, 4, 125, 50, 8, 6}},
      // No buttons, and an area of no height: never a division by zero.
      {0, {400, 300, 0, 0, 0, 0, 255}, {}},
      {5, {400, 0, 0, 0, 0, 0, 3}, {5, 1, 64, 8, 16, 0}},
      {2, {0, 0, 0, 0, 0, 0, 255}, {1, 1, 1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    const PanelLayout p = LayoutButtonPanel(c.n, c.request);
    EXPECT_EQ(p.columns, c.layout.columns) << c.n;
    EXPECT_EQ(p.rows, c.layout.rows) << c.n;
    EXPECT_EQ(p.button_width, c.layout.button_width) << c.n;
    EXPECT_EQ(p.button_height, c.layout.button_height) << c.n;
    EXPECT_EQ(p.gap_x, c.layout.gap_x) << c.n;
    EXPECT_EQ(p.gap_y, c.layout.gap_y) << c.n;
  }
}

TEST(WindowDefinition, ItemsInOrder) {
  ASSERT_EQ(MemoryInit(), 0);
  const WindowDefinition d =
      ReadWindowDefinition(T("CLIENTS;CLIKEY,3,40,12,2,1,86,CODE{CLIENTS}:_NAME$,text,9"));
  EXPECT_EQ(std::string(View(d.file)), "CLIENTS");
  EXPECT_EQ(std::string(View(d.key_name)), "CLIKEY");
  EXPECT_EQ(d.screen, 3);
  EXPECT_EQ(d.columns, 40);
  EXPECT_EQ(d.rows, 12);
  EXPECT_EQ(d.main_file, 2);
  EXPECT_EQ(d.options, 1);
  EXPECT_EQ(d.mode, 86);
  EXPECT_EQ(std::string(View(d.return_assignment)), "CODE{CLIENTS}:_NAME$");
  EXPECT_EQ(std::string(View(d.text)), "text");
  EXPECT_EQ(d.max_rows, 9);
  const WindowDefinition menu = ReadWindowDefinition(T("CORVA-I,1"));
  EXPECT_EQ(std::string(View(menu.file)), "CORVA-I");
  EXPECT_EQ(menu.screen, 1);
  EXPECT_EQ(menu.columns, 0);
  EXPECT_EQ(ReadWindowDefinition(T("F,,")).screen, 0);
  EXPECT_EQ(MemoryShutdown(), 0);
}

}  // namespace
}  // namespace rt
