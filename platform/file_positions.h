// Reading and writing an open stream at 64-bit offsets.
//
// A stream with a descriptor is read and written with one positioned system
// call each, past its buffer: callers use only these two on such a stream,
// so the buffer never holds stale bytes. A stream without one (the Write
// fault of file_faults.h) goes through its seek, read and write, flushed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace platform {

// The bytes read, up to `n`: fewer at the end of the file or on an error.
size_t ReadUpTo(std::FILE* f, uint64_t offset, char* out, size_t n);
// True when all `n` bytes were read.
bool ReadAt(std::FILE* f, uint64_t offset, char* out, size_t n);
// True when all `n` bytes reached the file.
bool WriteAt(std::FILE* f, uint64_t offset, const char* bytes, size_t n);

}  // namespace platform
