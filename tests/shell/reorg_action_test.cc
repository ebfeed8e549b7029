// The Reorg action: its choices, preset by whether a backup is due, what it
// runs, and the system variables it puts back however it ends.
#include "shell/reorg_action.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "foundation/messages.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "shell/actions.h"
#include "tests/params/definitions_fixture.h"

namespace rt {
namespace {

std::vector<std::string> g_boxes;
std::vector<std::string> g_offered;  // "choices|caption|bits|_USER01|_AUXSTAT"
uint16_t g_choice = 0;
Code g_answer = 0;

BoxButton Record(TextSlice, TextSlice text, int, bool) {
  g_boxes.push_back(std::string(View(text)));
  return BoxButton::Ok;
}

Code Dialog(TextSlice choices, TextSlice caption, uint16_t* bits) {
  g_offered.push_back(std::string(View(choices)) + "|" + std::string(View(caption)) + "|" +
                      std::to_string(*bits) + "|" + std::to_string(SysIntGet(sysvar::User01)) +
                      "|" + std::to_string(SysIntGet(sysvar::AuxStat)));
  *bits = g_choice;
  return g_answer;
}

class ReorgActionTest : public DefinitionsTest {
 protected:
  void SetUp() override {
    DefinitionsTest::SetUp();
    ASSERT_TRUE(getcwd(saved_, sizeof saved_) != nullptr);
    ASSERT_EQ(chdir(current_.path().c_str()), 0);
    SetMessageBoxOwner(&Record);
    SysIntSet(sysvar::User01, 42);
    SysIntSet(sysvar::AuxStat, 1);
    g_boxes.clear();
    g_offered.clear();
  }
  void TearDown() override {
    InstallReorgDialog(nullptr);
    SetMessageBoxOwner(nullptr);
    EXPECT_EQ(chdir(saved_), 0);
    DefinitionsTest::TearDown();
  }
  static void PutBack() {
    EXPECT_EQ(SysIntGet(sysvar::User01), 42);
    EXPECT_EQ(SysIntGet(sysvar::AuxStat), 1);
  }

  testsupport::TempFolder current_;
  char saved_[4096] = {};
};

TEST_F(ReorgActionTest, WithoutItsDialogTheActionSaysSoAndChangesNothing) {
  EXPECT_EQ(DispatchAction(T("Reorg"), &DefaultDispatcher), err::FeatureRemoved);
  EXPECT_EQ(ErrorTextNow(), "editFlagBits");
  PutBack();
  EXPECT_EQ(g_boxes, std::vector<std::string>{});
  // An application that keeps check boxes on keeps them.
  SysIntSet(sysvar::AuxStat, 17);
  EXPECT_EQ(ReorgAction(), err::FeatureRemoved);
  EXPECT_EQ(SysIntGet(sysvar::AuxStat), 17);
  EXPECT_EQ(SysIntGet(sysvar::User01), 42);
}

TEST_F(ReorgActionTest, ChoicesArePresetAndRunAndTheStateIsPutBack) {
  InstallReorgDialog(&Dialog);
  testsupport::WriteFile(current_ / "notes.txt", "n");
  testsupport::WriteFile(current_ / "items.FD", "");
  // No backup folder yet: a backup is due, and Backup comes checked.
  g_choice = 4;
  EXPECT_EQ(ReorgAction(), 0);
  EXPECT_EQ(g_offered,
            std::vector<std::string>{"UnLock,Reorg.,Backup,Restore|Reorg. Options|7|7|17"});
  EXPECT_EQ(testsupport::ReadFile(current_ / "Backups/notes.txt"), "n");
  EXPECT_EQ(g_boxes, std::vector<std::string>{"Process Completed Succesfully"});
  PutBack();

  // Backed up today: not due. A cancel runs nothing; a refusal is given back.
  g_offered.clear();
  g_boxes.clear();
  g_answer = err::UserCanceled;
  EXPECT_EQ(ReorgAction(), err::UserCanceled);
  g_answer = 0;
  g_choice = 4 | 8;
  EXPECT_EQ(ReorgAction(), err::BadInputData);
  EXPECT_EQ(g_offered.size(), 2u);
  EXPECT_EQ(g_offered[0], "UnLock,Reorg.,Backup,Restore|Reorg. Options|3|3|17");
  EXPECT_EQ(g_boxes, std::vector<std::string>{});
  PutBack();
}

}  // namespace
}  // namespace rt
