/*
 * Implements the runtime's file operations on Linux, taking Windows-style paths through NativePath
 * and keeping Windows behaviour where Linux differs: folders cannot be opened as files, a rename
 * never overwrites, wildcard listings ignore case. TakeFault can make opens, removes and renames
 * fail, and can make an opened file's writes fail through a cookie stream that still reads and
 * seeks the real descriptor.
 */
#include "platform/native_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_faults.h"
#include "platform/native_path.h"

namespace platform {

namespace {

using testing::Fault;

// The native name of `path`, or "" with errno set to EINVAL.
std::string Native(std::string_view path) {
  std::string native = NativePath(path);
  // Callers test for the empty name and return at once, relying on this errno.
  if (native.empty()) errno = EINVAL;
  return native;
}

const char* StdioMode(OpenMode mode) {
  switch (mode) {
    case OpenMode::Read:
      return "rbe";
    case OpenMode::Write:
      return "wbe";
    case OpenMode::Append:
      return "abe";
    case OpenMode::ReadWrite:
      break;
  }
  return "r+be";
}

int OpenFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::Read:
      return O_RDONLY;
    case OpenMode::Write:
      // These flags mirror StdioMode, so the failing-writes stream truncates, creates or appends
      // as fopen would.
      return O_WRONLY | O_CREAT | O_TRUNC;
    case OpenMode::Append:
      return O_WRONLY | O_CREAT | O_APPEND;
    case OpenMode::ReadWrite:
      break;
  }
  return O_RDWR;
}

// A stream over a real descriptor whose writes fail with a set error.
struct FailingWrites {
  // Owned by the stream: FailingClose closes the descriptor and frees this.
  int fd;
  int error;
};

ssize_t FailingRead(void* cookie, char* buffer, size_t size) {
  return read(static_cast<FailingWrites*>(cookie)->fd, buffer, size);
}

// fopencookie wants 0, never a negative count, for a failed write.
ssize_t FailingWrite(void* cookie, const char*, size_t) {
  errno = static_cast<FailingWrites*>(cookie)->error;
  return 0;
}

int FailingSeek(void* cookie, off64_t* offset, int whence) {
  // Seeks move the real descriptor, so reads after a seek see the file's real contents.
  off64_t at = lseek64(static_cast<FailingWrites*>(cookie)->fd, *offset, whence);
  if (at < 0) return -1;
  *offset = at;
  return 0;
}

int FailingClose(void* cookie) {
  auto* stream = static_cast<FailingWrites*>(cookie);
  int result = close(stream->fd);
  delete stream;
  return result;
}

std::FILE* OpenFailingWrites(const std::string& native, OpenMode mode, int error) {
  int fd = open(native.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  auto* cookie = new FailingWrites{fd, error};
  std::FILE* file =
      fopencookie(cookie, StdioMode(mode),
                  cookie_io_functions_t{FailingRead, FailingWrite, FailingSeek, FailingClose});
  // On failure the cookie is released through the close hook, which also closes fd.
  if (file == nullptr) FailingClose(cookie);
  return file;
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Wildcard match ignoring ASCII case. On a mismatch after a "*", the star
// takes one more character; no deeper backtracking is ever needed.
bool Matches(std::string_view pattern, std::string_view name) {
  // star holds the position of the last star seen in the pattern and star_name where its match in
  // the name began. Example: *.txt against a.b.txt: after the star, .t fails at a and at .b, so
  // the star grows to take a.b and .txt then matches to the end.
  size_t p = 0, n = 0;
  size_t star = std::string_view::npos, star_name = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_name = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
      p++;
      n++;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') p++;
  return p == pattern.size();
}

bool MatchesWindowsPattern(std::string_view pattern, std::string_view name) {
  if (Matches(pattern, name)) return true;
  // As on Windows, name.* also matches a name with no extension: data.* finds data.
  return pattern.ends_with(".*") && Matches(pattern.substr(0, pattern.size() - 2), name);
}

// A single name the runtime can hold and write back: no separator, NUL or
// byte above 127.
bool RuntimeCanName(std::string_view name) {
  return name.size() < kMaxPath && std::none_of(name.begin(), name.end(), [](char c) {
           return c == '\\' || c == '/' || c == '\0' || static_cast<unsigned char>(c) > 127;
         });
}

}  // namespace

std::FILE* OpenFile(std::string_view path, OpenMode mode) {
  std::string native = Native(path);
  // When TakeFault answers true for Open, the open fails with no file touched.
  if (native.empty() || TakeFault(Fault::Open)) return nullptr;
  if (mode != OpenMode::Read && TakeFault(Fault::Write)) {
    // The file is really opened, truncated or created, but every write reports the errno in effect
    // at this point.
    return OpenFailingWrites(native, mode, errno);
  }
  std::FILE* file = std::fopen(native.c_str(), StdioMode(mode));
  // Linux lets a folder be opened for reading; Windows, and so the runtime,
  // does not.
  struct stat st;
  if (file != nullptr && fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(file);
    errno = EISDIR;
    return nullptr;
  }
  return file;
}

bool Exists(std::string_view path) {
  std::string native = Native(path);
  struct stat st;
  return !native.empty() && stat(native.c_str(), &st) == 0;
}

bool RemoveFile(std::string_view path) {
  std::string native = Native(path);
  if (native.empty() || TakeFault(Fault::Remove)) return false;
  return unlink(native.c_str()) == 0;
}

bool RenameFile(std::string_view from, std::string_view to) {
  std::string native_from = Native(from);
  std::string native_to = Native(to);
  if (native_from.empty() || native_to.empty() || TakeFault(Fault::Rename)) return false;
  struct stat st;
  // lstat sees even a dangling symbolic link, so any entry under the target name blocks the
  // rename.
  if (lstat(native_to.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return rename(native_from.c_str(), native_to.c_str()) == 0;
}

void ReserveSpace(std::FILE* file, uint64_t bytes) {
  const int fd = fileno(file);
  // The size grows with the writes, so a file size limit stops them where
  // it would have without the reservation.
  if (fd >= 0 && bytes > 0) fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes));
}

bool ReplaceFile(std::string_view from, std::string_view to) {
  std::string native_from = Native(from);
  std::string native_to = Native(to);
  if (native_from.empty() || native_to.empty() || TakeFault(Fault::Rename)) return false;
  // Unlike RenameFile, an existing target is replaced, in one step by rename.
  return rename(native_from.c_str(), native_to.c_str()) == 0;
}

bool CopyFile(std::string_view from, std::string_view to) {
  std::string native_from = Native(from);
  std::string native_to = Native(to);
  if (native_from.empty() || native_to.empty()) return false;
  // The same file under another name would be replaced by an empty one.
  struct stat source, target;
  // The source's stat is kept for its times, which the copy receives below.
  if (stat(native_from.c_str(), &source) != 0) return false;
  if (stat(native_to.c_str(), &target) == 0 && source.st_dev == target.st_dev &&
      source.st_ino == target.st_ino) {
    errno = EPERM;
    return false;
  }
  std::FILE* in = OpenFile(from, OpenMode::Read);
  if (in == nullptr) return false;
  // The copy is made beside the target and put in its place only when
  // whole, so a failure part way leaves the target as it was.
  const std::string work = std::string(to) + ".~" + std::to_string(getpid());
  std::FILE* out = OpenFile(work, OpenMode::Write);
  if (out == nullptr) {
    std::fclose(in);
    return false;
  }
  std::vector<char> buffer(1 << 16);
  bool ok = true;
  while (ok) {
    size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
    // A read of 0 ends the loop at end of file or on error; ferror below tells which.
    if (n == 0) break;
    ok = std::fwrite(buffer.data(), 1, n, out) == n;
  }
  ok = ok && !std::ferror(in) && std::fflush(out) == 0;
  // fsync makes the data durable before the rename makes it visible under the target name.
  if (ok && fileno(out) >= 0) ok = fsync(fileno(out)) == 0;
  // errno is saved before the closes, which may change it, so the caller sees the first failure.
  int error = errno;
  std::fclose(in);
  if (std::fclose(out) != 0 && ok) {
    ok = false;
    error = errno;
  }
  const std::string native_work = Native(work);
  // The copy keeps the source's times, as a file copy does on Windows.
  const struct timespec times[2] = {source.st_atim, source.st_mtim};
  if (ok && utimensat(AT_FDCWD, native_work.c_str(), times, 0) != 0) {
    ok = false;
    error = errno;
  }
  if (ok && !ReplaceFile(work, to)) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    // Removing the work file may change errno, so the saved error is put back afterward.
    unlink(native_work.c_str());
    errno = error;
  }
  return ok;
}

bool MakeFolder(std::string_view path) {
  std::string native = Native(path);
  return !native.empty() && mkdir(native.c_str(), 0777) == 0;
}

bool RemoveFolder(std::string_view path) {
  std::string native = Native(path);
  return !native.empty() && rmdir(native.c_str()) == 0;
}

std::vector<std::string> ListFiles(std::string_view pattern) {
  size_t cut = pattern.find_last_of("\\/");
  // A drive prefix with no separator, as in C:*.txt, splits after the colon into folder C: and
  // name *.txt.
  if (cut == std::string_view::npos && pattern.size() >= 2 && pattern[1] == ':') cut = 1;
  std::string_view folder = cut == std::string_view::npos ? "" : pattern.substr(0, cut + 1);
  std::string_view name = pattern.substr(folder.size());
  // The name part must be a single runtime name; an empty name, as in a pattern ending in a
  // separator, is refused.
  if (pattern.size() >= kMaxPath || name.empty() || !RuntimeCanName(name)) {
    errno = EINVAL;
    return {};
  }
  std::string native = folder.empty() ? "." : Native(folder);
  DIR* dir = native.empty() ? nullptr : opendir(native.c_str());
  if (dir == nullptr) return {};
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    std::string_view candidate(entry->d_name);
    if (candidate == "." || candidate == "..") continue;
    // Entries the runtime could not name, such as non-ASCII ones, are left out rather than
    // returned.
    if (RuntimeCanName(candidate) && MatchesWindowsPattern(name, candidate)) {
      names.emplace_back(candidate);
    }
  }
  closedir(dir);
  // Sorted by byte value, as readdir gives no order.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<FileStatus> StatFile(std::string_view path) {
  std::string native = Native(path);
  struct statx sx;
  if (native.empty() ||
      statx(AT_FDCWD, native.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
    return std::nullopt;
  }
  FileStatus status;
  status.size = static_cast<int64_t>(sx.stx_size);
  // Where the file system gives no birth time, the status change time stands in as the creation
  // time.
  status.created = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_ctime.tv_sec;
  status.accessed = sx.stx_atime.tv_sec;
  status.written = sx.stx_mtime.tv_sec;
  if (S_ISDIR(sx.stx_mode)) status.attributes |= kAttributeDirectory;
  // Every regular file is reported with the archive attribute; read-only comes from the owner's
  // write bit alone.
  if (S_ISREG(sx.stx_mode)) status.attributes |= kAttributeArchive;
  if (!(sx.stx_mode & S_IWUSR)) status.attributes |= kAttributeReadOnly;
  return status;
}

}  // namespace platform
