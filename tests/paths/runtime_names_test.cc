// %NAME% expansion of the runtime names, and the expansion loop's
// ending in every case where the Part as written would hang or grow.
#include "paths/runtime_names.h"

#include <chrono>
#include <string>

#include "tests/paths/paths_fixture.h"

namespace rt {
namespace {

using RuntimeNamesTest = PathsTest;

std::string Expand(const std::string& text) {
  AreaMark mark;
  uint16_t before = Mark();
  TextSlice result = ExpandRuntimeNames(Txt(text));
  // One entry for a result, none for an error.
  EXPECT_EQ(Mark(), before + (result.is_error() ? 0 : 1)) << text;
  return S(result);
}

TEST_F(RuntimeNamesTest, ApplicationPrefix) {
  Slot(slot::kAppName, "CV0001");
  EXPECT_EQ(S(ApplicationPrefix()), "CV");
  Slot(slot::kAppName, "SALES:kept");
  EXPECT_EQ(S(ApplicationPrefix()), "SA");
  Slot(slot::kAppName, "X");
  EXPECT_EQ(S(ApplicationPrefix()), "X");
}

TEST_F(RuntimeNamesTest, ExpandRuntimeNames) {
  Slot(slot::kCommandLine, "prog /X:1");
  Slot(slot::kAppName, "CV0001");
  Slot(slot::kAppDescription, "Corvane");
  Slot(slot::kLanguage, "EN");
  Slot(slot::kDataFolders, "C:\\D");
  Slot(slot::kDocsFolder, "C:\\Docs");
  Slot(slot::kHelpFolder, "C:\\D\\Help");
  Slot(slot::kDatabase, "h,db,'Ann',pw");
  struct Case {
    std::string text;
    std::string expanded;
  };
  const Case cases[] = {
      {"%APNAME%MENU", "CVMENU"},
      {"%APNAME%CLCUSR.DAT", "CVCLCUSR.DAT"},
      {"%NOPE%X", "X"},  // unknown names disappear
      {"%DATABASE_USER%", "Ann"},
      {"%DATABASE_HOST%", "H"},  // NormalizeWord: unquoted is upper-cased
      {"%DATABASE_PASSW%", "PW"},
      {"%COMMANDLINE%", "prog /X:1"},
      {"%APDESCRIP%/%LANGMODULE%", "Corvane/EN"},
      // Name k stands for slot (0,k), as the Part says: DOCPATH is slot (0,5),
      // the data folder list, and DATAPATH slot (0,6), the documents folder.
      {"%DOCPATH%;%DATAPATH%;%HELPPATH%", "C:\\D;C:\\Docs;C:\\D\\Help"},
      {"%apname%x", "x"},  // names are exact
      {"%APNAME%%APNAME%", "CVCV"},
      {"a%APNAME%b%APNAME%c", "aCVbCVc"},
      {"50%", "50%"},  // a single "%" stays
      {"", ""},
      {"no names", "no names"},
      {"%%APNAME%", "%%APNAME%"},  // an empty name ends the expansion
      // A name inside quotes cannot be replaced: it stays, and the rest goes on.
      {"'%APNAME%'", "'%APNAME%'"},
      {"'%APNAME%' %APNAME%", "'%APNAME%' CV"},
      {"'50%' %APNAME%", "'50%' CV"},
      {"\"%NOPE%\"x", "\"%NOPE%\"x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.expanded) << c.text;
  AreaMark mark;
  EXPECT_EQ(S(ExpandRuntimeNames(ErrorText(145))), "<error 145>");
}

TEST_F(RuntimeNamesTest, ExpansionAlwaysEnds) {
  struct Case {
    std::string data_path;  // slot (0,6), which DATAPATH names
    std::string help_path;  // slot (0,7), which HELPPATH names
    std::string text;
    std::string expanded;
  };
  const std::string big(40000, 'b');
  const Case cases[] = {
      {"%DATAPATH%", "", "%DATAPATH%x", "%DATAPATH%x"},  // names itself: left in place
      {"%DATAPATH%x", "", "%DATAPATH%", "<error 146>"},  // would grow without end
      {"x%DATAPATH%", "", "a %DATAPATH% b", "<error 146>"},
      {"'%DATAPATH%'", "", "%DATAPATH%", "'%DATAPATH%'"},         // self, but quoted: ends
      {"%HELPPATH%", "%DATAPATH%", "%DATAPATH%", "<error 146>"},  // a circle
      {"%HELPPATH%", "h", "<%DATAPATH%>", "<h>"},                 // a chain is fine
      {"'", "", "%DATAPATH% %APNAME%", "' %APNAME%"},             // an opened quote hides the rest
      {big, "", "%DATAPATH%", big},
      {big, "", "%DATAPATH%%DATAPATH%", "<error 146>"},                     // past 65535 bytes
      {"%HELPPATH%%HELPPATH%", "%DATAPATH%", "%DATAPATH%", "<error 146>"},  // doubling
  };
  for (const Case& c : cases) {
    Slot(slot::kAppName, "CV0001");
    Slot(slot::kDocsFolder, c.data_path);
    Slot(slot::kHelpFolder, c.help_path);
    auto start = std::chrono::steady_clock::now();
    std::string expanded = Expand(c.text);
    EXPECT_TRUE(expanded == c.expanded)
        << c.data_path.substr(0, 20) << " " << c.text << " gave " << expanded.substr(0, 40) << " ("
        << expanded.size() << " bytes)";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.text;
  }
}

TEST_F(RuntimeNamesTest, ManyNamesLeftInPlaceKeepTheStringArea) {
  Slot(slot::kAppName, "CV0001");
  Slot(slot::kDatabase, "host");
  std::string quoted;
  for (int i = 0; i < 300; i++) quoted += "'%DATABASE_HOST%' ";
  EXPECT_EQ(Expand(quoted + "%APNAME%"), quoted + "CV");
  // 300 distinct unknown names, each removed in a pass of its own.
  std::string names, hosts;
  for (int i = 0; i < 300; i++) {
    names += "%DATABASE_HOST%%N" + std::to_string(i) + "%";
    hosts += "HOST";
  }
  EXPECT_EQ(Expand(names), hosts);
}

}  // namespace
}  // namespace rt
