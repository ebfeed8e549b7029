// Splitting and joining paths, resolving "..", file-kind folders.
#include "paths/path_parts.h"

#include <string>

#include "tests/paths/paths_fixture.h"

namespace rt {
namespace {

using PathPartsTest = PathsTest;

TEST_F(PathPartsTest, PathParts) {
  struct Case {
    std::string path;
    uint16_t parts;
    std::string result;
  };
  // The second argument is a set of bits: 1 drive, 2 folder, 4 name and 8 extension. The chosen
  // parts are joined in path order, so 5 gives "C:f", 12 gives "f.txt" and 0 gives empty text. The
  // extension is whatever follows the last point after the last backslash.
  const Case cases[] = {
      {"C:\\A\\B\\f.txt", 1, "C:"},
      {"C:\\A\\B\\f.txt", 2, "\\A\\B"},
      {"C:\\A\\B\\f.txt", 3, "C:\\A\\B"},
      {"C:\\A\\B\\f.txt", 4, "f"},
      {"C:\\A\\B\\f.txt", 5, "C:f"},
      {"C:\\A\\B\\f.txt", 6, "\\A\\B\\f"},
      {"C:\\A\\B\\f.txt", 7, "C:\\A\\B\\f"},
      {"C:\\A\\B\\f.txt", 8, "txt"},
      {"C:\\A\\B\\f.txt", 12, "f.txt"},
      {"C:\\A\\B\\f.txt", 15, "C:\\A\\B\\f.txt"},
      {"C:\\A\\B\\f.txt", 0, ""},
      {"C:\\A.B\\f", 8, ""},  // the point is before the last backslash
      {"C:\\A.B\\f", 15, "C:\\A.B\\f"},
      // A file in a root keeps the root's backslash.
      {"C:\\f.txt", 15, "C:\\f.txt"},
      {"C:\\f.txt", 3, "C:\\"},
      {"C:\\f.txt", 7, "C:\\f"},
      {"C:\\f.txt", 2, "\\"},
      {"\\f.txt", 15, "\\f.txt"},
      {"\\f.txt", 3, "\\"},
      {"C:f.txt", 1, "C:"},
      {"C:f.txt", 15, "C:f.txt"},
      {"f.txt", 3, ""},
      {"f.txt", 15, "f.txt"},
      {"f", 8, ""},
      {"C:\\A\\B\\", 4, ""},
      {"C:\\A\\B\\", 3, "C:\\A\\B"},
      {"", 15, ""},
      // A ":" after a backslash is part of a name, not a drive.
      {"\\srv\\a:b\\f", 1, ""},
      {"\\srv\\a:b\\f", 3, "\\srv\\a:b"},
      // Spaces, quotes, "..", several points.
      {"C:\\my docs\\..\\f.tar.gz", 3, "C:\\my docs\\.."},
      {"C:\\my docs\\..\\f.tar.gz", 4, "f.tar"},
      {"C:\\my docs\\..\\f.tar.gz", 8, "gz"},
      {"C:\\it's\\f.txt", 3, "C:\\it's"},
      {"C:\\it's\\f.txt", 12, "f.txt"},
      {"'C:x'\\f", 1, ""},  // the drive's ":" is looked for outside quotes
      {"\\\\server\\share\\f.dat", 3, "\\\\server\\share"},
  };
  for (const Case& c : cases) {
    AreaMark mark;
    EXPECT_EQ(S(PathParts(Txt(c.path), c.parts)), c.result) << c.path << " bits " << c.parts;
  }
  AreaMark mark;
  // Error input is passed through as the result.
  EXPECT_EQ(S(PathParts(ErrorText(163), 15)), "<error 163>");
}

TEST_F(PathPartsTest, JoinPath) {
  struct Case {
    std::string a, b, joined;
  };
  // One backslash goes between the parts unless either side already has one; when both do, both
  // are kept. "/" outside quotes becomes "\\", and when one side is empty the other is returned. A
  // bare drive "C:" still gets a backslash added.
  const Case cases[] = {
      {"C:\\A", "x.dat", "C:\\A\\x.dat"},
      {"C:\\A\\", "\\x", "C:\\A\\\\x"},  // both separators are kept
      {"C:\\A\\", "x", "C:\\A\\x"},
      {"C:\\A", "\\x", "C:\\A\\x"},
      {"", "x", "x"},
      {"C:\\A", "", "C:\\A"},
      {"", "", ""},
      {"a/b", "c", "a\\b\\c"},
      {"a", "b/c/d.txt", "a\\b\\c\\d.txt"},
      {"C:", "x", "C:\\x"},
      {"'a/b'", "c", "'a/b'\\c"},  // a "/" inside quotes stays
      {"C:\\my docs", "f g.txt", "C:\\my docs\\f g.txt"},
  };
  for (const Case& c : cases) {
    AreaMark mark;
    EXPECT_EQ(S(JoinPath(Txt(c.a), Txt(c.b))), c.joined) << c.a << " + " << c.b;
  }
  AreaMark mark;
  // An error on either side is the result.
  EXPECT_EQ(S(JoinPath(ErrorText(145), T("x"))), "<error 145>");
  EXPECT_EQ(S(JoinPath(T("x"), ErrorText(146))), "<error 146>");
}

TEST_F(PathPartsTest, JoinExtension) {
  AreaMark mark;
  // A point is added only when both parts are non-empty, so an empty name returns the extension
  // alone.
  EXPECT_EQ(S(JoinExtension(T("f"), T("txt"))), "f.txt");
  EXPECT_EQ(S(JoinExtension(T("f"), T(""))), "f");
  EXPECT_EQ(S(JoinExtension(T(""), T("txt"))), "txt");
}

TEST_F(PathPartsTest, ResolveRelative) {
  struct Case {
    std::string base, relative, resolved;
  };
  // Each ".." drops one folder of the base and "." drops nothing, with "/" also counted as a
  // separator. The drive root stops the climb, so "C:\\A" with ".." gives "C:\\", and an empty
  // base leaves a bare relative name.
  const Case cases[] = {
      {"C:\\A\\B", "..\\..\\data", "C:\\data"},
      {"C:\\A", ".\\x", "C:\\A\\x"},
      {"C:\\A\\B", "..\\x", "C:\\A\\x"},
      {"C:\\A\\B\\", "..\\x", "C:\\A\\x"},  // a trailing "\" names the same folder
      {"C:\\A", "..", "C:\\"},
      {"C:\\", "..\\..\\x", "C:\\x"},  // never above the root
      {"C:\\A", "../x", "C:\\x"},
      {"C:\\A", "x\\.\\.\\y", "C:\\A\\x\\y"},
      {"C:\\A", "x", "C:\\A\\x"},
      {"C:\\A", "..x\\y", "C:\\A\\..x\\y"},  // not a ".." item
      {"\\srv\\apps", "..\\APPS", "\\srv\\APPS"},
      {"\\srv", "..\\APPS", "\\APPS"},
      {"\\", "..\\APPS", "\\APPS"},
      {"", "..\\x", "x"},
      {"C:\\my docs\\run", "..\\my apps", "C:\\my docs\\my apps"},
      {"C:\\o'brien\\run", "..\\APPS", "C:\\o'brien\\APPS"},
  };
  for (const Case& c : cases) {
    AreaMark mark;
    EXPECT_EQ(S(ResolveRelative(Txt(c.base), Txt(c.relative))), c.resolved)
        << c.base << " + " << c.relative;
  }
}

// The base has 300 levels and the relative part 400 ".." steps, both past the 128-entry string
// area, so resolving must not push an entry per step. The extra 100 steps stop at the root, giving
// "C:\\x".
TEST_F(PathPartsTest, ResolveRelativeWithManyStepsKeepsTheStringArea) {
  std::string base = "C:";
  for (int i = 0; i < 300; i++) base += "\\a";
  std::string relative;
  for (int i = 0; i < 400; i++) relative += "..\\";
  relative += "x";
  AreaMark mark;
  EXPECT_EQ(S(ResolveRelative(Txt(base), Txt(relative))), "C:\\x");
}

TEST_F(PathPartsTest, FileKindFolder) {
  struct Case {
    uint16_t kind;
    std::string name;
  };
  // Kinds 2 to 6 name a folder, while 0, 1 and 7 give none. The 128 bit asks for lower case and
  // the 256 bit is ignored, so 259 reads as 3.
  const Case cases[] = {{0, ""},     {1, ""},          {2, "FD"},     {3, "DIR"},
                        {4, "NDX"},  {5, "TMP"},       {6, "TXT"},    {7, ""},
                        {130, "fd"}, {128 + 6, "txt"}, {128 + 1, ""}, {256 + 3, "DIR"}};
  for (const Case& c : cases) {
    AreaMark mark;
    EXPECT_EQ(S(FileKindFolder(c.kind)), c.name) << c.kind;
  }
}

}  // namespace
}  // namespace rt
