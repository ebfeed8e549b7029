/*
 * Positioned reads and writes loop over pread and pwrite until all bytes have moved, so the
 * stream's own file position is never changed. A stream with no descriptor falls back to seeking
 * and to stdio calls, flushed after a write.
 */
#include "platform/file_positions.h"

#include <sys/types.h>
#include <unistd.h>

namespace platform {

namespace {

static_assert(sizeof(off_t) == 8, "offsets past 4 GB need 64-bit file positions");

}  // namespace

size_t ReadUpTo(std::FILE* f, uint64_t offset, char* out, size_t n) {
  const off_t at = static_cast<off_t>(offset);
  const int fd = fileno(f);
  if (fd < 0) return fseeko(f, at, SEEK_SET) == 0 ? std::fread(out, 1, n, f) : 0;
  size_t done = 0;
  while (done < n) {
    ssize_t got = pread(fd, out + done, n - done, at + static_cast<off_t>(done));
    // Zero means the end of the file and a negative count an error; either way the bytes read so
    // far are returned, which is how ReadAt detects a short read.
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

bool ReadAt(std::FILE* f, uint64_t offset, char* out, size_t n) {
  return ReadUpTo(f, offset, out, n) == n;
}

bool WriteAt(std::FILE* f, uint64_t offset, const char* bytes, size_t n) {
  const off_t at = static_cast<off_t>(offset);
  const int fd = fileno(f);
  if (fd < 0) {
    bool whole = fseeko(f, at, SEEK_SET) == 0 && std::fwrite(bytes, 1, n, f) == n;
    return std::fflush(f) == 0 && whole;
  }
  size_t done = 0;
  while (done < n) {
    ssize_t put = pwrite(fd, bytes + done, n - done, at + static_cast<off_t>(done));
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

}  // namespace platform
