// The argument join, normalisation and option values.
#include "paths/command_line.h"

#include <string>
#include <vector>

#include "tests/paths/paths_fixture.h"

namespace rt {
namespace {

using CommandLineTest = PathsTest;

std::string Join(std::vector<const char*> argv) {
  AreaMark mark;
  return S(ArgumentJoin(static_cast<int>(argv.size()), argv.data()));
}

TEST_F(CommandLineTest, ArgumentJoin) {
  struct Case {
    std::vector<const char*> argv;  // argv[0] is not joined
    std::string joined;
  };
  const Case cases[] = {
      {{"corvane"}, ""},
      {{"corvane", "\\p\\corvane", "-apname:X", "--trace:1"}, "\\p\\corvane -apname:X --trace:1"},
      {{"corvane", "\\p\\corvane", "/X:1\r"}, "\\p\\corvane /X:1"},  // last byte <= CR
      {{"corvane", "\\p\\corvane", "/X:1\n"}, "\\p\\corvane /X:1"},
      {{"corvane", "\\p\\corvane", "a "}, "\\p\\corvane 'a '"},        // a space is above CR, kept
      {{"corvane", "\\p\\corvane", "", "/X:1"}, "\\p\\corvane /X:1"},  // empty adds nothing
      // The program path as app/main.cc passes it, quoted when it holds a space.
      {{"corvane", "\"\\my apps\\corvane\"", "/X:1"}, "\"\\my apps\\corvane\" /X:1"},
      {{"corvane", "\\o'x\\corvane"}, "\"\\o'x\\corvane\""},  // an unpaired quote
      {{"corvane", "/usr/bin/corvane"}, "\\usr\\bin\\corvane"},
      // Native paths as option values: runtime form, quoted.
      {{"c", "p", "/DPATH:/srv/apps/Corvane"}, "p /DPATH:'\\srv\\apps\\Corvane'"},
      {{"c", "p", "-FILE=/tmp/x y.txt"}, "p -FILE='\\tmp\\x y.txt'"},
      {{"c", "p", "--DPATH:/srv/o'brien"}, "p --DPATH:\"\\srv\\o'brien\""},
      {{"c", "p", "/DPATH:/a'b\"c"}, "p /DPATH:\\a'b\"c"},  // both quotes: left as it is
      {{"c", "p", "/DPATH:/srv/a:b"}, "p /DPATH:'\\srv\\a:b'"},
      {{"c", "p", "/DPATH:C:\\Apps"}, "p /DPATH:'C:\\Apps'"},  // a drive's ":" too
      {{"c", "p", "/DPATH:c:"}, "p /DPATH:'c:'"},
      {{"c", "p", "/RUN:CV:1"}, "p /RUN:CV:1"},
      // Values the shell unquoted get their quotes back.
      {{"c", "p", "/APNAME:ab cd"}, "p /APNAME:'ab cd'"},
      {{"c", "p", "/APNAME:'ab  cd'"}, "p /APNAME:'ab  cd'"},  // already quoted
      {{"c", "p", "/APNAME:it's"}, "p /APNAME:\"it's\""},
      {{"c", "p", "my file.txt"}, "p 'my file.txt'"},
      // Relative native paths as option values, in every form: runtime form,
      // quoted. So is any value with a "/" that starts no option name.
      {{"c", "p", "/DPATH:../apps"}, "p /DPATH:'..\\apps'"},
      {{"c", "p", "--DPATH=../apps"}, "p --DPATH='..\\apps'"},
      {{"c", "p", "--DPATH:../apps"}, "p --DPATH:'..\\apps'"},
      {{"c", "p", "-dpath=my apps/Data/"}, "p -dpath='my apps\\Data\\'"},
      {{"c", "p", "/DPATH:./o'brien/x"}, "p /DPATH:\".\\o'brien\\x\""},
      {{"c", "p", "-RUN:Report X/Y"}, "p -RUN:'Report X\\Y'"},
      // Options written together, a quoted value and a drive stay as they are.
      {{"c", "p", "/TRACE:1/APNAME:X"}, "p /TRACE:1/APNAME:X"},
      {{"c", "p", "/TRACE:1/apname=X"}, "p /TRACE:1/apname=X"},
      {{"c", "p", "/TRACE:1/help"}, "p /TRACE:1/help"},
      {{"c", "p", "/TRACE:1/?"}, "p /TRACE:1/?"},
      {{"c", "p", "/DPATH:../x/Run"}, "p /DPATH:../x/Run"},  // "Run" names an option
      {{"c", "p", "/DPATH:'../apps'"}, "p /DPATH:'../apps'"},
      {{"c", "p", "/DPATH:C:/apps"}, "p /DPATH:'C:/apps'"},
      // A native file argument; options that only look like paths stay.
      {{"c", "p", "/home/u/data.txt"}, "p \\home\\u\\data.txt"},
      {{"c", "p", "/HELP", "/?", "/tmp"}, "p /HELP /? /tmp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Join(c.argv), c.joined) << c.argv.size() << " " << c.joined;
  }
}

TEST_F(CommandLineTest, ArgumentJoinTooLongGives146) {
  std::string huge = "/APNAME:" + std::string(70000, 'A');
  EXPECT_EQ(Join({"c", "p", huge.c_str()}), "<error 146>");
  std::string fits(65533, 'A');
  EXPECT_EQ(Join({"c", "p", fits.c_str()}).size(), 65535u);
}

TEST_F(CommandLineTest, NormalizeCommandLine) {
  struct Case {
    std::string line;
    std::string stored;
  };
  const Case cases[] = {
      {"prog.exe  -apname:X   --trace:1", "prog.exe /apname:X /trace:1"},
      {" \t prog.exe\t ", "prog.exe"},
      {"prog        /X:1", "prog /X:1"},
      {"prog -a --b ---c", "prog /a /b /-c"},
      {"prog.exe /a-b:1", "prog.exe /a-b:1"},  // a "-" inside a word stays
      // Double spaces inside quotes stay, and normalising ends.
      {"prog /APNAME:'ab  cd'  /X:1", "prog /APNAME:'ab  cd' /X:1"},
      {"prog /APNAME:\"a    b\"", "prog /APNAME:\"a    b\""},
      {"prog /APNAME:'ab   cd", "prog /APNAME:'ab   cd"},  // never closed
      {"prog /APNAME:'x -y' -z", "prog /APNAME:'x -y' /z"},
      {"", ""},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(NormalizeCommandLine(Txt(c.line)), 0) << c.line;
    EXPECT_EQ(S(EnvGet(0, slot::kCommandLine)), c.stored) << c.line;
  }
  EXPECT_EQ(NormalizeCommandLine(ErrorText(146)), 146);
}

TEST_F(CommandLineTest, OptionNames) {
  EXPECT_EQ(S(OptionName(0)), "");
  EXPECT_EQ(S(OptionName(1)), "?;HELP");
  EXPECT_EQ(S(OptionName(opt::DPath)), "DPATH");
  EXPECT_EQ(S(OptionName(opt::Passw)), "PASSW");
  EXPECT_EQ(S(OptionName(20)), "");
}

TEST_F(CommandLineTest, OptionValues) {
  struct Case {
    std::string line;
    uint16_t option;
    std::string value;
  };
  const Case cases[] = {
      {"prog.exe  -apname:X   --trace:1", opt::ApName, "X"},  // the lower-case retry
      {"prog.exe  -apname:X   --trace:1", opt::Trace, "1"},
      {"prog /APNAME:'ab cd'", opt::ApName, "ab cd"},  // quoted: case kept
      {"prog /APNAME:abc", opt::ApName, "ABC"},
      {"prog /MODE:PRNTOFILE", opt::Mode, "PRNTOFILE"},
      {"prog APNAME=Y", opt::ApName, "Y"},
      {"prog /TRACE:1/APNAME:X", opt::ApName, "X"},
      {"prog /DPATH:'\\srv\\Apps'", opt::DPath, "\\srv\\Apps"},
      {"prog /XAPNAME:1", opt::ApName, ""},
      {"prog", opt::ApName, ""},
      {"prog /APNAME:X", 0, ""},
      {"prog /APNAME:X", 20, ""},
      // Option 1 is "YES" when one of its names stands alone.
      {"prog /HELP", opt::Help, "YES"},
      {"prog /?", opt::Help, "YES"},
      {"prog -help /X:1", opt::Help, "YES"},
      {"prog /HELPER", opt::Help, ""},
      {"prog /APNAME:'/HELP'", opt::Help, ""},
      {"prog", opt::Help, ""},
  };
  for (const Case& c : cases) {
    CommandLine(c.line);
    AreaMark mark;
    EXPECT_EQ(S(OptionValue(c.option)), c.value) << c.line << " #" << c.option;
  }
}

TEST_F(CommandLineTest, TraceOptionInEveryForm) {
  for (const char* arg : {"-trace:256", "--TRACE:256", "/trace:256", "/TRACE:256", "-TRACE=256"}) {
    std::vector<const char*> argv{"corvane", "\\p\\corvane", arg};
    AreaMark mark;
    ASSERT_EQ(NormalizeCommandLine(ArgumentJoin(3, argv.data())), 0);
    EXPECT_EQ(S(OptionValue(opt::Trace)), "256") << arg;
  }
}

// A "/" ends an unquoted value: the relative path is read whole, and the
// options written together after it are still apart.
TEST_F(CommandLineTest, RelativeNativePathOptionInEveryForm) {
  for (const char* arg :
       {"/DPATH:../apps", "--DPATH=../apps", "--DPATH:../apps", "-dpath=../apps"}) {
    std::vector<const char*> argv{"corvane", "\\p\\corvane", arg, "/TRACE:1/APNAME:X"};
    AreaMark mark;
    ASSERT_EQ(NormalizeCommandLine(ArgumentJoin(4, argv.data())), 0);
    EXPECT_EQ(S(OptionValue(opt::DPath)), "..\\apps") << arg;
    EXPECT_EQ(S(OptionValue(opt::Trace)), "1") << arg;
    EXPECT_EQ(S(OptionValue(opt::ApName)), "X") << arg;
  }
}

TEST_F(CommandLineTest, NativePathOptionReadsInRuntimeForm) {
  std::vector<const char*> argv{"corvane", "\\p\\corvane", "/DPATH:/srv/Apps/my corvane",
                                "/APNAME:SALES"};
  AreaMark mark;
  ASSERT_EQ(NormalizeCommandLine(ArgumentJoin(4, argv.data())), 0);
  EXPECT_EQ(S(OptionValue(opt::DPath)), "\\srv\\Apps\\my corvane");
  EXPECT_EQ(S(OptionValue(opt::ApName)), "SALES");
}

TEST_F(CommandLineTest, OptionPresent) {
  struct Case {
    std::string line;
    const char* names;
    bool present;
  };
  const Case cases[] = {
      {"prog /h", "H", true},
      {"prog /X:1 /H:no", "H", true},  // with a value too
      {"prog /TRACE:1/h", "H", true},
      {"prog /HOST:x /HH", "H", false},
      {"prog /APNAME:'/h'", "H", false},  // inside quotes
      {"prog /version", "VERSION", true},
      {"prog /x:1 /?", "?;HELP", true},
      {"prog /Help&X=1", "?;HELP", true},
      {"prog", "?;HELP", false},
  };
  for (const Case& c : cases) {
    CommandLine(c.line);
    EXPECT_EQ(OptionPresent(T(c.names)), c.present) << c.line << " " << c.names;
  }
}

TEST_F(CommandLineTest, NamedValues) {
  CommandLine("prog /foo:bar /ABC:1 /Mixed:2");
  AreaMark mark;
  EXPECT_EQ(S(NamedValue(T("Foo"))), "BAR");  // "F" is below "`": retried in lower case
  EXPECT_EQ(S(NamedValue(T("FOO"))), "BAR");  // upper first: retried in lower case
  EXPECT_EQ(S(NamedValue(T("abc"))), "1");    // lower first: retried in upper case
  EXPECT_EQ(S(NamedValue(T("Mixed"))), "2");
  EXPECT_EQ(S(NamedValue(T(""))), "");
}

TEST_F(CommandLineTest, OptionPosition) {
  struct Case {
    std::string line;
    uint16_t position;
  };
  const Case cases[] = {
      {"prog /MODE:PRNTOFILE", 2}, {"prog /MODE:admin", 1},  // unquoted values are upper-cased
      {"prog /MODE:'admin'", 0},   {"prog /MODE:OTHER", 0}, {"prog", 0},
  };
  for (const Case& c : cases) {
    CommandLine(c.line);
    EXPECT_EQ(OptionPosition(opt::Mode, T("ADMIN,PRNTOFILE")), c.position) << c.line;
  }
}

TEST_F(CommandLineTest, ProgramPathItem) {
  struct Case {
    std::string line;
    uint16_t flags;
    std::string item;
  };
  const Case cases[] = {
      {"\"\\my apps\\corvane\" file.txt /X:1", 0, "\\my apps\\corvane"},
      {"\"\\my apps\\corvane\" file.txt /X:1", 1, "file.txt"},
      {"\"\\my apps\\corvane\" file.txt /X:1", 2, "\\my apps"},
      {"\"\\my apps\\corvane\" file.txt /X:1", 3, ""},
      {"C:\\A\\prog.exe /X:1", 1, ""},  // an option is no file argument
      {"C:\\A\\prog.exe /X:1", 2, "C:\\A"},
      {"C:\\A\\prog.exe 'C:\\my docs\\f.txt'", 3, "C:\\my docs"},
      {"C:\\prog.exe", 2, "C:\\"},  // the root keeps its backslash
      {"prog.exe", 2, ""},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    CommandLine(c.line);
    AreaMark mark;
    EXPECT_EQ(S(ProgramPathItem(c.flags)), c.item) << c.line << " flags " << c.flags;
  }
}

}  // namespace
}  // namespace rt
