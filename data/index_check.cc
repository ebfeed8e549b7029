// Index check and rebuild from a scan of the data file.
#include "data/index_check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "data/data_file_state.h"
#include "data/index_image.h"
#include "data/record_buffers.h"
#include "platform/native_file.h"

namespace rt {

namespace {

// kRecordsPerRead is the number of records per fread. kMostFaults caps the fault lines that
// addFault keeps.
constexpr uint32_t kRecordsPerRead = 1024;
constexpr size_t kMostFaults = 50;

// What the data file says: which records are deleted and every record's key
// values.
struct DataScan {
  std::string data_path, index_path;
  uint16_t record_length = 0;
  // Each key's values hold key.length bytes per record, and record r's value starts at r * length.
  std::vector<KeyIndex> keys;  // values only
  std::vector<uint8_t> deleted;
  uint32_t records = 0;
};

// Lets the unique_ptr close the stream on every return path of Scan.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

Code Describe(uint16_t file, DataScan& scan) {
  if (Code code = fileLayout(file, &scan.data_path, &scan.index_path, &scan.keys)) return code;
  scan.record_length = recordLength(file);
  return err::Ok;
}

// Reads the data file; false with `problem` set when it cannot be used.
bool Scan(DataScan& scan, std::string* problem) {
  const uint32_t length = scan.record_length;
  auto status = platform::StatFile(scan.data_path);
  // A data file that cannot be stat'ed counts as size 0 and so as no records. A size that is not a
  // multiple of the record length, such as 1000 bytes with length 64, is refused.
  const uint64_t size = status ? static_cast<uint64_t>(status->size) : 0;
  if (length == 0 || size % length != 0) {
    *problem = scan.data_path + ": the data file is not a whole number of records";
    return false;
  }
  scan.records = static_cast<uint32_t>(size / length);
  scan.deleted.assign(scan.records, 0);
  // The value arrays are sized first so that each record's key values are built in place.
  for (KeyIndex& key : scan.keys) key.values.resize(size_t{scan.records} * key.length);
  if (scan.records == 0) return true;
  std::unique_ptr<std::FILE, FileCloser> f(
      platform::OpenFile(scan.data_path, platform::OpenMode::Read));
  std::vector<char> chunk(size_t{kRecordsPerRead} * length);
  // A stream that failed to open, or a short fread, ends the loop and falls through to the read
  // problem. For 2500 records the reads are 1024, 1024 and 452.
  for (uint32_t r = 0; f != nullptr && r < scan.records;) {
    const uint32_t n = std::min(kRecordsPerRead, scan.records - r);
    if (std::fread(chunk.data(), length, n, f.get()) != n) break;
    for (uint32_t i = 0; i < n; i++, r++) {
      const char* record = chunk.data() + size_t{i} * length;
      // A record is deleted when its first byte is the deleted-record mark.
      scan.deleted[r] = record[0] == kDeletedRecordMark;
      for (KeyIndex& key : scan.keys) {
        buildKeyValue(key, record, key.values.data() + size_t{r} * key.length);
      }
    }
    if (r == scan.records) return true;
  }
  *problem = scan.data_path + ": the data file cannot be read";
  return false;
}

// Compares the stored key values of records a and b byte by byte with memcmp.
int CompareValues(const KeyIndex& key, uint32_t a, uint32_t b) {
  return std::memcmp(key.values.data() + size_t{a} * key.length,
                     key.values.data() + size_t{b} * key.length, key.length);
}

// Checks both directions: every free-list entry must be deleted, and every deleted record must be
// in the free list.
void CheckFreeList(const DataScan& scan, const IndexImage& image,
                   std::vector<std::string>* faults) {
  std::vector<uint8_t> listed(scan.records, 0);
  for (uint32_t r : image.free) {
    listed[r] = 1;
    if (!scan.deleted[r]) {
      addFault(faults, "record " + std::to_string(r) + " is in the free list but is not deleted");
    }
  }
  for (uint32_t r = 0; r < scan.records; r++) {
    if (scan.deleted[r] && !listed[r]) {
      addFault(faults, "record " + std::to_string(r) + " is deleted but not in the free list");
    }
  }
}

// Key k's live entries start at k * live in image.arrays. Each entry must name a record that is
// not deleted, and neighbours must not be in descending key order. Equal values pass.
void CheckArrays(const DataScan& scan, const IndexImage& image, std::vector<std::string>* faults) {
  for (size_t k = 0; k < scan.keys.size(); k++) {
    const std::string name = "key " + std::to_string(k + 1) + ": ";
    const uint32_t* entries = image.arrays.data() + k * image.live;
    for (uint32_t i = 0; i < image.live; i++) {
      if (scan.deleted[entries[i]]) {
        addFault(faults, name + "lists the deleted record " + std::to_string(entries[i]));
      }
      if (i > 0 && CompareValues(scan.keys[k], entries[i - 1], entries[i]) > 0) {
        addFault(faults, name + "record " + std::to_string(entries[i - 1]) +
                             " comes before record " + std::to_string(entries[i]) +
                             " out of key order");
      }
    }
  }
}

}  // namespace

// Keeps the first kMostFaults lines, adds one line saying more were dropped, and ignores the rest,
// so at most kMostFaults + 1 lines are kept.
void addFault(std::vector<std::string>* faults, const std::string& line) {
  if (faults->size() < kMostFaults) {
    faults->push_back(line);
  } else if (faults->size() == kMostFaults) {
    faults->push_back("further faults are not listed");
  }
}

// Faults are reported as lines and still return Ok. Only Describe's error is returned as a code.
// Whole-file problems are added directly and end the check.
Code checkIndex(uint16_t file, std::vector<std::string>* faults) {
  DataScan scan;
  if (Code code = Describe(file, scan)) return code;
  std::string problem;
  if (!Scan(scan, &problem)) {
    faults->push_back(problem);
    return err::Ok;
  }
  IndexImage image;
  IndexFault fault =
      readIndexImage(scan.index_path, static_cast<uint16_t>(scan.keys.size()), &image);
  if (fault != IndexFault::None) {
    // A missing index is not a fault when the data file holds no records.
    if (fault == IndexFault::Missing && scan.records == 0) return err::Ok;
    faults->push_back(scan.index_path + ": " + indexFaultText(fault));
    return err::Ok;
  }
  // The sum is formed in 64 bits, so a large free list cannot make it wrap.
  const uint64_t counted = image.live + uint64_t{image.free.size()};
  if (counted != scan.records) {
    faults->push_back(scan.index_path + ": the index counts " + std::to_string(image.live) +
                      " live and " + std::to_string(image.free.size()) +
                      " free records, the data file holds " + std::to_string(scan.records));
    return err::Ok;
  }
  CheckFreeList(scan, image, faults);
  CheckArrays(scan, image, faults);
  return err::Ok;
}

// Splits the records into free and live in record-number order. It then sorts a copy of the live
// list per key, and the stable sort keeps equal key values in record order. Finally it writes the
// index from those orders.
Code rebuildIndex(uint16_t file, std::string* problem) {
  DataScan scan;
  if (Code code = Describe(file, scan)) return code;
  if (!Scan(scan, problem)) return err::DiskIO;
  std::vector<uint32_t> free, live;
  for (uint32_t r = 0; r < scan.records; r++) (scan.deleted[r] ? free : live).push_back(r);
  std::vector<std::vector<uint32_t>> orders(scan.keys.size(), live);
  std::vector<IndexRun> runs;
  for (size_t k = 0; k < scan.keys.size(); k++) {
    std::stable_sort(orders[k].begin(), orders[k].end(),
                     [&](uint32_t a, uint32_t b) { return CompareValues(scan.keys[k], a, b) < 0; });
    // runs point into orders, which stay alive until writeIndexImage has returned.
    runs.push_back(IndexRun{orders[k].data(), orders[k].size()});
  }
  settleIndex(scan.index_path);
  if (writeIndexImage(scan.index_path, static_cast<uint32_t>(live.size()), free, runs) != err::Ok) {
    *problem = scan.index_path + ": the index cannot be written";
    return err::DiskIO;
  }
  return err::Ok;
}

}  // namespace rt
