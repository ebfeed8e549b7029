/*
 * Checks the native file layer, which takes runtime paths with drive letters and backslashes and
 * finds files in the fixture's folder whatever the case of their names. It returns stdio streams,
 * booleans or optionals and sets errno on failure. Put and Get go through OpenFile, while the
 * fixture's Read, Write and NativeExists look at the real files. FailNext makes the next N opens,
 * writes, renames or removes fail with a chosen errno. This shows that failed writes and copies
 * leave existing files as they were.
 */
#include "platform/native_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/file_faults.h"
#include "tests/platform/temp_tree.h"

namespace {

using platform::OpenMode;
using platform::testing::FailNext;
using platform::testing::Fault;
using Names = std::vector<std::string>;

class NativeFileTest : public TempTree {
 protected:
  // Writes `bytes` through OpenFile; true when the stream took and closed them.
  static bool Put(std::string_view path, OpenMode mode, std::string_view bytes) {
    std::FILE* f = platform::OpenFile(path, mode);
    if (f == nullptr) return false;
    bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is checked as well: buffered bytes reach the file, and can fail, only when the stream
    // is flushed on close.
    return std::fclose(f) == 0 && wrote;
  }

  static std::string Get(std::string_view path) {
    std::FILE* f = platform::OpenFile(path, OpenMode::Read);
    if (f == nullptr) return "<none>";
    std::string bytes;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
  }
};

TEST_F(NativeFileTest, OpenModes) {
  EXPECT_TRUE(Put("T:\\New.dat", OpenMode::Write, "abc"));
  EXPECT_EQ(Read("New.dat"), "abc");
  // Other spellings reach the same file; Write truncates it.
  EXPECT_TRUE(Put("T:\\NEW.DAT", OpenMode::Write, "xy"));
  EXPECT_EQ(Read("New.dat"), "xy");
  // The second write reused New.dat rather than making a file spelt NEW.DAT.
  EXPECT_FALSE(NativeExists("NEW.DAT"));
  EXPECT_TRUE(Put("t:\\new.dat", OpenMode::Append, "z"));
  EXPECT_EQ(Read("New.dat"), "xyz");

  std::FILE* f = platform::OpenFile("T:\\new.DAT", OpenMode::ReadWrite);
  ASSERT_NE(f, nullptr);
  // Byte 1 is overwritten in place, so ReadWrite neither truncates nor appends, and "xyz" becomes
  // "xQz".
  ASSERT_EQ(std::fseek(f, 1, SEEK_SET), 0);
  EXPECT_EQ(std::fputc('Q', f), 'Q');
  EXPECT_EQ(std::fclose(f), 0);
  EXPECT_EQ(Get("T:\\new.dat"), "xQz");

  // Append creates a file that does not exist yet.
  EXPECT_TRUE(Put("T:\\Log.out", OpenMode::Append, "first"));
  EXPECT_EQ(Read("Log.out"), "first");

  // Read and ReadWrite do not create a missing file, and fail with ENOENT.
  for (OpenMode mode : {OpenMode::Read, OpenMode::ReadWrite}) {
    errno = 0;
    EXPECT_EQ(platform::OpenFile("T:\\missing.dat", mode), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(NativeExists("missing.dat"));
  }
  Folder("Sub");
  // "sub" finds the folder Sub, and every mode refuses it with EISDIR.
  for (OpenMode mode : {OpenMode::Read, OpenMode::Write, OpenMode::Append, OpenMode::ReadWrite}) {
    errno = 0;
    EXPECT_EQ(platform::OpenFile("T:\\sub", mode), nullptr);
    EXPECT_EQ(errno, EISDIR);
  }
}

TEST_F(NativeFileTest, ExistsRemoveAndRename) {
  Folder("Sub");
  Write("a.dat", "A");
  Write("b.dat", "B");
  // Exists is true for files and folders in any case, and for a folder followed by '.'.
  EXPECT_TRUE(platform::Exists("T:\\A.DAT"));
  EXPECT_TRUE(platform::Exists("T:\\sub"));
  EXPECT_TRUE(platform::Exists("T:\\SUB\\."));
  EXPECT_FALSE(platform::Exists("T:\\c.dat"));

  // An existing target is never replaced.
  errno = 0;
  EXPECT_FALSE(platform::RenameFile("T:\\a.dat", "T:\\B.DAT"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(Read("a.dat"), "A");
  EXPECT_EQ(Read("b.dat"), "B");

  // The moved file keeps the spelling given, Moved.dat, inside Sub, which was found through its
  // other case.
  EXPECT_TRUE(platform::RenameFile("T:\\A.dat", "T:\\SUB\\Moved.dat"));
  EXPECT_FALSE(NativeExists("a.dat"));
  EXPECT_EQ(Read("Sub/Moved.dat"), "A");
  // The source is gone, so renaming it again fails.
  EXPECT_FALSE(platform::RenameFile("T:\\a.dat", "T:\\x.dat"));

  EXPECT_TRUE(platform::RemoveFile("T:\\B.dat"));
  EXPECT_FALSE(NativeExists("b.dat"));
  errno = 0;
  EXPECT_FALSE(platform::RemoveFile("T:\\b.dat"));
  EXPECT_EQ(errno, ENOENT);
  // RemoveFile refuses a folder, and what is inside it stays.
  EXPECT_FALSE(platform::RemoveFile("T:\\Sub"));
  EXPECT_TRUE(NativeExists("Sub/Moved.dat"));
}

TEST_F(NativeFileTest, CopyFile) {
  // Larger than one copy buffer, with every byte value.
  std::string big;
  // i * 7 % 256 runs through all 256 byte values, since 7 and 256 share no factor.
  for (int i = 0; i < 200000; i++) big.push_back(static_cast<char>(i * 7 % 256));
  Write("Big.dat", big);
  Write("old.dat", "old contents");
  Write("empty.dat", "");

  EXPECT_TRUE(platform::CopyFile("T:\\big.dat", "T:\\Copy.dat"));
  EXPECT_EQ(Read("Copy.dat"), big);
  // Copying an empty file over one with contents leaves the target at zero bytes.
  EXPECT_TRUE(platform::CopyFile("T:\\EMPTY.DAT", "T:\\OLD.DAT"));
  EXPECT_EQ(Read("old.dat"), "");

  // The same file under another spelling: refused, nothing lost.
  EXPECT_FALSE(platform::CopyFile("T:\\Big.dat", "T:\\BIG.DAT"));
  EXPECT_EQ(Read("Big.dat"), big);

  errno = 0;
  // A missing source fails with ENOENT before any target is made.
  EXPECT_FALSE(platform::CopyFile("T:\\missing.dat", "T:\\to.dat"));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(NativeExists("to.dat"));
}

TEST_F(NativeFileTest, MakeFolder) {
  EXPECT_TRUE(platform::MakeFolder("T:\\Backups"));
  // StatFile finds the new folder through another case and reports it as a directory.
  EXPECT_TRUE(platform::StatFile("T:\\backups")->attributes & platform::kAttributeDirectory);
  errno = 0;
  EXPECT_FALSE(platform::MakeFolder("T:\\BACKUPS"));
  EXPECT_EQ(errno, EEXIST);
  errno = 0;
  // Only one level is made: a missing parent gives ENOENT.
  EXPECT_FALSE(platform::MakeFolder("T:\\none\\inner"));
  EXPECT_EQ(errno, ENOENT);
  // A trailing backslash is accepted, and the existing parent is matched in any case.
  EXPECT_TRUE(platform::MakeFolder("T:\\backups\\Inner\\"));
  EXPECT_TRUE(NativeExists("Backups/Inner"));
}

// ListFiles returns bare names in byte order, with '.' first and capitals before lower case.
// Patterns with * and ? match in any case, and "*" and "*.*" both list dot names and folders.
// "README.*" also matches a name with no extension.
TEST_F(NativeFileTest, ListFilesWithWildcards) {
  for (const char* name : {"a.dat", "B.DAT", "c.txt", ".hidden.dat", "README", "Sub/"}) {
    std::string_view n(name);
    if (n.ends_with('/')) {
      Folder(n.substr(0, n.size() - 1));
    } else {
      Write(n, "x");
    }
  }
  Write("Sub/inner.dat", "x");
  Write("caf\xC3\xA9.dat", "x");  // not a name the runtime can write
  Write("back\\slash.dat", "x");  // would read as a folder
  // all leaves out the é name and the backslash name, since the runtime cannot spell them.
  const Names all = {".hidden.dat", "B.DAT", "README", "Sub", "a.dat", "c.txt"};

  struct Case {
    const char* pattern;
    Names names;
  };
  const Case cases[] = {
      {"T:\\*.dat", {".hidden.dat", "B.DAT", "a.dat"}},
      {"T:\\*.DAT", {".hidden.dat", "B.DAT", "a.dat"}},
      {"T:\\?.Dat", {"B.DAT", "a.dat"}},
      {"T:\\*.d?t", {".hidden.dat", "B.DAT", "a.dat"}},
      {"T:\\a*t", {"a.dat"}},
      {"T:\\*e*", {".hidden.dat", "README"}},
      {"T:\\*", all},
      {"T:\\*.*", all},
      {"T:/*", all},
      {"T:*.txt", {"c.txt"}},
      {"T:\\readme", {"README"}},
      {"T:\\README.*", {"README"}},
      {"T:\\sub", {"Sub"}},
      {"T:\\SUB\\*.*", {"inner.dat"}},
      {"T:\\??", {}},
      {"T:\\zz*", {}},
      {"T:\\nofolder\\*", {}},
      {"T:\\", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ListFiles(c.pattern), c.names) << c.pattern;

  // Relative patterns resolve from the current folder, here the tree's root.
  ASSERT_EQ(chdir(root_.c_str()), 0);
  EXPECT_EQ(platform::ListFiles("*.TXT"), Names{"c.txt"});
  EXPECT_EQ(platform::ListFiles("sub\\I*"), Names{"inner.dat"});
}

TEST_F(NativeFileTest, StatusTimesAndAttributes) {
  // File times come from a coarser clock than time(), so allow a second.
  std::time_t before = std::time(nullptr) - 1;
  Write("f.dat", "12345");
  Folder("Sub");
  // utimensat takes the access time first, then the write time. created is not set, so it is only
  // bounded by the time of writing.
  timespec times[2] = {{1000000000, 0}, {1200000000, 0}};  // access, write
  ASSERT_EQ(utimensat(AT_FDCWD, At("f.dat").c_str(), times, 0), 0);
  std::time_t after = std::time(nullptr);

  std::optional<platform::FileStatus> file = platform::StatFile("T:\\F.DAT");
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->size, 5);
  EXPECT_EQ(file->accessed, 1000000000);
  EXPECT_EQ(file->written, 1200000000);
  EXPECT_GE(file->created, before);
  EXPECT_LE(file->created, after);
  // A plain file shows only the archive attribute, and removing every write bit with 0444 adds
  // read-only.
  EXPECT_EQ(file->attributes, platform::kAttributeArchive);

  ASSERT_EQ(chmod(At("f.dat").c_str(), 0444), 0);
  EXPECT_EQ(platform::StatFile("T:\\f.dat")->attributes,
            platform::kAttributeArchive | platform::kAttributeReadOnly);
  // A folder reports the directory attribute alone.
  EXPECT_EQ(platform::StatFile("T:\\sub")->attributes, platform::kAttributeDirectory);
  EXPECT_FALSE(platform::StatFile("T:\\missing").has_value());
}

TEST_F(NativeFileTest, OpenFaultFailsWithoutTouchingTheFile) {
  // The next two opens fail with EIO, and the third, in Put, succeeds.
  FailNext(Fault::Open, 2, EIO);
  for (OpenMode mode : {OpenMode::Write, OpenMode::Append}) {
    errno = 0;
    EXPECT_EQ(platform::OpenFile("T:\\f.dat", mode), nullptr);
    EXPECT_EQ(errno, EIO);
  }
  // Neither Write nor Append made the file when its open failed.
  EXPECT_FALSE(NativeExists("f.dat"));
  EXPECT_TRUE(Put("T:\\f.dat", OpenMode::Write, "ok"));
}

TEST_F(NativeFileTest, WriteFaultActsAsAFullDisk) {
  Write("f.dat", "keep");
  FailNext(Fault::Write, 2, ENOSPC);
  // Reading streams do not use up a write fault.
  EXPECT_EQ(Get("T:\\f.dat"), "keep");

  std::FILE* f = platform::OpenFile("T:\\f.dat", OpenMode::ReadWrite);
  ASSERT_NE(f, nullptr);
  char buffer[8] = {};
  // ReadWrite first reads the four existing bytes. The zeroed 8-byte buffer keeps them terminated
  // for EXPECT_STREQ.
  EXPECT_EQ(std::fread(buffer, 1, sizeof(buffer), f), 4u);
  EXPECT_STREQ(buffer, "keep");
  ASSERT_EQ(std::fseek(f, 0, SEEK_SET), 0);
  EXPECT_EQ(std::fputs("lost", f), 1);  // buffered: the failure shows on flush
  errno = 0;
  // The flush uses the first write fault, and the file keeps "keep".
  EXPECT_EQ(std::fflush(f), EOF);
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_TRUE(std::ferror(f));
  std::fclose(f);
  EXPECT_EQ(Read("f.dat"), "keep");

  errno = 0;
  // The second fault: the open made g.dat empty, but its buffered bytes fail on close with ENOSPC.
  EXPECT_FALSE(Put("T:\\g.dat", OpenMode::Write, "data"));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(Read("g.dat"), "");

  // Both faults are used up, so this write succeeds.
  EXPECT_TRUE(Put("T:\\g.dat", OpenMode::Append, "now"));
  EXPECT_EQ(Read("g.dat"), "now");
}

TEST_F(NativeFileTest, CopyLeavesNoPartialFileOnFailure) {
  Write("src.dat", std::string(100000, 's'));
  FailNext(Fault::Write, 1, ENOSPC);
  errno = 0;
  EXPECT_FALSE(platform::CopyFile("T:\\src.dat", "T:\\dst.dat"));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_FALSE(NativeExists("dst.dat"));

  // An EMFILE open fault also fails the copy, leaving no target and the source unchanged.
  FailNext(Fault::Open, 1, EMFILE);
  errno = 0;
  EXPECT_FALSE(platform::CopyFile("T:\\src.dat", "T:\\dst.dat"));
  EXPECT_EQ(errno, EMFILE);
  EXPECT_FALSE(NativeExists("dst.dat"));
  EXPECT_EQ(Read("src.dat"), std::string(100000, 's'));
}

// A target that exists stays as it was however the copy fails: the copy is
// written beside it and only a whole one takes its place.
TEST_F(NativeFileTest, CopyReplacesTheTargetOnlyWhenComplete) {
  const std::string source(300000, 's');
  Write("src.dat", source);
  Write("dst.dat", "the last good copy");
  FailNext(Fault::Write, 1, ENOSPC);
  EXPECT_FALSE(platform::CopyFile("T:\\src.dat", "T:\\dst.dat"));
  // Failing only the final rename still leaves the old target untouched.
  FailNext(Fault::Rename, 1, EIO);
  EXPECT_FALSE(platform::CopyFile("T:\\src.dat", "T:\\dst.dat"));
  EXPECT_EQ(Read("dst.dat"), "the last good copy");

  // Killed part way by a file-size limit, in a child.
  const pid_t child = fork();
  if (child == 0) {
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the child.
    signal(SIGXFSZ, SIG_IGN);
    // 100000 bytes is a third of the 300000-byte source, so the copy stops part way.
    struct rlimit limit = {100000, 100000};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Exit 0 means copied, 1 means failed with EFBIG and 2 means any other failure. _exit skips
    // the stdio flushing and exit handlers inherited from the parent.
    _exit(platform::CopyFile("T:\\src.dat", "T:\\dst.dat") ? 0 : errno == EFBIG ? 1 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(Read("dst.dat"), "the last good copy");
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(root_)) files++;
  EXPECT_EQ(files, 2);  // no work copy left behind

  // A whole copy takes the source's modification time.
  struct timespec old[2] = {{1000000000, 5}, {1000000000, 123456789}};
  ASSERT_EQ(utimensat(AT_FDCWD, At("src.dat").c_str(), old, 0), 0);
  ASSERT_TRUE(platform::CopyFile("T:\\src.dat", "T:\\dst.dat"));
  EXPECT_EQ(Read("dst.dat"), source);
  struct stat copy;
  ASSERT_EQ(stat(At("dst.dat").c_str(), &copy), 0);
  EXPECT_EQ(copy.st_mtim.tv_sec, 1000000000);
  EXPECT_EQ(copy.st_mtim.tv_nsec, 123456789);
}

// Each kind of fault counts down on its own: two renames fail, then one remove, and then both
// work.
TEST_F(NativeFileTest, RenameAndRemoveFaultsCountDown) {
  Write("a.dat", "A");
  FailNext(Fault::Rename, 2, EBUSY);
  FailNext(Fault::Remove, 1, EROFS);
  for (int i = 0; i < 2; i++) {
    errno = 0;
    EXPECT_FALSE(platform::RenameFile("T:\\a.dat", "T:\\b.dat"));
    EXPECT_EQ(errno, EBUSY);
  }
  errno = 0;
  EXPECT_FALSE(platform::RemoveFile("T:\\a.dat"));
  EXPECT_EQ(errno, EROFS);
  EXPECT_EQ(Read("a.dat"), "A");

  EXPECT_TRUE(platform::RenameFile("T:\\a.dat", "T:\\b.dat"));
  EXPECT_TRUE(platform::RemoveFile("T:\\b.dat"));

  FailNext(Fault::Remove, 1, EROFS);
  // ClearFaults drops the pending remove fault, so the next remove succeeds.
  platform::testing::ClearFaults();
  Write("c.dat", "C");
  EXPECT_TRUE(platform::RemoveFile("T:\\c.dat"));
}

// Paths the runtime cannot name make every call fail and create nothing: empty, holding NUL, 384
// bytes long ("T:\" plus 381) or holding non-ASCII bytes. Opens and ListFiles set EINVAL.
TEST_F(NativeFileTest, BadPathsFailCleanly) {
  Write("good.dat", "G");
  const std::string bad[] = {
      "",          std::string("T:\\a\0b", 6), "T:\\" + std::string(381, 'a'), "T:\\caf\xE9.dat",
      "T:\\*\x80",
  };
  for (const std::string& path : bad) {
    SCOPED_TRACE(path);
    for (OpenMode mode : {OpenMode::Read, OpenMode::Write, OpenMode::Append, OpenMode::ReadWrite}) {
      errno = 0;
      EXPECT_EQ(platform::OpenFile(path, mode), nullptr);
      EXPECT_EQ(errno, EINVAL);
    }
    EXPECT_FALSE(platform::Exists(path));
    EXPECT_FALSE(platform::RemoveFile(path));
    EXPECT_FALSE(platform::RenameFile(path, "T:\\new.dat"));
    EXPECT_FALSE(platform::RenameFile("T:\\good.dat", path));
    EXPECT_FALSE(platform::CopyFile(path, "T:\\new.dat"));
    EXPECT_FALSE(platform::CopyFile("T:\\good.dat", path));
    EXPECT_FALSE(platform::MakeFolder(path));
    EXPECT_FALSE(platform::StatFile(path).has_value());
    errno = 0;
    EXPECT_EQ(platform::ListFiles(path), Names{});
    EXPECT_EQ(errno, EINVAL);
  }
  // Only good.dat exists afterwards, so no bad path made a file.
  EXPECT_EQ(platform::ListFiles("T:\\*"), Names{"good.dat"});
  EXPECT_EQ(Read("good.dat"), "G");
}

}  // namespace
