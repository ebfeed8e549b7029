// Folder kinds, searching folder lists, path expansion and the
// folder set-up of start-up.
#include "paths/folders.h"

#include <string>

#include "foundation/env_slots.h"
#include "tests/paths/paths_fixture.h"

namespace rt {
namespace {

using FoldersTest = PathsTest;

// The tree's parent folder in runtime form.
std::string Parent(const std::string& runtime) {
  // Cuts at the last backslash, so "\\tmp\\run" becomes "\\tmp".
  return runtime.substr(0, runtime.rfind('\\'));
}

TEST_F(FoldersTest, FolderOf) {
  struct Case {
    std::string command_line;
    std::string data, docs, help, database;  // slots (0,5), (0,6), (0,7), (0,11)
    uint16_t kind;
    std::string folder;  // "@" stands for the current folder
  };
  // Kind 1 is the program's folder from the command line, with quotes and switches stripped. Kind
  // 2 is the data slot as stored, 4 the docs slot or else the current folder, and 5 the help slot
  // or else the first data folder plus "\\Help". Kinds 6 and 7 give a Backups folder; 7 adds the
  // database host upper-cased and the quoted name as written. Kinds 0 and 8 give empty text.
  const Case cases[] = {
      {"C:\\prog\\corvane.exe", "C:\\D", "", "", "", 1, "C:\\prog"},
      {"\"C:\\my apps\\corvane\" /X:1", "", "", "", "", 1, "C:\\my apps"},
      {"\\work\\bin\\corvane", "", "", "", "", 1, "\\work\\bin"},
      {"C:\\prog\\corvane.exe", "C:\\D", "", "", "", 2, "C:\\D"},
      {"C:\\prog\\corvane.exe", "C:\\a, C:\\b", "", "", "", 2, "C:\\a, C:\\b"},
      // APPPATH_DATA: against the data folder from drive F on, else the docs.
      {"G:\\app\\prog.exe", "G:\\app", "", "", "", 3, "G:\\data"},
      {"g:\\app\\prog.exe", "G:\\app\\x", "C:\\Docs\\y", "", "", 3, "G:\\app\\data"},
      {"C:\\app\\prog.exe", "C:\\app\\x", "C:\\Docs\\y", "", "", 3, "C:\\Docs\\data"},
      {"\\work\\corvane", "\\work", "", "", "", 3, "@\\..\\data"},
      {"C:\\p.exe", "", "C:\\Docs", "", "", 4, "C:\\Docs"},
      {"C:\\p.exe", "", "", "", "", 4, "@"},
      {"C:\\p.exe", "C:\\D", "", "C:\\H", "", 5, "C:\\H"},
      {"C:\\p.exe", "C:\\D", "", "", "", 5, "C:\\D\\Help"},
      {"C:\\p.exe", "C:\\a, C:\\b", "", "", "", 5, "C:\\a\\Help"},
      {"C:\\p.exe", "", "C:\\Docs", "", "", 6, "C:\\Docs\\Backups"},
      {"C:\\p.exe", "", "", "", "", 6, "@\\Backups"},
      {"C:\\p.exe", "", "", "", "", 7, "@\\Backups"},
      {"C:\\p.exe", "", "", "", "srv,'Sales DB',u", 7, "@\\Backups\\SRV\\Sales DB"},
      {"C:\\p.exe", "C:\\D", "", "", "", 0, ""},
      {"C:\\p.exe", "C:\\D", "", "", "", 8, ""},
  };
  // Each case writes all four slots, an empty value included, so nothing carries over from the
  // previous case.
  for (const Case& c : cases) {
    CommandLine(c.command_line);
    Slot(slot::kDataFolders, c.data);
    Slot(slot::kDocsFolder, c.docs);
    Slot(slot::kHelpFolder, c.help);
    Slot(slot::kDatabase, c.database);
    std::string expected = c.folder;
    if (expected.starts_with("@")) expected = RootRuntime() + expected.substr(1);
    // FolderOf returns ".." already resolved, so "\\tmp\\run\\..\\data" is expected as
    // "\\tmp\\data".
    if (expected.ends_with("\\..\\data")) expected = Parent(RootRuntime()) + "\\data";
    AreaMark mark;
    uint16_t before = Mark();
    TextSlice folder = FolderOf(c.kind);
    // Exactly one entry is left: the result.
    EXPECT_EQ(Mark(), before + 1) << c.command_line << " kind " << c.kind;
    // A 300-byte text pushed after the call must not change the returned slice. The result must
    // therefore be an entry of its own, not space that later pushes reuse.
    RepeatText(T("#"), 300);
    EXPECT_EQ(S(folder), expected) << c.command_line << " kind " << c.kind;
  }
}

TEST_F(FoldersTest, InFolder) {
  Slot(slot::kHelpFolder, "C:\\H");
  AreaMark mark;
  // The name is joined onto the folder of the given kind; an unknown kind such as 99 returns the
  // name unchanged.
  EXPECT_EQ(S(InFolder(T("h.hlp"), folder::Help)), "C:\\H\\h.hlp");
  EXPECT_EQ(S(InFolder(T("x"), 99)), "x");
}

TEST_F(FoldersTest, FindInFolders) {
  Folder("A");
  Folder("B");
  Folder("my dir");
  Write("A/one.dat");
  Write("A/both.dat");
  Write("B/two.dat");
  Write("B/both.dat");
  Write("here.dat");
  Write("my dir/sp.dat");
  struct Case {
    std::string folders, name, found;
  };
  // The current folder is searched first, then the list items from left to right, so "both.dat"
  // comes from A. Items may be quoted, padded with spaces, empty or end in a backslash. A hit
  // returns the folder joined with the name as given, keeping its case and any wildcard. A name
  // with its own folder part is joined to the first folder without resolving "..". An over-long
  // name gives empty text, and an over-long folder item is skipped.
  const Case cases[] = {
      {"C:\\A,C:\\B", "two.dat", "C:\\B\\two.dat"},
      {"C:\\A,C:\\B", "both.dat", "C:\\A\\both.dat"},
      {"C:\\A,C:\\B", "TWO.DAT", "C:\\B\\TWO.DAT"},  // found ignoring case
      {"C:\\A,C:\\B", "here.dat", "here.dat"},       // the current folder first
      {"C:\\A,C:\\B", "none.dat", ""},
      {"", "two.dat", ""},
      {"C:\\A, 'C:\\my dir'", "sp.dat", "C:\\my dir\\sp.dat"},
      {"C:\\A,,C:\\B", "two.dat", "C:\\B\\two.dat"},
      {"C:\\A\\,C:\\B\\", "two.dat", "C:\\B\\two.dat"},
      {"C:\\A,C:\\B", "", ""},
      {"C:\\A,C:\\B", "t*.dat", "C:\\B\\t*.dat"},  // ListFiles finds it
      {"C:\\A,C:\\B", "C:\\B\\two.dat", "C:\\B\\two.dat"},
      {"C:\\A,C:\\B", "..\\B\\two.dat", "C:\\A\\..\\B\\two.dat"},
      {"C:\\A,C:\\B", std::string(400, 'x'), ""},
      {"C:\\" + std::string(400, 'x') + ",C:\\B", "two.dat", "C:\\B\\two.dat"},
  };
  for (const Case& c : cases) {
    AreaMark mark;
    uint16_t before = Mark();
    TextSlice found = FindInFolders(Txt(c.folders), Txt(c.name));
    // The result is the one entry left, and stays intact under new entries.
    EXPECT_EQ(Mark(), before + 1) << c.name.substr(0, 30);
    RepeatText(T("#"), 300);
    EXPECT_EQ(S(found), c.found) << c.folders.substr(0, 30) << " / " << c.name.substr(0, 30);
  }
  AreaMark mark;
  // An error name comes back unchanged.
  EXPECT_EQ(S(FindInFolders(T("C:\\A"), ErrorText(146))), "<error 146>");
}

TEST_F(FoldersTest, ExpandPath) {
  // TMPDIR and both spellings of SystemRoot are removed, so the fallbacks and the unset-variable
  // case below do not depend on the machine.
  ScopedEnv tmpdir("TMPDIR", nullptr);
  ScopedEnv root("SystemRoot", nullptr);
  ScopedEnv upper_root("SYSTEMROOT", nullptr);
  // The app name "CV0001" gives %APNAME% the value "CV".
  Slot(slot::kAppName, "CV0001");
  Slot(slot::kDataFolders, "C:\\D");
  Slot(slot::kHelpFolder, "C:\\H");
  struct Case {
    const char* temp;  // the TEMP variable, or null for unset
    std::string text;
    std::string expanded;
  };
  // Environment names match in any case, and "/" in their values becomes "\\". APPPATH names need
  // exact case, and unknown or unset names vanish. A value containing its own name that would keep
  // growing ends in error 146; a value that is just its own name is left in place.
  const Case cases[] = {
      {"/tmp/xyz", "%TEMP%\\x", "\\tmp\\xyz\\x"},
      {"/tmp/xyz", "%temp%\\x", "\\tmp\\xyz\\x"},  // lower-case match
      {"/tmp/xyz", "%Temp%\\x", "\\tmp\\xyz\\x"},
      {"/tmp/xyz", "'%TEMP%'", "'\\tmp\\xyz'"},  // replaced plainly, quotes or not
      {"/tmp/xyz", "%APPPATH_HELP%h.hlp", "C:\\Hh.hlp"},
      {"/tmp/xyz", "%APPPATH_DEFAULT%\\%APNAME%CLCUSR.DAT", "C:\\D\\CVCLCUSR.DAT"},
      {"/tmp/xyz", "%apppath_help%x", "x"},  // APPPATH names are exact
      {"/tmp/xyz", "%NOPE%%TEMP%", "\\tmp\\xyz"},
      {"/tmp/xyz", "%SYSTEMROOT%x", "x"},  // a listed variable that is unset
      {"/tmp/xyz", "50%", "50%"},
      {"/tmp/xyz", "%APNAME%CLCFIX.DAT", "CVCLCFIX.DAT"},
      {"/tmp/%TEMP%", "%TEMP%\\x", "<error 146>"},  // would grow without end
      {"%TEMP%", "%TEMP%\\x", "%TEMP%\\x"},         // names itself: left in place
      {nullptr, "%TEMP%", "\\tmp"},                 // TEMP unset: "/tmp"
  };
  for (const Case& c : cases) {
    ScopedEnv temp("TEMP", c.temp);
    AreaMark mark;
    EXPECT_EQ(S(ExpandPath(Txt(c.text))), c.expanded) << c.text;
  }
  // With TEMP unset, the TMPDIR value is used, spaces included, ahead of the "/tmp" default.
  ScopedEnv temp("TEMP", nullptr);
  ScopedEnv dir("TMPDIR", "/var/tmp dir");
  AreaMark mark;
  EXPECT_EQ(S(ExpandPath(T("%TEMP%\\f"))), "\\var\\tmp dir\\f");
}

TEST_F(FoldersTest, StartupFileNamesAreExpandedAndFound) {
  Folder("APPS");
  Write("APPS/cvclcusr.dat");
  Slot(slot::kAppName, "CV0001");
  Slot(slot::kDataFolders, "C:\\APPS");
  AreaMark mark;
  // The expanded name matches the lower-case file on disk ignoring case and comes back in its
  // expanded spelling. The missing CLCFIX file gives empty text.
  EXPECT_EQ(S(FindInFolders(EnvGet(0, slot::kDataFolders), ExpandPath(T("%APNAME%CLCUSR.DAT")))),
            "C:\\APPS\\CVCLCUSR.DAT");
  EXPECT_EQ(S(FindInFolders(EnvGet(0, slot::kDataFolders), ExpandPath(T("%APNAME%CLCFIX.DAT")))),
            "");
}

TEST_F(FoldersTest, FolderSetup) {
  struct Case {
    std::string command_line;
    std::string data, help, docs;  // slots (0,5), (0,7) and (0,6) before
    uint16_t mode;
    Code code;
    std::string data_after, help_after;  // "@" stands for the current folder
    std::string made;                    // a folder the set-up made
  };
  // Bit 1 keeps a stored data folder or else takes the program's folder, and fills an empty help
  // slot with data plus "\\Help". Bit 2 takes the /DPATH switch, in any case and with "/" or "-",
  // or else "..\\APPS". It upper-cases unquoted values, keeps quoted ones as written and resets
  // help to follow. Modes with both or neither low bit, such as 0, 3 and 11, return 163 and leave
  // the slots alone.
  const Case cases[] = {
      {"C:\\prog\\corvane.exe", "", "", "", 1, 0, "C:\\prog", "C:\\prog\\Help", ""},
      {"C:\\prog\\corvane.exe", "C:\\D", "", "", 1, 0, "C:\\D", "C:\\D\\Help", ""},
      {"C:\\prog\\corvane.exe", "C:\\D", "C:\\H", "", 1, 0, "C:\\D", "C:\\H", ""},
      {"C:\\prog\\corvane.exe", "", "", "", 5, 0, "C:\\prog", "C:\\prog\\Help",
       ""},  // bit 4 is no mode bit
      // Mode 2: DPATH, or "..\APPS" next to the current folder; the help
      // folder follows the data folder.
      {"C:\\p.exe /DPATH:'C:\\defs'", "C:\\D", "C:\\D\\Help", "", 2, 0, "C:\\defs",
       "C:\\defs\\Help", ""},
      {"C:\\p.exe", "C:\\D", "C:\\D\\Help", "", 2, 0, "@\\..\\APPS", "@\\..\\APPS\\Help", ""},
      {"C:\\p.exe /DPATH:.\\defs", "C:\\D", "", "", 2, 0, "@\\DEFS", "@\\DEFS\\Help", ""},
      {"C:\\p.exe /DPATH:..\\defs", "C:\\D", "", "", 2, 0, "@\\..\\DEFS", "@\\..\\DEFS\\Help", ""},
      {"C:\\p.exe -dpath:defs", "C:\\D", "", "", 2, 0, "DEFS", "DEFS\\Help", ""},
      {"C:\\p.exe /DPATH:'C:\\my apps\\o''x'", "", "", "", 2, 0, "C:\\my apps\\o''x",
       "C:\\my apps\\o''x\\Help", ""},
      // Other modes change nothing.
      {"C:\\p.exe", "C:\\D", "C:\\H", "", 0, 163, "C:\\D", "C:\\H", ""},
      {"C:\\p.exe", "C:\\D", "C:\\H", "", 3, 163, "C:\\D", "C:\\H", ""},
      {"C:\\p.exe", "C:\\D", "C:\\H", "", 11, 163, "C:\\D", "C:\\H", ""},
      // Bit 8: the backup folder is made when missing.
      {"C:\\prog\\corvane.exe", "", "", "", 9, 0, "C:\\prog", "C:\\prog\\Help", "Backups"},
      {"C:\\prog\\corvane.exe", "", "", "", 9, 0, "C:\\prog", "C:\\prog\\Help", "Backups"},
      {"C:\\p.exe", "C:\\D", "", "C:\\docs\\x y", 9, 0, "C:\\D", "C:\\D\\Help", "docs/x y/Backups"},
      {"C:\\p.exe /DPATH:'C:\\E'", "C:\\D", "", "C:\\docs2", 10, 0, "C:\\E", "C:\\E\\Help",
       "docs2/Backups"},
      {"C:\\p.exe", "C:\\D", "", "C:\\file\\x", 9, 65535, "C:\\D", "C:\\D\\Help", ""},
  };
  // "file" is a plain file, so the last case's docs path "C:\\file\\x" cannot hold a Backups
  // folder and gives 65535, while the slots are still set.
  Write("file");
  for (const Case& c : cases) {
    CommandLine(c.command_line);
    Slot(slot::kDataFolders, c.data);
    Slot(slot::kHelpFolder, c.help);
    Slot(slot::kDocsFolder, c.docs);
    // "@\\.." is checked before "@" and its four characters dropped, so "@\\..\\APPS\\Help"
    // becomes the root's parent plus "\\APPS\\Help". In the other order the expectation would keep
    // a literal "\\..".
    auto resolve = [&](std::string s) {
      if (s.starts_with("@\\..")) return Parent(RootRuntime()) + s.substr(4);
      if (s.starts_with("@")) return RootRuntime() + s.substr(1);
      return s;
    };
    EXPECT_EQ(FolderSetup(c.mode), c.code) << c.command_line << " mode " << c.mode;
    EXPECT_EQ(S(EnvGet(0, slot::kDataFolders)), resolve(c.data_after)) << c.command_line;
    EXPECT_EQ(S(EnvGet(0, slot::kHelpFolder)), resolve(c.help_after)) << c.command_line;
    if (!c.made.empty()) {
      EXPECT_TRUE(IsFolder(c.made)) << c.command_line;
    }
  }
}

}  // namespace
}  // namespace rt
