// The status pop-up: one caption-less window sized by its text, gone when
// hidden.
#include "utility/status_popup.h"

#include <gtest/gtest.h>

#include "foundation/memory.h"
#include "foundation/string_area.h"
#include "platform/metrics.h"
#include "platform/windows.h"

namespace rt {
namespace {

TEST(StatusPopup, ShowsTheTextInOneWindowSizedByItsLines) {
  ASSERT_EQ(MemoryInit(), 0);
  const size_t before = platform::TopLevelWindows().size();
  showStatus(T("CLIENTS"));
  showStatus(T("ARTICLES\rnext file"));
  const auto windows = platform::TopLevelWindows();
  ASSERT_EQ(windows.size(), before + 1);
  const platform::WindowId popup = windows.back();
  EXPECT_EQ(platform::WindowText(popup), "ARTICLES\rnext file");
  // A frame, and no caption.
  EXPECT_EQ(platform::Style(popup) & platform::style::kCaption, platform::style::kBorder);
  // Sized on first use, by the first text: one line of 7 characters.
  const platform::CellSize cell = platform::Cell();
  EXPECT_EQ(platform::WindowRect(popup).height, cell.height * 4);
  EXPECT_EQ(platform::WindowRect(popup).width, cell.width * 7);
  hideStatus();
  EXPECT_FALSE(platform::IsWindow(popup));
  hideStatus();
  EXPECT_EQ(MemoryShutdown(), 0);
}

}  // namespace
}  // namespace rt
