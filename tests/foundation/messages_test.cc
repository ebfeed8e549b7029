#include "foundation/messages.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/error_log.h"
#include "foundation/message_table.h"
#include "foundation/string_area.h"
#include "platform/file_faults.h"
#include "tests/foundation/temp_folder.h"

namespace rt {
namespace {

// An error slice carries its code in len, so it is printed as "<error n>" rather than read through
// its pointer.
std::string Str(TextSlice t) {
  return t.is_error() ? "<error " + std::to_string(t.len) + ">" : std::string(t.ptr, t.len);
}

class MessagesTest : public TempFolderTest {};

// No language file is written into the temporary folder, so every answer comes from the built-in
// table.
TEST_F(MessagesTest, BuiltInTexts) {
  struct Case {
    const char* reference;
    std::string want;
  } cases[] = {
      {"0031", "Process not defined"},
      {"0031 Other", "Other"},  // no language file: the inline default
      {"0069", ""},
      {"9999", ""},
      {"", ""},
      {"0001", "Unable to initialize String area"},
      {"0008", "Warning "},
      {"0011", "Yy,Nn"},
      {"0019", ".,'0123456789.-D',' NY','  ,NO,YES'"},
      {"0033",
       "Remember your Safety Copies\n\r\xBF"
       "Do you want to Close Program? (%i Screens, %i Windows)"},
      {"0039", "Continue?"},
      {"0040", "View Log?"},
      {"0089", "Relative,Secuential,Delimited,List"},
      {"0090", "Database access"},
      {"0110", "'Reports','\tCreate New,[$]','\tReports,[$]%APNAME%report.ppn'"},
      {"0120", "'Help','\tHelp,Help','\tAbout,Help About'"},
      {"0130", "Exit,Print,Save"},
  };
  for (const Case& c : cases) EXPECT_EQ(Str(MessageText(T(c.reference))), c.want) << c.reference;
  // An error slice given as the reference comes back with the same code.
  EXPECT_EQ(SliceStatus(MessageText(ErrorText(163))), 163);
}

// Every number that has a text finds its own entry: the text stands right
// after the number and one space, and runs to the TAB that ends the entry.
TEST(MessageTableTest, EachNumberFindsItsOwnEntry) {
  // Numbers 1 to 200 are tried, and exactly 111 of them have built-in texts.
  int found = 0;
  for (int n = 1; n <= 200; ++n) {
    char reference[12];
    std::snprintf(reference, sizeof reference, "%04d", n);
    const TextSlice text = BuiltInMessage(T(reference));
    if (text.len == 0) continue;
    ++found;
    // The table stores each entry as four digits and one space before its text, so the five bytes
    // before the text spell the reference.
    EXPECT_EQ(std::string(text.ptr - 5, 5), std::string(reference) + " ") << reference;
    EXPECT_EQ(text.ptr[text.len], '\t') << reference;
  }
  EXPECT_EQ(found, 111);
}

// Codes without a name, such as 0, 121, 182, 186 and 65535, all give "Undefined".
TEST(ErrorNameTest, NamesByCode) {
  struct Case {
    Code code;
    const char* want;
  } cases[] = {
      {0, "Undefined"},
      {100, "Undefined"},
      {121, "Undefined"},
      {122, "User Canceled"},
      {127, "Out of Data"},
      {128, "Type Mismatch"},
      {145, "OUTOFMEMORY"},
      {148, "FEATUREREMOVED"},
      {164, "File Not Found"},
      {175, "Permission Denied"},
      {181, "Variable ScreenField"},
      {182, "Undefined"},
      {183, "Data Already exist"},
      {185, "Graphic Support Low"},
      {186, "Undefined"},
      {65535, "Undefined"},
  };
  for (const Case& c : cases) EXPECT_EQ(Str(ErrorName(c.code)), c.want) << c.code;
}

// Codes below 50 give no error text; 0 gives the success message and 50 gives the warning word.
TEST_F(MessagesTest, ErrorMessagesAssembleTheirParts) {
  EXPECT_EQ(Str(ErrorMessage(0)), "Process Completed Succesfully");
  EXPECT_EQ(Str(ErrorMessage(50)), "Warning ");
  EXPECT_EQ(Str(ErrorMessage(121)), "Undefined");
  EXPECT_EQ(Str(ErrorMessage(122)), "User Canceled");
  // 65535 asks for the latched error. With none latched, the result is "Error" followed by the
  // name for no error.
  EXPECT_EQ(Str(ErrorMessage(65535)), "Error Undefined");

  LatchError(2, mod::Streams, err::FileNotFound, 0);
  SetErrorText(err::FileNotFound, T("X.DAT"), false);
  // With an error latched, the message reads "Error <name>(<module>): <error text>".
  EXPECT_EQ(Str(ErrorMessage(164)), "Error File Not Found(Streams): X.DAT");
  EXPECT_EQ(Str(ErrorMessage(65535)), "Error File Not Found(Streams): X.DAT");
  // Codes 121 and 126 give the stored error text alone.
  EXPECT_EQ(Str(ErrorMessage(121)), "X.DAT");
  EXPECT_EQ(Str(ErrorMessage(126)), "X.DAT");
  EXPECT_EQ(Str(ErrorMessage(124)), "Undef.Warning");

  LatchError(2, mod::None, err::OutOfMemory, 0);
  SetErrorText(0, T(""), false);
  // Module None drops the parentheses, and an empty error text drops the colon and text.
  EXPECT_EQ(Str(ErrorMessage(65535)), "Error OUTOFMEMORY");
}

// Records what a box was asked to show and answers as scripted.
struct BoxLog {
  std::vector<std::string> captions;
  std::vector<std::string> texts;
  std::vector<int> kinds;
  BoxButton answer = BoxButton::Ok;
};
// The log is global because the box owner is a plain function pointer with no context argument.
BoxLog g_log;

BoxButton FakeOwner(TextSlice caption, TextSlice text, int kind, bool owned) {
  // Boxes raised through ShowMessage are expected to pass owned as true.
  EXPECT_TRUE(owned);
  g_log.captions.push_back(Str(caption));
  g_log.texts.push_back(Str(text));
  g_log.kinds.push_back(kind);
  return g_log.answer;
}

class MessageBoxTest : public MessagesTest {
 protected:
  // SetUp installs the fake owner after the base setup, so every box in these tests is captured.
  void SetUp() override {
    MessagesTest::SetUp();
    g_log = BoxLog{};
    SetMessageBoxOwner(FakeOwner);
  }
  void TearDown() override {
    SetMessageBoxOwner(nullptr);
    MessagesTest::TearDown();
  }
};

// Ok, Retry and Yes answer 'Y', No answers 'N', Cancel answers 3 and None answers 0. Kind 3 gets
// the caption "Fatal Error Ocurred", kinds 1 and 4 get "Information Message", and every other
// kind, 9 included, gets "Information Request".
TEST_F(MessageBoxTest, AnswersAndDefaultCaptions) {
  struct Case {
    int kind;
    BoxButton button;
    char want;
    const char* caption;
  } cases[] = {
      {0, BoxButton::Ok, 'Y', "Information Request"},
      {1, BoxButton::Ok, 'Y', "Information Message"},
      {2, BoxButton::Cancel, 3, "Information Request"},
      {3, BoxButton::Ok, 'Y', "Fatal Error Ocurred"},
      {4, BoxButton::Retry, 'Y', "Information Message"},
      {5, BoxButton::No, 'N', "Information Request"},
      {5, BoxButton::Yes, 'Y', "Information Request"},
      {6, BoxButton::Cancel, 3, "Information Request"},
      {9, BoxButton::Ok, 'Y', "Information Request"},
      {0, BoxButton::None, 0, "Information Request"},
  };
  for (const Case& c : cases) {
    g_log = BoxLog{};
    g_log.answer = c.button;
    // An empty caption asks for the default caption of the kind.
    EXPECT_EQ(ShowMessage(T("text"), T(""), c.kind), c.want) << "kind " << c.kind;
    ASSERT_EQ(g_log.captions.size(), 1u);
    EXPECT_EQ(g_log.captions[0], c.caption) << "kind " << c.kind;
    EXPECT_EQ(g_log.kinds[0], c.kind);
  }
  ShowMessage(T("text"), T("Mine"), 1);
  EXPECT_EQ(g_log.captions.back(), "Mine");

  g_log.answer = BoxButton::Yes;
  EXPECT_TRUE(AskYesNo(T("Sure?")));
  // AskYesNo raises a box of kind 5 and is true only for the Yes answer.
  EXPECT_EQ(g_log.kinds.back(), 5);
  g_log.answer = BoxButton::No;
  EXPECT_FALSE(AskYesNo(T("Sure?")));
  g_log.answer = BoxButton::None;
  EXPECT_FALSE(AskYesNo(T("Sure?")));
}

TEST_F(MessageBoxTest, ErrorBoxShowsOnceAndDropsTheErrorText) {
  LatchError(2, mod::DataFile, err::FileNotFound, 0);
  SetErrorText(err::FileNotFound, T("CLIENTS.DAT"), false);
  EnvSet(slot::kMessagesGroup, slot::kLogName, T("CVlog.txt"));
  // ShowError must leave the string area where it found it, so the assembled text is not left
  // pushed.
  const uint16_t mark = Mark();
  EXPECT_EQ(ShowError(err::FileNotFound), err::FileNotFound);
  EXPECT_EQ(Mark(), mark);
  ASSERT_EQ(g_log.texts.size(), 1u);
  EXPECT_EQ(g_log.texts[0], "Error File Not Found(DataFile): CLIENTS.DAT");
  EXPECT_EQ(g_log.captions[0], "Fatal Error Ocurred");
  EXPECT_EQ(g_log.kinds[0], box::kStop);
  // Showing the error clears the stored error text but keeps the log name in the same slot group.
  EXPECT_EQ(Str(EnvGet(slot::kMessagesGroup, slot::kErrorText)), "");
  EXPECT_EQ(Str(EnvGet(slot::kMessagesGroup, slot::kLogName)), "CVlog.txt");

  // Code 0 shows the success message with the "Information Message" caption and warning kind.
  ShowError(0);
  EXPECT_EQ(g_log.texts[1], "Process Completed Succesfully");
  EXPECT_EQ(g_log.captions[1], "Information Message");
  EXPECT_EQ(g_log.kinds[1], box::kWarning);
}

// With no owner installed, a box prints "caption: text" to stderr and answers 'Y'.
TEST_F(MessagesTest, StandInPrintsCaptionAndText) {
  testing::internal::CaptureStderr();
  const char answer = ShowMessage(T("Delete Record(s)?"), T(""), box::kYesNo);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Information Request: Delete Record(s)?\n");
  EXPECT_EQ(answer, 'Y');
}

TEST_F(MessagesTest, LanguageNamesAndFiles) {
  // Index 0 means no recognised language; SetDefaultLanguage sets "EN", which is index 1.
  EXPECT_EQ(LanguageIndex(), 0);
  ASSERT_EQ(SetDefaultLanguage(), 0);
  EXPECT_EQ(Str(EnvGet(0, slot::kLanguage)), "EN");
  EXPECT_EQ(LanguageIndex(), 1);
  struct Case {
    const char* name;
    uint16_t index;
    const char* want;
  } cases[] = {
      {"HELP.HLP", 1, "HELP_en.HLP"},
      {"A.B.C", 1, "A_en.B.C"},
      {"HELP", 4, "HELP_de"},
      {"HELP.HLP", 0, "HELP.HLP"},
      {"HELP.HLP", 9, "HELP.HLP"},
      {"HELP.HLP", 65535, "HELP_en.HLP"},
      {"DIR.X\\HELP.HLP", 2, "DIR.X\\HELP_es.HLP"},
  };
  // The language code, in lower case after an underscore, goes in before the first dot of the last
  // path part: "A.B.C" with index 1 gives "A_en.B.C", and a name without a dot gets it at the end.
  // Index 0 or 9 leaves the name as it is. Index 65535 uses the current language.
  for (const Case& c : cases) {
    EXPECT_EQ(Str(LanguageFileName(T(c.name), c.index)), c.want) << c.name << " " << c.index;
  }
  EnvSet(0, slot::kLanguage, T("IT"));
  EXPECT_EQ(LanguageIndex(), 5);
  EXPECT_EQ(Str(LanguageFileName(T("X.HLP"), 65535)), "X_it.HLP");
  EnvSet(0, slot::kLanguage, T("it"));
  // The lookup is case-sensitive, so "it" is not recognised and gives index 0.
  EXPECT_EQ(LanguageIndex(), 0);
}

TEST_F(MessagesTest, ErrorLogEntriesAndTheirFailures) {
  ASSERT_EQ(ErrorLogEntry(T("first"), T("err.log")), 0);
  ASSERT_EQ(ErrorLogEntry(T("second"), T("err.log")), 0);
  // Each entry is a star banner, a date and time line ending in " - User:0", the text, and a
  // closing line of stars, all with CRLF endings.
  const std::string log = Read("err.log");
  const std::string banner = "*****************************\r\n Date:";
  ASSERT_EQ(log.compare(0, banner.size(), banner), 0);
  const size_t user = log.find(" - User:0\r\nfirst\r\n**********************\r\n\r\n");
  ASSERT_NE(user, std::string::npos);
  // Date:MM-DD-YYYY - Time:HH:MM:SS
  EXPECT_EQ(log.substr(banner.size() + 2, 1), "-");
  EXPECT_EQ(log.substr(banner.size() + 10, 8), " - Time:");
  EXPECT_NE(log.find("second\r\n**********************\r\n\r\n", user), std::string::npos);

  // An empty log name is refused before any file is opened.
  EXPECT_EQ(ErrorLogEntry(T("x"), T("")), err::BadInputData);
  // An injected EACCES on open is reported as err::FileNotFound, and the file name is stored as
  // the error text.
  platform::testing::FailNext(platform::testing::Fault::Open, 1, EACCES);
  EXPECT_EQ(ErrorLogEntry(T("x"), T("err.log")), err::FileNotFound);
  EXPECT_EQ(Str(EnvGet(slot::kMessagesGroup, slot::kErrorText)), "err.log");
  // An injected ENOSPC on write is reported as err::FileIO.
  platform::testing::FailNext(platform::testing::Fault::Write, 1, ENOSPC);
  EXPECT_EQ(ErrorLogEntry(T("x"), T("full.log")), err::FileIO);
  // Faults are cleared so they cannot hit a later test.
  platform::testing::ClearFaults();
}

TEST_F(MessagesTest, FailedCheckLogsAndEnds) {
  // A passing check writes nothing to the assertion log.
  Assert(true, T("never shown"));
  EXPECT_EQ(Read(kAssertionLog), "");
  // A failing check prints the message and ends the process; EXPECT_DEATH runs it in a child.
  EXPECT_DEATH(Assert(false, T("table 7 damaged")), "Assertion Fail: table 7 damaged");
  // The log written by the child stays in the temporary folder, so the parent can read it.
  const std::string log = Read(kAssertionLog);
  EXPECT_NE(log.find(" - User:0\r\ntable 7 damaged\r\n**********************\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace rt
