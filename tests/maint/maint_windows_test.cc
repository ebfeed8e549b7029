#include "maint/maint_windows.h"

#include "gtest/gtest.h"
#include "maint/maint_modes.h"
#include "screens/field_commands.h"

namespace rt {
namespace {

// The post-handler turns a change of mode into the next command: Shift+Tab
// in the key fields switches the index, leaving them by a field move finds
// the record, moving past the last field saves; never the command itself.
TEST(MantPostHandlerTest, ModeChangesGiveTheNextCommand) {
  struct Case {
    uint8_t before, after;
    uint16_t command;
    int32_t next;
  };
  constexpr uint16_t kButton = fieldcommand::kAction | 5 << 8;
  const Case cases[] = {
      {mantmode::kIndexSearch, mantmode::kIndexSearch, fieldcommand::kPrevious, 27},
      {mantmode::kIndexSearch, mantmode::kEditing, fieldcommand::kNext, 41},
      {mantmode::kIndexSearch, mantmode::kEditing, fieldcommand::kEntered, 41},
      {mantmode::kIndexSearch, mantmode::kEditing, kButton, -1},
      {mantmode::kEditing, mantmode::kEditing, fieldcommand::kNext, -1},
      {mantmode::kEditing, mantmode::kSaved, fieldcommand::kNext, fieldcommand::kSave},
      {mantmode::kNew, mantmode::kSaved | mantmode::kNew, fieldcommand::kNext, fieldcommand::kSave},
      {mantmode::kSaved, mantmode::kSaved, fieldcommand::kSave, -1},
      {mantmode::kIndexSearch, mantmode::kIndexSearch, fieldcommand::kNext, -1},
  };
  for (const Case& c : cases) {
    ScreenWindow window;
    window.mode = c.after;
    EXPECT_EQ(MantPostHandler(window, c.before, c.command), c.next)
        << int{c.before} << " -> " << int{c.after} << " on " << c.command;
  }
}

}  // namespace
}  // namespace rt
