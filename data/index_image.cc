// Reading, writing and settling index files.
#include "data/index_image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/native_file.h"

namespace rt {

namespace {

using platform::OpenMode;

// The header holds the two counts, free and then live, at four bytes each; each entry after it is
// one four-byte value.
constexpr uint32_t kHeaderBytes = 8;
constexpr uint32_t kEntryBytes = 4;

// Closes the stream when a File handle goes out of scope, so every early return in readIndexImage
// closes the file; writeIndexImage releases the handle first so that it can check fclose itself.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reads four bytes as little-endian, byte 0 lowest: bytes 01 02 00 00 give 513. All-ones bytes
// give -1, which readIndexImage rejects as a negative count.
int32_t Decode(const unsigned char* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                              uint32_t{p[3]} << 24);
}

// The inverse of Decode: 513 becomes 01 02 00 00.
void Encode(uint32_t v, unsigned char* p) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

// Every record number in range, the free list and each array free of repeats
// and of each other: each array is then exactly the live records.
bool EntriesPossible(const IndexImage& image, uint16_t arrays) {
  // Record numbers run from 0 to N+F-1. With 3 live and 2 free, that is 0..4, and `seen` has 5
  // slots.
  const uint32_t records = image.live + static_cast<uint32_t>(image.free.size());
  std::vector<uint16_t> seen(records, 0);  // 0 unseen, 1 free, 2 + a in array a
  for (uint32_t r : image.free) {
    if (r >= records || seen[r] != 0) return false;
    seen[r] = 1;
  }
  for (uint16_t a = 0; a < arrays; a++) {
    const uint32_t* entries = image.arrays.data() + size_t{a} * image.live;
    for (uint32_t i = 0; i < image.live; i++) {
      uint32_t r = entries[i];
      // A mark of 1 is a free record showing up in an array, and a mark of 2+a is a repeat within
      // this array. A record marked by an earlier array is allowed here and is simply marked
      // again.
      if (r >= records || seen[r] == 1 || seen[r] == 2 + a) return false;
      seen[r] = static_cast<uint16_t>(2 + a);
    }
  }
  return true;
}

// Reads `count` values with one read, decoded in place.
bool ReadValues(std::FILE* f, uint32_t* out, size_t count) {
  // Reads the raw bytes straight into `out`, then decodes each value in place through a byte copy.
  // A count of 0 reads nothing and succeeds, so an empty free list passes.
  if (std::fread(out, kEntryBytes, count, f) != count) return false;
  for (size_t i = 0; i < count; i++) {
    unsigned char bytes[kEntryBytes];
    std::memcpy(bytes, out + i, kEntryBytes);
    out[i] = static_cast<uint32_t>(Decode(bytes));
  }
  return true;
}

// Writes count * kEntryBytes bytes to `out`; the caller sizes the buffer.
void EncodeValues(const uint32_t* values, size_t count, unsigned char* out) {
  for (size_t i = 0; i < count; i++) Encode(values[i], out + i * kEntryBytes);
}

}  // namespace

// The last return is reached only by a value that is none of the enumerators.
const char* indexFaultText(IndexFault fault) {
  switch (fault) {
    case IndexFault::None:
      return "the index is sound";
    case IndexFault::Missing:
      return "the index file is missing";
    case IndexFault::Empty:
      return "the index file is empty";
    case IndexFault::Unreadable:
      return "the index file cannot be read";
    case IndexFault::Short:
      return "the index file is shorter than its counts ask for";
    case IndexFault::Long:
      return "the index file is longer than its counts ask for";
    case IndexFault::Counts:
      return "the index file holds a negative count";
    case IndexFault::Entries:
      return "the index file holds impossible record numbers";
  }
  return "";
}

IndexFault readIndexImage(const std::string& path, uint16_t arrays, IndexImage* image) {
  *image = IndexImage{};
  // Existence is tested before opening so that a missing file is told apart from one that cannot
  // be opened.
  if (!platform::Exists(path)) return IndexFault::Missing;
  File f(platform::OpenFile(path, OpenMode::Read));
  if (f == nullptr) return IndexFault::Unreadable;
  // Each part is read with one call: the stream's own buffer would only add
  // a copy.
  std::setvbuf(f.get(), nullptr, _IONBF, 0);
  if (std::fseek(f.get(), 0, SEEK_END) != 0) return IndexFault::Unreadable;
  const long size = std::ftell(f.get());
  if (size < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0) return IndexFault::Unreadable;
  if (size == 0) return IndexFault::Empty;
  unsigned char header[kHeaderBytes];
  // Tested before reading the header, so a file of 1 to 7 bytes is Short rather than Unreadable.
  if (size < long{kHeaderBytes}) return IndexFault::Short;
  if (std::fread(header, 1, kHeaderBytes, f.get()) != kHeaderBytes) return IndexFault::Unreadable;
  const int32_t free_count = Decode(header);
  const int32_t live = Decode(header + 4);
  if (free_count < 0 || live < 0) return IndexFault::Counts;
  // Computed in 64 bits, so no pair of non-negative counts and no key count can overflow it.
  // Example: F=2, N=3, 2 arrays gives 8 + (2 + 6) * 4 = 40 bytes.
  const uint64_t want =
      kHeaderBytes + (uint64_t(free_count) + uint64_t(live) * arrays) * kEntryBytes;
  if (uint64_t(size) < want) return IndexFault::Short;
  if (uint64_t(size) > want) return IndexFault::Long;
  // The vectors are sized only after the file's size has matched the counts, so their size follows
  // the real file length.
  image->live = static_cast<uint32_t>(live);
  image->free.resize(static_cast<size_t>(free_count));
  image->arrays.resize(size_t{image->live} * arrays);
  if (!ReadValues(f.get(), image->free.data(), image->free.size()) ||
      !ReadValues(f.get(), image->arrays.data(), image->arrays.size())) {
    return IndexFault::Unreadable;
  }
  if (!EntriesPossible(*image, arrays)) return IndexFault::Entries;
  return IndexFault::None;
}

// Writes the values through a small encoding buffer: the image is never
// held whole, so a close allocates nothing in proportion to the index.
bool WriteValues(std::FILE* f, const uint32_t* values, size_t count) {
  // 4096 entries make a 16 KiB buffer on the stack; a larger count goes out in several writes.
  constexpr size_t kBatch = 4096;
  unsigned char batch[kBatch * kEntryBytes];
  for (size_t done = 0; done < count;) {
    const size_t n = std::min(kBatch, count - done);
    EncodeValues(values + done, n, batch);
    if (std::fwrite(batch, kEntryBytes, n, f) != n) return false;
    done += n;
  }
  return true;
}

Code writeIndexImage(const std::string& path, uint32_t live, const std::vector<uint32_t>& free,
                     const std::vector<IndexRun>& runs) {
  // A new file left by an interrupted write is truncated by the opening.
  const std::string temporary = path + kIndexTemporarySuffix;
  File f(platform::OpenFile(temporary, OpenMode::Write));
  if (f == nullptr) return err::DiskIO;
  // Two header values plus every free number and every run entry; this is the final file size in
  // entries.
  size_t entries = 2 + free.size();
  for (const IndexRun& run : runs) entries += run.count;
  platform::ReserveSpace(f.get(), uint64_t{entries} * kEntryBytes);
  const uint32_t header[] = {static_cast<uint32_t>(free.size()), live};
  // The counts go through WriteValues too, so they take the same little-endian encoding as the
  // entries.
  bool whole = WriteValues(f.get(), header, 2) && WriteValues(f.get(), free.data(), free.size());
  for (size_t i = 0; whole && i < runs.size(); i++) {
    whole = WriteValues(f.get(), runs[i].values, runs[i].count);
  }
  // fclose runs first, even when a write has already failed, because `&&` would skip it if `whole`
  // came first. A failing close counts as an incomplete write, since buffered bytes are flushed
  // there.
  whole = std::fclose(f.release()) == 0 && whole;
  // On any failure the temporary file is removed and the file at `path` is left untouched.
  if (!whole || !platform::ReplaceFile(temporary, path)) {
    platform::RemoveFile(temporary);
    return err::DiskIO;
  }
  return err::Ok;
}

void settleIndex(const std::string& path) {
  const std::string temporary = path + kIndexTemporarySuffix;
  // A temporary beside an existing index means the replacement never happened. With no index
  // present, the temporary is taken as the finished one.
  if (!platform::Exists(temporary)) return;
  if (platform::Exists(path)) {
    platform::RemoveFile(temporary);
  } else {
    platform::RenameFile(temporary, path);
  }
}

}  // namespace rt
