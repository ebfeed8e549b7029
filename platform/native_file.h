// The file operations of the runtime, on runtime paths.
//
// Every call takes Windows-form paths and makes them native with NativePath,
// so names resolve ignoring case. Failures come back as values, with errno
// telling why: EINVAL for a path NativePath refuses, the system's own error
// otherwise. Armed test faults (file_faults.h) are consulted where noted.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class OpenMode {
  Read,       // existing file, from the start
  Write,      // created, or truncated when it exists
  Append,     // created when missing; every write goes to the end
  ReadWrite,  // existing file, from the start, not truncated
};

// A binary stream on the file, closed by the caller with fclose; null on
// failure, and for a folder. Consults the Open fault, and the Write fault for every mode but
// Read (such a stream has no descriptor: fileno gives -1).
std::FILE* OpenFile(std::string_view path, OpenMode mode);

// Reserves the disk blocks of a new file that is about to receive `bytes`
// bytes from the start, so its writes need not allocate as they go (on
// ext4 this halves the time of writing a fresh file). The file's size is
// left as it is. Best effort: nothing happens where the stream has no
// descriptor or the file system cannot.
void ReserveSpace(std::FILE* file, uint64_t bytes);

// True when a file or folder of that name exists.
bool Exists(std::string_view path);

// Removes a file (not a folder). Consults the Remove fault.
bool RemoveFile(std::string_view path);

// Renames a file or folder. Fails with EEXIST when `to` exists, as on
// Windows, so an existing file is never replaced. Consults the Rename fault.
bool RenameFile(std::string_view from, std::string_view to);

// Puts the file `from` in the place of `to` in one step: at every moment
// `to` is the old file or the new one. For replacing a file by a complete
// new version written beside it. Consults the Rename fault.
bool ReplaceFile(std::string_view from, std::string_view to);

// Copies the bytes of `from` to `to`, replacing `to`, with the source's
// access and modification times. The copy is written to a new file in the
// target's folder, flushed to disk and renamed over the target only when
// complete: on failure that file is removed and the target is as it was.
// Fails with EPERM when both name the same file (same device and inode).
// Goes through OpenFile and ReplaceFile, so the Open, Write and Rename faults
// apply.
bool CopyFile(std::string_view from, std::string_view to);

// Creates one folder; its parent must exist.
bool MakeFolder(std::string_view path);
// Removes an empty folder.
bool RemoveFolder(std::string_view path);

// The names in the pattern's folder that match its last component, where
// "*" stands for any run of characters and "?" for one, ignoring ASCII case;
// as on Windows, a pattern ending in ".*" also matches the name without it,
// so "*.*" matches every name. Files and folders alike, sorted in byte order;
// "." and ".." never, nor names the runtime cannot write (bytes above 127,
// "\"). Empty when nothing matches or the folder cannot be read.
std::vector<std::string> ListFiles(std::string_view pattern);

// Attribute bits, modelled on the Windows ones the runtime tests.
inline constexpr uint16_t kAttributeReadOnly = 0x01;   // owner may not write
inline constexpr uint16_t kAttributeDirectory = 0x10;  // a folder
inline constexpr uint16_t kAttributeArchive = 0x20;    // every regular file

struct FileStatus {
  int64_t size = 0;
  std::time_t created = 0;  // birth time where the file system keeps one,
                            // else the last status change
  std::time_t accessed = 0;
  std::time_t written = 0;
  uint16_t attributes = 0;
};

// The status of the file or folder, following symbolic links; empty when it
// does not exist.
std::optional<FileStatus> StatFile(std::string_view path);

}  // namespace platform
