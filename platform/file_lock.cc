#include "platform/file_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/native_path.h"

namespace platform {

namespace {

struct flock WholeFile(short type) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;  // from 0, length 0: the whole file, however long
  return lock;
}

// A descriptor of the file at `path`, or -1 with errno set.
int OpenNative(std::string_view path, int flags) {
  const std::string native = NativePath(path);
  if (native.empty()) {
    errno = EINVAL;
    return -1;
  }
  return open(native.c_str(), flags | O_CLOEXEC);
}

}  // namespace

int LockFile(std::string_view path, LockKind kind) {
  const bool write = kind == LockKind::Write;
  int fd = OpenNative(path, write ? O_RDWR : O_RDONLY);
  if (fd < 0) return -1;
  struct flock lock = WholeFile(write ? F_WRLCK : F_RDLCK);
  if (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    // Either error means a conflicting lock.
    const int error = errno == EACCES ? EAGAIN : errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

void UnlockFile(int descriptor) {
  if (descriptor >= 0) close(descriptor);
}

bool FileLocked(std::string_view path) {
  int fd = OpenNative(path, O_RDONLY);
  if (fd < 0) return false;
  // A write lock conflicts with a lock of either kind: the answer names one
  // when any is held.
  struct flock lock = WholeFile(F_WRLCK);
  const bool locked = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  close(fd);
  return locked;
}

}  // namespace platform
