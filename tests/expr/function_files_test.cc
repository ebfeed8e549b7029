// File and stream functions: reads and writes of named files and streams,
// checked stream numbers, FILESEL closing only its own streams, and failed
// writes that leave the file as it was and nothing beside it.
#include <dirent.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_faults.h"
#include "tests/expr/evaluate_fixture.h"
#include "tests/support/run_program.h"

namespace rt {
namespace {

class FunctionFilesTest : public EvaluateTest {
 protected:
  // Clearing the injected faults here stops any fault still armed at the end of one test from
  // failing a write in the next test.
  void TearDown() override {
    platform::testing::ClearFaults();
    EvaluateTest::TearDown();
  }

  // Wraps the full path in single quotes so that the expression sees it as a text literal, e.g.
  // "'<folder>/a.txt'".
  std::string Quoted(const std::string& name) const {
    return "'" + folder_.path() + "/" + name + "'";
  }

  // Reads the whole file in binary mode, so CR LF pairs come back unchanged; a file that cannot be
  // opened gives the empty string.
  std::string Contents(const std::string& name) const {
    std::ifstream in(folder_.path() + "/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  // Lists the folder's names in readdir order, leaving out "." and "..", so a test can show that
  // no extra file was left beside the target.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    DIR* dir = opendir(folder_.path().c_str());
    while (dirent* e = readdir(dir)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(dir);
    return names;
  }

  testsupport::TempFolder folder_;
};

TEST_F(FunctionFilesTest, NamedFiles) {
  const std::string f = Quoted("a.txt");
  EXPECT_EQ(Eval("WRITE(" + f + ";65533;'hello')"), "0");
  EXPECT_EQ(Eval("READ$(" + f + ")"), "\"hello\"");
  EXPECT_EQ(Eval("WRITE(" + f + ";65535;'!')"), "0");
  // Together with the write above, this turns "hello" into "Jello!": the '!' lands after the fifth
  // byte and the 'J' replaces byte 0.
  EXPECT_EQ(Eval("WRITE(" + f + ";0;'J')"), "0");
  EXPECT_EQ(Eval("READ$(" + f + ")"), "\"Jello!\"");
  // The second and third arguments are an offset and a count: from byte 1 of "Jello!", three bytes
  // give "ell".
  EXPECT_EQ(Eval("READ$(" + f + ";1;3)"), "\"ell\"");
  EXPECT_EQ(Eval("READ$(" + f + ";4;9)"), "\"\"") << "fewer bytes than asked";
  EXPECT_EQ(Eval("READ$(" + Quoted("none") + ")"), "\"\"");
  EXPECT_EQ(Eval("FN#FLEN(" + f + ")"), "6");
  EXPECT_EQ(Eval("FN#FLEN(" + Quoted("none") + ")"), "0");
  EXPECT_EQ(Eval("WRITE(" + f + ";65533;5)"), "error 128");
  EXPECT_EQ(Eval("WRITE(" + f + ";70000;'x')"), "error 168");
  // The named variables, as lines that run back as an expression file.
  EXPECT_EQ(Eval("A=7;B$='x';WRITE(" + Quoted("v.dat") + ";65534;'A,B$')"), "0");
  EXPECT_EQ(Contents("v.dat"), "A=7\r\nB$='x'\r\n");
  EXPECT_EQ(Contents("a.txt"), "Jello!");
}

TEST_F(FunctionFilesTest, FailedWritesLeaveTheFileAsItWas) {
  const std::string f = Quoted("a.txt");
  ASSERT_EQ(Eval("WRITE(" + f + ";65533;'original')"), "0");
  platform::testing::FailNext(platform::testing::Fault::Write, 1, ENOSPC);
  // A failed write and then a failed rename each give error 131; the checks below show that the
  // first content survives both and that no second file is left.
  EXPECT_EQ(Eval("WRITE(" + f + ";65533;'replacement')"), "error 131");
  platform::testing::FailNext(platform::testing::Fault::Rename, 1, EIO);
  EXPECT_EQ(Eval("WRITE(" + f + ";65533;'replacement')"), "error 131");
  EXPECT_EQ(Contents("a.txt"), "original");
  EXPECT_EQ(Entries(), std::vector<std::string>{"a.txt"}) << "nothing is left beside it";
}

TEST_F(FunctionFilesTest, StreamsAreChecked) {
  const std::string f = Quoted("s.txt");
  ASSERT_EQ(Eval("WRITE(" + f + ";65533;'abcdef')"), "0");
  // FILESEL opens the file on a stream and returns the stream's number, here 3; the reads and the
  // write below go through S instead of the path.
  EXPECT_EQ(Eval("S=FILESEL(" + f + ")"), "3");
  EXPECT_EQ(Eval("READ$(S;0;4)"), "\"abcd\"");
  // A count of 0 returns a flag as text: "0" here with two bytes unread, and "1" after the read of
  // those last two bytes.
  EXPECT_EQ(Eval("READ$(S;65535;0)"), "\"0\"");
  EXPECT_EQ(Eval("READ$(S;65535;2)"), "\"ef\"");
  EXPECT_EQ(Eval("READ$(S;65535;0)"), "\"1\"");
  EXPECT_EQ(Eval("WRITE(S;65535;'g')"), "0");
  // FILESEL on its own open stream closes it and returns 0; S is then an empty slot, so every use
  // of S in the loop below fails.
  EXPECT_EQ(Eval("FILESEL(S)"), "0");
  EXPECT_EQ(Contents("s.txt"), "abcdefg");
  // Numbers outside 0..39, empty slots, streams FILESEL did not open.
  for (const char* bad : {"READ$(99;0;10)", "READ$(-1;0;1)", "READ$(S;0;1)", "WRITE(40;0;'x')",
                          "WRITE(S;0;'x')", "FILESEL(S)", "FILESEL(1)", "FILESEL(99)"}) {
    EXPECT_EQ(Eval(bad), "error 168") << bad;
  }
  // The rejected calls left the stream's file unchanged.
  EXPECT_EQ(Contents("s.txt"), "abcdefg");
}

}  // namespace
}  // namespace rt
