/*
 * Makes a new file with an exclusive create and one write; a short write or a failed close unlinks
 * it again.
 */
#include "platform/exclusive_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_faults.h"
#include "platform/native_path.h"

namespace platform {

bool CreateNewFile(std::string_view path, std::string_view bytes, bool owner_only) {
  std::string native = NativePath(path);
  if (native.empty()) {
    errno = EINVAL;
    return false;
  }
  if (TakeFault(testing::Fault::Open)) return false;
  int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, owner_only ? 0600 : 0666);
  if (fd < 0) return false;
  bool whole = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  // Kept across close and unlink so that, on failure, errno is restored to its value after the
  // write.
  int error = errno;
  whole = close(fd) == 0 && whole;
  if (!whole) {
    unlink(native.c_str());
    errno = error;
  }
  return whole;
}

}  // namespace platform
