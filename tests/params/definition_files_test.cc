// Definition files read as keyed lines: keys by line kind, whole lines,
// and loads that leave the queue as they found it when they fail.
#include "params/definition_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/env_slots.h"
#include "foundation/limits.h"
#include "foundation/string_area.h"
#include "tests/params/definitions_fixture.h"

namespace rt {
namespace {

class DefinitionFilesTest : public DefinitionsTest {
 protected:
  // The lines of `key` loaded into the queue, in file order; removed again.
  std::vector<std::string> Lines(const std::string& file, uint16_t kind, uint16_t key) {
    const LineLoad load = LoadKeyedLines(Bytes(file), kind, key, kLineQueue);
    std::vector<std::string> lines;
    if (load.code != 0) return {"<code " + std::to_string(load.code) + ">"};
    for (uint16_t i = 0; i < load.count; i++) {
      lines.push_back(Str(NewestLine(kLineQueue, load.count, i)));
    }
    DropNewestLines(kLineQueue, load.count);
    return lines;
  }
};

TEST_F(DefinitionFilesTest, KeysAndDataPartsByKind) {
  File("A.PPN", "01 FD$=A\r\n 1 SET$=B\r\n02 OTHER\r\nOn X\r\nSi Y\r\n1\r\n");
  File("A.PAN", "x010102030405A|\r\nx020101\r\n");
  File("A.DAT", "0007 rest\r\n0017\r\n");
  struct Case {
    const char* file;
    uint16_t kind;
    uint16_t key;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      // A blank in the key reads as "0": " 1" and "01" are key 1; "On" and
      // "Si" are no key at all, and a line of one digit is key 1.
      {"A.PPN", 1, 1, {"FD$=A", "SET$=B", ""}},
      {"A.PPN", 1, 2, {"OTHER"}},
      {"A.PPN", 1, 0, {"<code 65535>"}},
      {"A.PPN", 0, 0, {"01 FD$=A", " 1 SET$=B", "02 OTHER", "On X", "Si Y", "1"}},
      {"A.PPN", 9, 0, {"01 FD$=A", " 1 SET$=B", "02 OTHER", "On X", "Si Y", "1"}},  // as kind 0
      // Kind 2 keys on characters 1-2 and drops the line's last character.
      {"A.PAN", 2, 1, {"0102030405A"}},
      {"A.PAN", 2, 2, {"010"}},
      {"A.DAT", 3, 7, {"rest"}},
      {"A.DAT", 4, 0, {"07 rest", "17"}},
      {"A.DAT", 6, 70, {"0007 rest"}},  // key "0007 " reads "00070"
      {"MISSING.PPN", 1, 1, {"<code 65535>"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(c.file, c.kind, c.key), c.lines) << c.file << " kind " << c.kind;
  }
  EXPECT_EQ(EnvCount(kLineQueue), 0);
}

TEST_F(DefinitionFilesTest, NamesWithAFolderAndDefinitionPaths) {
  File("B.PPN", "01 X\r\n");
  EXPECT_EQ(Lines(Path("B.PPN"), 1, 1), std::vector<std::string>{"X"});
  AreaMark mark;
  EXPECT_EQ(Str(DefinitionFileName(T("MENU"), 9)), "MENU.PMT");
  EXPECT_EQ(Str(DefinitionFileName(T(""), 1)), "");
  std::string expected = folder_.path() + "/B.PPN";  // in runtime form
  for (char& c : expected) c = c == '/' ? '\\' : c;
  EXPECT_EQ(Str(DefinitionPath(T("B"), 1)), expected);
}

// A line is read whole or not at all: one past the buffer is an error naming
// the file and the line, and the lines pushed before it are taken back.
TEST_F(DefinitionFilesTest, LongLineIsAnErrorNamingFileAndLine) {
  const std::string fd = "01 FD$=" + std::string(kDefinitionLineMax, 'N');
  File("LONG.PPN", "01 A\r\n" + fd + "\r\n01 B\r\n");
  EnvPush(kLineQueue, T("earlier"));
  const LineLoad load = LoadKeyedLines(T("LONG.PPN"), 1, 1, kLineQueue);
  EXPECT_EQ(load.code, err::StringTooLong);
  EXPECT_NE(ErrorTextNow().find("LONG.PPN, line 2"), std::string::npos) << ErrorTextNow();
  EXPECT_EQ(EnvCount(kLineQueue), 1);
  EXPECT_EQ(Str(EnvTop(kLineQueue)), "earlier");
  // Exactly the buffer's length is still one line.
  File("EDGE.PPN", "01 " + std::string(kDefinitionLineMax - 3, 'x') + "\r\n");
  EXPECT_EQ(Lines("EDGE.PPN", 1, 1)[0].size(), kDefinitionLineMax - 3);
  EnvPop(kLineQueue);
}

// A load that fills the arena ends with 159 and takes back what it pushed.
TEST_F(DefinitionFilesTest, FullArenaEndsTheLoadWith159) {
  std::string text;
  for (int i = 0; i < 40; i++) text += "01 " + std::string(2000, 'v') + "\r\n";
  File("BIG.PPN", text);
  const uint16_t before = EnvCount(kLineQueue);
  const LineLoad load = LoadKeyedLines(T("BIG.PPN"), 1, 1, kLineQueue);
  EXPECT_EQ(load.code, err::StrOutBound);
  EXPECT_EQ(load.count, 0);
  EXPECT_EQ(EnvCount(kLineQueue), before);
  EXPECT_NE(ErrorTextNow().find("BIG.PPN"), std::string::npos);
}

TEST_F(DefinitionFilesTest, WholeFileDropsTheNewestLinesFirst) {
  File("W.TXT", "one\r\ntwo\r\n");
  EnvPush(kLineQueue, T("old"));
  EnvPush(kLineQueue, T("stale"));
  const LineLoad load = LoadWholeFile(T("W.TXT"), 1);
  EXPECT_EQ(load.code, 0);
  EXPECT_EQ(load.count, 2);
  EXPECT_EQ(Str(EnvGet(kLineQueue, 0)), "old");
  EXPECT_EQ(Str(NewestLine(kLineQueue, 2, 0)), "one");
  EXPECT_EQ(Str(NewestLine(kLineQueue, 2, 1)), "two");
  DropNewestLines(kLineQueue, 3);
  EXPECT_EQ(EnvCount(kLineQueue), 0);
}

}  // namespace
}  // namespace rt
