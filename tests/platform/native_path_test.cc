/*
 * Checks how runtime paths become native ones. NativePath turns backslashes into slashes and
 * collapses doubled separators. It maps a drive letter to the folder in that drive's variable, or
 * to the root when the variable is unset or empty. It returns an empty string for paths that are
 * empty, hold NUL or non-ASCII bytes, or reach 384 bytes. A name missing as written takes a real
 * entry of another case. RuntimePath, CurrentFolder and ProgramPath give back backslashed paths.
 */
#include "platform/native_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "tests/platform/temp_tree.h"
#include "tests/support/scoped_env.h"

namespace {

using platform::NativePath;

// A runtime path paired with the native path it maps to.
struct PathCase {
  std::string runtime;
  std::string native;
};

using testsupport::ScopedEnv;

// Names that exist nowhere, so that no case fallback takes part.
TEST(NativePathTest, SeparatorsDrivesAndRelativePaths) {
  // C's variable is unset and Q's is empty, and both fall back to the root.
  ScopedEnv drive_c("CORVANE_DRIVE_C", nullptr);
  ScopedEnv drive_q("CORVANE_DRIVE_Q", "");
  ScopedEnv drive_d("CORVANE_DRIVE_D", "/srv/zq_d");
  // E's trailing slash is not doubled when a name follows it.
  ScopedEnv drive_e("CORVANE_DRIVE_E", "/srv/zq_e/");
  const PathCase cases[] = {
      {"C:\\zq_none\\x.dat", "/zq_none/x.dat"},
      {"c:\\zq_none", "/zq_none"},
      {"Q:\\zq_none", "/zq_none"},  // set but empty: the default
      {"C:zq_none\\x", "/zq_none/x"},
      {"C:", "/"},
      {"C:\\", "/"},
      {"D:\\x\\y.dat", "/srv/zq_d/x/y.dat"},
      {"d:\\x", "/srv/zq_d/x"},
      {"D:", "/srv/zq_d/"},
      {"E:\\x", "/srv/zq_e/x"},
      {"\\zq_none\\x", "/zq_none/x"},
      {"zq_none\\x.dat", "zq_none/x.dat"},
      {"zq_none/a\\b", "zq_none/a/b"},
      {"..\\zq_none", "../zq_none"},
      {".\\zq_none", "./zq_none"},
      {"C:\\zq_none\\\\x", "/zq_none/x"},
      {"zq_none\\", "zq_none/"},
      {"1:\\zq_none", "1:/zq_none"},  // not a drive
      {std::string(383, 'a'), std::string(383, 'a')},
  };
  for (const PathCase& c : cases) EXPECT_EQ(NativePath(c.runtime), c.native) << c.runtime;
}

TEST(NativePathTest, RefusesBadInput) {
  // 383 bytes pass while 384 are refused.
  const std::string bad[] = {
      "", std::string("a\0b", 3), std::string(384, 'a'), "C:\\caf\xE9.dat", "\x80",
  };
  for (const std::string& path : bad) EXPECT_EQ(NativePath(path), "") << path;
}

TEST(NativePathTest, RuntimePathTurnsSlashes) {
  const PathCase cases[] = {
      {"\\a\\b", "/a/b"},
      {"rel\\x.dat", "rel/x.dat"},
      {"\\", "/"},
      {"", ""},
  };
  // RuntimePath only turns slashes, so an empty path stays empty.
  for (const PathCase& c : cases) EXPECT_EQ(platform::RuntimePath(c.native), c.runtime);
}

class NativePathTreeTest : public TempTree {
 protected:
  // Mixed.txt and MIXED.TXT both exist, for the rule that chooses between case matches.
  void SetUp() override {
    TempTree::SetUp();
    Folder("Data");
    Folder("Data/Sub");
    Write("Data/Sub/File.DAT", "x");
    Write("Mixed.txt", "1");
    Write("MIXED.TXT", "2");
  }
};

TEST_F(NativePathTreeTest, FallsBackToCaseInsensitiveMatches) {
  // Folders take their real case up to the first missing part. From that part on, every name keeps
  // its spelling, and '.' and '..' stay in place.
  const PathCase cases[] = {
      {"T:\\DATA\\SUB\\FILE.dat", At("Data/Sub/File.DAT")},
      {"T:\\Data\\Sub\\File.DAT", At("Data/Sub/File.DAT")},
      {"T:\\data\\sub\\new.dat", At("Data/Sub/new.dat")},
      {"T:\\data\\nofolder\\sub\\x.dat", At("Data/nofolder/sub/x.dat")},
      {"T:\\Mixed.txt", At("Mixed.txt")},  // written as is wins
      {"T:\\mixed.TXT", At("MIXED.TXT")},  // else the first in byte order
      {"T:\\data\\.\\SUB\\file.dat", At("Data/./Sub/File.DAT")},
      {"T:\\data\\sub\\..\\SUB\\file.dat", At("Data/Sub/../Sub/File.DAT")},
      {"T:\\DATA\\SUB\\", At("Data/Sub/")},
  };
  for (const PathCase& c : cases) EXPECT_EQ(NativePath(c.runtime), c.native) << c.runtime;
}

TEST_F(NativePathTreeTest, RelativePathsResolveFromTheCurrentFolder) {
  ASSERT_EQ(chdir(root_.c_str()), 0);
  // A relative path stays relative but takes the real case of each part.
  EXPECT_EQ(NativePath("data\\sub\\file.dat"), "Data/Sub/File.DAT");
  EXPECT_EQ(NativePath("DATA\\none.dat"), "Data/none.dat");
  ASSERT_EQ(chdir(At("Data/Sub").c_str()), 0);
  EXPECT_EQ(NativePath("..\\SUB\\FILE.DAT"), "../Sub/File.DAT");
}

TEST_F(NativePathTreeTest, CurrentFolderInRuntimeFormUpToTheLimit) {
  ASSERT_EQ(chdir(At("Data").c_str()), 0);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  // CurrentFolder gives the working folder in runtime form, which begins with a backslash.
  EXPECT_EQ(platform::CurrentFolder(), platform::RuntimePath(cwd));
  EXPECT_EQ(platform::CurrentFolder().front(), '\\');

  // Four levels of 100 characters take the current folder past 384.
  std::string deep = "Data";
  for (int i = 0; i < 4; i++) {
    deep += "/" + std::string(100, static_cast<char>('a' + i));
    Folder(deep);
  }
  ASSERT_EQ(chdir(At(deep).c_str()), 0);
  // Past the limit the result is empty rather than cut short.
  EXPECT_EQ(platform::CurrentFolder(), "");
}

// The program's path ends in platform_tests and holds no forward slash.
TEST(NativePathTest, ProgramPathIsThisTestInRuntimeForm) {
  std::string path = platform::ProgramPath();
  ASSERT_GT(path.size(), 1u);
  EXPECT_EQ(path.front(), '\\');
  EXPECT_TRUE(path.ends_with("\\platform_tests")) << path;
  EXPECT_EQ(path.find('/'), std::string::npos);
}

TEST(NativePathTest, EnvironmentValue) {
  {
    ScopedEnv set("CORVANE_TEST_VALUE", "/tmp/x y");
    EXPECT_EQ(platform::EnvironmentValue("CORVANE_TEST_VALUE"), "/tmp/x y");
  }
  // An unset variable and an empty name both give an empty string. A name holding NUL also gives
  // empty rather than the value of PATH.
  ScopedEnv unset("CORVANE_TEST_VALUE", nullptr);
  EXPECT_EQ(platform::EnvironmentValue("CORVANE_TEST_VALUE"), "");
  EXPECT_EQ(platform::EnvironmentValue(std::string("PATH\0X", 6)), "");
  EXPECT_EQ(platform::EnvironmentValue(""), "");
}

}  // namespace
