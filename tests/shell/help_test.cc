// Logs, the about box and help: which file a line or entry goes to and what
// it reads, and what the operator sees when asking for help.
#include "shell/help.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "foundation/error_log.h"
#include "foundation/messages.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "paths/file_system.h"
#include "paths/path_parts.h"
#include "platform/file_faults.h"
#include "shell/actions.h"
#include "shell/trace_log.h"
#include "tests/params/definitions_fixture.h"
#include "tests/support/scoped_env.h"

namespace rt {
namespace {

// Filled by Record with one "caption|text" entry per box shown; SetUp empties it so each test sees
// only the boxes it caused.
std::vector<std::string> g_boxes;  // "caption|text"

// Installed as the message box owner, so no real box opens: it keeps the caption and text, ignores
// the two other arguments and answers Ok as if the operator had confirmed.
BoxButton Record(TextSlice caption, TextSlice text, int, bool) {
  g_boxes.push_back(std::string(View(caption)) + "|" + std::string(View(text)));
  return BoxButton::Ok;
}

class HelpTest : public DefinitionsTest {
 protected:
  // The application code CV0001 and language EN are what the expected names derive from:
  // CVlog.txt, CVHELP_en.HLP and CVindex.html. Moving into current_ sends relative names there,
  // and saved_ lets TearDown return.
  void SetUp() override {
    DefinitionsTest::SetUp();
    ASSERT_EQ(EnvSet(0, slot::kAppName, T("CV0001")), 0);
    ASSERT_EQ(EnvSet(0, slot::kLanguage, T("EN")), 0);
    ASSERT_TRUE(getcwd(saved_, sizeof saved_) != nullptr);
    ASSERT_EQ(chdir(current_.path().c_str()), 0);
    SetMessageBoxOwner(&Record);
    InstallLogHooks();
    g_boxes.clear();
  }
  // Undoes SetUp: drops the box owner and the log hooks, and clears injected faults so one left
  // unused cannot fail a call in the next test, before returning to the saved folder.
  void TearDown() override {
    SetMessageBoxOwner(nullptr);
    InstallErrorLogHooks(ErrorLogHooks{});
    platform::testing::ClearFaults();
    EXPECT_EQ(chdir(saved_), 0);
    DefinitionsTest::TearDown();
  }
  // The runtime's path of a file of the data folder.
  std::string InData(const std::string& name) const {
    // Str copies the joined path into a std::string while mark is still in scope.
    AreaMark mark;
    return Str(JoinPath(Bytes(folder_.path()), Bytes(name)));
  }
  // Reads from the working folder current_, whereas InData names a file of the data folder
  // folder_.
  std::string Local(const std::string& name) const {
    return testsupport::ReadFile(current_ / name);
  }

  testsupport::TempFolder current_;
  char saved_[4096] = {};
};

TEST_F(HelpTest, TraceLinesFollowTheTraceBits) {
  AreaMark mark;
  EXPECT_EQ(Str(LogFileName()), "CVlog.txt");
  testsupport::WriteFile(current_ / "CVlog.txt", "old\r\n");
  // Trace 1 lets only level 1 lines through, so "two" is dropped; Trace 3 sets both bits 1 and 2,
  // so the same level 2 line is then written.
  SysIntSet(sysvar::Trace, 1);
  TraceLine(T("one"), 1);
  TraceLine(T("two"), 2);
  // ErrorText of FileNotFound is the text "Error #164", traced like any other line.
  TraceLine(ErrorText(err::FileNotFound), 1);
  EXPECT_EQ(Local("CVlog.txt"), "old\r\none\r\nError #164\r\n");
  SysIntSet(sysvar::Trace, 3);
  TraceLine(T("two"), 2);
  EXPECT_EQ(Local("CVlog.txt"), "old\r\none\r\nError #164\r\ntwo\r\n");

  // Starting a log names it and deletes what it held.
  testsupport::WriteFile(current_ / "run.log", "stale");
  // The file is deleted at once and is created again only by the next traced line.
  StartLog(T("run.log"));
  EXPECT_EQ(Str(LogFileName()), "run.log");
  EXPECT_FALSE(FileExists(T("run.log")));
  TraceLine(T("fresh"), 1);
  EXPECT_EQ(Local("run.log"), "fresh\r\n");
}

TEST_F(HelpTest, ErrorLogEntriesAreDatedByTheRuntimeClock) {
  // The runtime clock reads these variables, so 20240305 and 123456 become 03-05-2024 (month first
  // in EN) and 12:34:56.
  testsupport::ScopedEnv today("CORVANE_TODAY", "20240305");
  testsupport::ScopedEnv now("CORVANE_NOW", "123456");
  // An empty file name writes to the default log, CVlog.txt in the working folder.
  ASSERT_EQ(ErrorLogEntry(T("went wrong"), T("")), 0);
  const std::string entry =
      "*****************************\r\n Date:03-05-2024 - Time:12:34:56 - User:0\r\n"
      "went wrong\r\n**********************\r\n\r\n";
  EXPECT_EQ(Local("CVlog.txt"), entry);
  // Day first where the language writes dates so.
  ASSERT_EQ(EnvSet(0, slot::kLanguage, T("ES")), 0);
  ASSERT_EQ(ErrorLogEntry(T("x"), T("err.log")), 0);
  EXPECT_NE(Local("err.log").find("Date:05-03-2024"), std::string::npos);

  // Only the next open fails; the entry is refused as FileNotFound and the error text names the
  // file.
  platform::testing::FailNext(platform::testing::Fault::Open, 1, EACCES);
  EXPECT_EQ(ErrorLogEntry(T("x"), T("err.log")), err::FileNotFound);
  EXPECT_EQ(ErrorTextNow(), "err.log");
}

TEST_F(HelpTest, AboutBoxAndHelpPages) {
  AreaMark mark;
  ASSERT_EQ(EnvSet(0, slot::kAppDescription, T("Corvane sample")), 0);
  SysIntSet(sysvar::Precis, 2);
  ASSERT_EQ(HelpAction(T("About")), 0);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].substr(0, g_boxes[0].find('|')), "About Box");
  for (const char* part :
       {"(c) 2017", "Corvane sample", "Version 2.20.0, language EN", "\r\n2\r\n", "Build 1700"}) {
    EXPECT_NE(g_boxes[0].find(part), std::string::npos) << part;
  }

  // No page: the box names the application's own page.
  g_boxes.clear();
  // Help with no argument looks for the application's page; with none in the data folder the box
  // names CVindex.html.
  ASSERT_EQ(DispatchAction(T("Help"), &DefaultDispatcher), 0);
  EXPECT_EQ(g_boxes, std::vector<std::string>{"Help Pages|Help Page not defined\r\nCVindex.html"});

  // The application's page first, then the general one; either is opened,
  // which is the removed feature, and no box is shown.
  for (const char* page : {"CVindex.html", "index.html"}) {
    SCOPED_TRACE(page);
    File(page, "<html>");
    g_boxes.clear();
    EXPECT_EQ(Str(HelpFilePath(T(page))), InData(page));
    ASSERT_EQ(HelpAction(T("")), 0);
    EXPECT_EQ(g_boxes, std::vector<std::string>{});
    EXPECT_EQ(ErrorTextNow(), "ProcessChild");
    // Removing the page lets the next round find only index.html, which shows the general page is
    // the fallback.
    std::filesystem::remove(Path(page));
  }
  EXPECT_EQ(OpenPage(T("x.html")), err::FeatureRemoved);
}

TEST_F(HelpTest, HelpFilesAreFoundByNameOrLanguageAndShowKeyedPages) {
  AreaMark mark;
  // Line kind 1 up to key 100 ("KK data"), kind 3 above ("KKKK data").
  File("CVHELP_en.HLP",
       "03 Customers\r\n03 Pick a customer.\r\n03 Enter saves.\r\n04 Other\r\n"
       "0150 Big key\r\n0150 Kind three\r\n");
  testsupport::WriteFile(current_ / "local.hlp", "01 Here\r\n");
  // An empty name resolves to the application's help file with the language suffix, looked up in
  // the data folder.
  EXPECT_EQ(Str(HelpFilePath(T(""))), InData("CVHELP_en.HLP"));
  EXPECT_EQ(Str(HelpFilePath(T("local.hlp"))), Str(JoinPath(CurrentFolder(), T("local.hlp"))));
  EXPECT_EQ(Str(HelpFilePath(T("none.hlp"))), "");

  // The plain name finds the _en file. Under key 3 the first line gives the caption and the later
  // lines, joined by CRLF, the text; "04 Other" is left out. Key 150 is read with four digits.
  ASSERT_EQ(HelpPageBox(T("CVHELP.HLP,3")), 0);
  ASSERT_EQ(HelpPageBox(T("CVHELP.HLP,150")), 0);
  EXPECT_EQ(g_boxes, (std::vector<std::string>{"Customers|Pick a customer.\r\nEnter saves.",
                                               "Big key|Kind three"}));
  // An unknown key and a missing file both give FileNotFound, and the error text is the file part
  // before the comma.
  for (const char* missing : {"CVHELP.HLP,7", "none.hlp,3"}) {
    EXPECT_EQ(HelpPageBox(T(missing)), err::FileNotFound) << missing;
    EXPECT_EQ(ErrorTextNow(), std::string(missing).substr(0, std::string(missing).find(',')));
  }
  EXPECT_EQ(g_boxes.size(), 2u);
}

}  // namespace
}  // namespace rt
