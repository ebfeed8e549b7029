// Listing, existence, file times and attributes, creating folders,
// the environment, the current folder and temporary names.
#include "paths/file_system.h"

#include <sys/stat.h>
#include <time.h>
#include <utime.h>

#include <string>

#include "tests/paths/paths_fixture.h"

namespace rt {
namespace {

using FileSystemTest = PathsTest;

// At 400 bytes the name is past the length limit, so each call below that is given it expects
// error 163 instead of a lookup result.
const std::string kLong(400, 'n');  // a name of 384 bytes or more

// Lists the names matching a pattern and checks the string area: a successful listing leaves
// exactly one new entry and an error leaves none. A call that pushes or drops extra entries fails
// here even when its names are right.
std::string Names(const std::string& pattern) {
  AreaMark mark;
  uint16_t before = Mark();
  TextSlice names = ListFileNames(Txt(pattern));
  EXPECT_EQ(Mark(), before + (names.is_error() ? 0 : 1)) << pattern;
  return S(names);
}

TEST_F(FileSystemTest, ListFilesWithWildcardsIgnoringCase) {
  Folder("A/sub");
  Folder("my dir");
  for (const char* name : {"A/Data.DAT", "A/other.dat", "A/x.txt", "A/my file.dat", "A/it's.dat",
                           "my dir/o'brien.txt"}) {
    Write(name);
  }
  using namespace std::string_literals;
  struct Case {
    std::string pattern;
    std::string names;  // NUL-separated, byte order
  };
  // Expected lists are joined with NUL bytes in byte order, so upper-case "Data.DAT" sorts before
  // "it's.dat". The std::string literal suffix keeps the embedded NULs, which a plain char literal
  // would cut at the first one. A pattern ending in a backslash, a missing folder and no match all
  // give error 164.
  const Case cases[] = {
      {"C:\\A\\*.dat", "Data.DAT\0it's.dat\0my file.dat\0other.dat"s},
      {"C:\\A\\DATA.dat", "Data.DAT"},
      {"c:\\a\\data.DAT", "Data.DAT"},  // folders too are matched ignoring case
      {"C:\\A\\?.TXT", "x.txt"},
      {"C:\\A\\*.*", "Data.DAT\0it's.dat\0my file.dat\0other.dat\0sub\0x.txt"s},
      {"C:\\A\\*", "Data.DAT\0it's.dat\0my file.dat\0other.dat\0sub\0x.txt"s},
      {"C:\\A\\sub", "sub"},  // folders are listed too
      {"C:\\A\\*file*", "my file.dat"},
      {"A\\*.TXT", "x.txt"},  // relative to the current folder
      {"C:\\A\\..\\A\\x.txt", "x.txt"},
      {"C:\\A/x.txt", "x.txt"},
      {"C:\\my dir\\O'BRIEN.TXT", "o'brien.txt"},
      {"C:\\A\\none*", "<error 164>"},
      {"C:\\B\\*", "<error 164>"},
      {"C:\\A\\", "<error 164>"},
      {"", "<error 164>"},
      {"C:\\A\\" + kLong, "<error 163>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(c.pattern), c.names) << c.pattern;
  // An error value passed in comes back as its own code, with no listing.
  EXPECT_EQ(ListFiles(ErrorText(145)), 145);
  // On success the result is 0 and the names stay as a string-area entry. The next line releases
  // that entry so the fixture's entry count at tear-down still matches.
  EXPECT_EQ(ListFiles(T("C:\\A\\x.txt")), 0);
  Release(Mark() - 1);  // the names ListFiles pushed
}

TEST_F(FileSystemTest, FileExists) {
  Folder("A");
  Write("A/f.txt");
  struct Case {
    std::string path;
    bool exists;
  };
  // A wildcard counts as existing when any file matches. A folder with a trailing backslash exists
  // here, although ListFiles rejects "C:\\A\\" with error 164.
  const Case cases[] = {
      {"C:\\A\\f.txt", true},  {"C:\\a\\F.TXT", true},  {"C:\\A", true},
      {"C:\\A\\", true},       {"A\\f.txt", true},      {"C:\\A\\*.txt", true},
      {"C:\\A\\g", false},     {"C:\\A\\*.dat", false}, {"", false},
      {"C:\\" + kLong, false},
  };
  for (const Case& c : cases) EXPECT_EQ(FileExists(Txt(c.path)), c.exists) << c.path;
  // Error input gives false rather than its code.
  EXPECT_FALSE(FileExists(ErrorText(145)));
}

// Sets TZ for one scope, so that local time is known.
class ScopedZone {
 public:
  // tzset makes the C library reread TZ, so local-time conversions made while this object lives
  // follow the zone set here.
  explicit ScopedZone(const char* zone) : env_("TZ", zone) { tzset(); }
  ~ScopedZone() { tzset(); }

 private:
  ScopedEnv env_;
};

// utime sets the access and modification times in seconds since the epoch. ASSERT_EQ inside a void
// helper returns only from the helper, so the calling test goes on after a failure.
void SetTimes(const std::string& path, time_t access, time_t write) {
  struct utimbuf times {
    access, write
  };
  ASSERT_EQ(utime(path.c_str(), &times), 0);
}

TEST_F(FileSystemTest, FileTimeInLocalTime) {
  Write("f.dat");
  tm utc{};
  utc.tm_year = 2021 - 1900;
  utc.tm_mon = 2;
  utc.tm_mday = 4;
  utc.tm_hour = 3;
  utc.tm_min = 6;
  utc.tm_sec = 7;
  time_t written = timegm(&utc);  // 2021-03-04 03:06:07 UTC
  // Three days and one hour after the write, so the access day number is three higher and its time
  // of day reads 4:06:07.
  time_t accessed = written + 3 * 86400 + 3600;
  SetTimes(At("f.dat"), accessed, written);
  {
    ScopedZone zone("UTC0");
    // The second argument picks the time and the third the part. As these cases show, 2 is the
    // write time, 1 the access time and 0 the creation time; part 1 gives the day as
    // year*10000+month*100+day and part 0 the milliseconds since local midnight.
    EXPECT_EQ(FileTime(T("C:\\f.dat"), 2, 1), 20210304);
    // 3 h 6 min 7 s is 10,800,000 + 360,000 + 7,000 = 11,167,000 ms.
    EXPECT_EQ(FileTime(T("C:\\f.dat"), 2, 0), 3 * 3600000 + 6 * 60000 + 7 * 1000);
    EXPECT_EQ(FileTime(T("C:\\F.DAT"), 1, 1), 20210307);
    EXPECT_EQ(FileTime(T("C:\\f.dat"), 1, 0), 4 * 3600000 + 6 * 60000 + 7 * 1000);
    EXPECT_GT(FileTime(T("C:\\f.dat"), 0, 1), 20200101);  // creation: now, or status change
  }
  {
    ScopedZone zone("EST5");  // local time is 5 hours behind: the day before
    EXPECT_EQ(FileTime(T("C:\\f.dat"), 2, 1), 20210303);
    // Five hours before 03:06:07 is 22:06:07 on the previous day: 79,200,000 + 360,000 + 7,000 =
    // 79,567,000 ms.
    EXPECT_EQ(FileTime(T("C:\\f.dat"), 2, 0), 22 * 3600000 + 6 * 60000 + 7 * 1000);
  }
  SetTimes(At("f.dat"), -86400, -86400);  // before 1970
  // Times before the epoch read as 0 for both the day part and the time part.
  EXPECT_EQ(FileTime(T("C:\\f.dat"), 2, 1), 0);
  EXPECT_EQ(FileTime(T("C:\\f.dat"), 1, 0), 0);
  // A missing file gives 164; an over-long path and a selector of 3 both give 163.
  EXPECT_EQ(FileTime(T("C:\\missing.dat"), 2, 1), 164);
  EXPECT_EQ(FileTime(Txt("C:\\" + kLong), 2, 1), 163);
  EXPECT_EQ(FileTime(T("C:\\f.dat"), 3, 1), 163);
}

TEST_F(FileSystemTest, FileAttributes) {
  Folder("A");
  Write("A/f.txt");
  Write("A/ro.txt");
  // Mode 0444 removes write permission. That shows as the 0x01 bit: 0x21 against 0x20 for the
  // writable file, while a folder gives 0x10.
  ASSERT_EQ(chmod(At("A/ro.txt").c_str(), 0444), 0);
  struct Case {
    std::string path;
    uint16_t attributes;
  };
  const Case cases[] = {
      {"C:\\A\\f.txt", 0x20}, {"C:\\a\\F.TXT", 0x20}, {"C:\\A\\ro.txt", 0x21},
      {"C:\\A", 0x10},        {"C:\\A\\no", 164},     {"", 164},
      {"C:\\" + kLong, 163},
  };
  // Errors come back in the same uint16_t as the attributes, so 163 and 164 are told apart from
  // attribute sets only by their value.
  for (const Case& c : cases) EXPECT_EQ(FileAttributes(Txt(c.path)), c.attributes) << c.path;
}

TEST_F(FileSystemTest, MakeFolder) {
  Write("file");
  // MakeFolder makes a single level. It returns 65535 when the folder exists, when the parent is
  // missing or when the parent is a file, and 163 for an over-long name.
  EXPECT_EQ(MakeFolder(T("C:\\N")), 0);
  EXPECT_TRUE(IsFolder("N"));
  EXPECT_EQ(MakeFolder(T("C:\\N")), 65535);        // exists
  EXPECT_EQ(MakeFolder(T("C:\\X\\Y")), 65535);     // no parent
  EXPECT_EQ(MakeFolder(T("C:\\file\\Y")), 65535);  // the parent is a file
  EXPECT_EQ(MakeFolder(Txt("C:\\" + kLong)), 163);
}

TEST_F(FileSystemTest, MakeFolders) {
  Write("file");
  struct Case {
    std::string path;
    Code code;
    std::string made;  // native, relative to the tree; empty when none
  };
  std::string deep = "C:";
  // A walk that kept one string-area entry per level would run past the 128-entry area, so success
  // here shows the levels are made without piling up entries.
  for (int i = 0; i < 150; i++) deep += "\\d";  // 152 levels, more than string-area entries
  // The cases run in order against one tree. The second repeats the first to check that an
  // existing path returns 0, and "C:\\m\\A\\new" relies on the "M/a" made earlier.
  const Case cases[] = {
      {"C:\\M\\a\\b\\c", 0, "M/a/b/c"},
      {"C:\\M\\a\\b\\c", 0, "M/a/b/c"},  // exists already
      {"C:\\M\\t\\", 0, "M/t"},          // a trailing backslash
      {"C:\\m\\A\\new", 0, "M/a/new"},   // existing parts matched ignoring case
      {"rel\\x\\y", 0, "rel/x/y"},       // relative to the current folder
      {"C:\\my docs\\o'brien\\x", 0, "my docs/o'brien/x"},
      {"C:\\M\\..\\up", 0, "up"},
      {deep, 0, "d/d/d"},
      {"C:\\file\\x", 65535, ""},  // through a file
      {"Backups", 163, ""},        // a bare name
      {"C:\\", 163, ""},
      {"C:", 163, ""},
      {"", 163, ""},
      {"C:\\" + kLong + "\\x", 163, ""},
  };
  for (const Case& c : cases) {
    // Messages are cut to 40 bytes because some paths exceed 400.
    EXPECT_EQ(MakeFolders(Txt(c.path)), c.code) << c.path.substr(0, 40);
    if (!c.made.empty()) {
      EXPECT_TRUE(IsFolder(c.made)) << c.path;
    }
    // On error 163 the failing path text is expected in slot (9,9), read back with EnvGet.
    if (c.code == 163) {
      EXPECT_EQ(S(EnvGet(9, 9)), c.path) << "error text";
    }
  }
  // Error input returns its own code.
  EXPECT_EQ(MakeFolders(ErrorText(145)), 145);
}

TEST_F(FileSystemTest, EnvironmentValue) {
  ScopedEnv tmpdir("TMPDIR", nullptr);
  {
    ScopedEnv foo("CORVANE_TEST_FOO", "/a b/c");
    ScopedEnv temp("TEMP", "/my temp");
    AreaMark mark;
    EXPECT_EQ(S(EnvironmentValue(T("CORVANE_TEST_FOO"))), "/a b/c");
    EXPECT_EQ(S(EnvironmentValue(T("CORVANE_TEST_NONE"))), "");
    EXPECT_EQ(S(EnvironmentValue(T("TEMP"))), "/my temp");
  }
  struct Case {
    const char* temp;
    const char* tmpdir;
    std::string value;
  };
  const Case cases[] = {
      {"/t1", "/t2", "/t1"},      {nullptr, "/t2", "/t2"}, {"", "/t2", "/t2"},
      {nullptr, nullptr, "/tmp"}, {nullptr, "", "/tmp"},
  };
  for (const Case& c : cases) {
    ScopedEnv temp("TEMP", c.temp);
    ScopedEnv dir("TMPDIR", c.tmpdir);
    AreaMark mark;
    EXPECT_EQ(S(EnvironmentValue(T("TEMP"))), c.value) << c.value;
    EXPECT_EQ(S(EnvironmentValue(T("temp"))), c.value) << "any case falls back";
  }
}

TEST_F(FileSystemTest, CurrentFolder) {
  AreaMark mark;
  EXPECT_EQ(S(CurrentFolder()), RootRuntime());
}

TEST_F(FileSystemTest, TempFilePath) {
  ScopedEnv temp("TEMP", root_.c_str());
  AreaMark mark;
  std::string a = S(TempFilePath(T("tmp")));
  std::string b = S(TempFilePath(T("tmp")));
  std::string bare = S(TempFilePath(T("")));
  for (const std::string& path : {a, b, bare}) {
    ASSERT_GT(path.size(), RootRuntime().size() + 1) << path;
    EXPECT_EQ(path.substr(0, RootRuntime().size() + 1), RootRuntime() + "\\") << path;
    EXPECT_FALSE(FileExists(Txt(path))) << path;
  }
  EXPECT_NE(a, b);
  std::string name = a.substr(RootRuntime().size() + 1);
  EXPECT_EQ(name.find('.'), name.size() - 4) << name;  // only the extension's point
  EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
  EXPECT_EQ(bare.substr(RootRuntime().size() + 1).find('.'), std::string::npos) << bare;
}

}  // namespace
}  // namespace rt
