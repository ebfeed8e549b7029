/*
 * Converts one file between two forms: a fixed-length record data file with its index file on
 * disk, and a PostgreSQL table plus companion free-list table and sequences. readFiles and
 * writeFiles move a FileImage to and from disk, while readTable and fillTable move it to and from
 * the database. The index's arrays hold one run of live record numbers per key, back to back. Key
 * k's run starts at k * live. fillTable stores each record's place in each run as stamp columns,
 * and readTable orders by key then stamp to rebuild the same runs.
 */
#include "data/postgres/pg_image.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "data/data_file_state.h"
#include "data/dictionary.h"
#include "data/postgres/pg_session.h"
#include "data/record_buffers.h"
#include "foundation/error_latch.h"
#include "foundation/text.h"
#include "platform/native_file.h"
#include "platform/physical_memory.h"

namespace rt::pg {

namespace {

// Indexed by a nibble value from 0 to 15.
constexpr char kHex[] = "0123456789abcdef";

// Lets unique_ptr close the file on every return path.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// A bytea value in COPY's text form.
void AppendBytes(std::string& line, const char* bytes, size_t length) {
  // The C++ literal is two backslashes and an x; COPY's text form unescapes them to \x, bytea's
  // hex form. For example, bytes 0xA3 0x00 become \\xa300.
  line += "\\\\x";
  for (size_t i = 0; i < length; i++) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    line += kHex[b >> 4];
    line += kHex[b & 15];
  }
}

// Prefers the result's message, reports it through the error text and latch, and always returns
// err::SqlError.
Code CopyFailure(PGconn* conn, const std::string& what, const PGresult* result = nullptr) {
  std::string text = what + ": " + (result != nullptr ? PQresultErrorMessage(result) : "");
  // The text is only "what: " when there is no result or its message is empty, so the connection's
  // message is used instead.
  if (result == nullptr || text.size() == what.size() + 2) text += PQerrorMessage(conn);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  SetErrorText(err::SqlError, TextOf(text), false);
  LatchError(1, mod::SqlExec, err::SqlError, err::SqlError);
  return err::SqlError;
}

// Sends the lines to a COPY ... FROM STDIN already started.
Code SendCopy(PGconn* conn, const std::string& lines, const std::string& what) {
  // Any return other than 1, including 0 for a non-blocking connection, counts as failure.
  if (PQputCopyData(conn, lines.data(), static_cast<int>(lines.size())) != 1) {
    return CopyFailure(conn, what);
  }
  return err::Ok;
}

// Ends the COPY and takes its result.
Code EndCopy(PGconn* conn, const std::string& what) {
  if (PQputCopyEnd(conn, nullptr) != 1) return CopyFailure(conn, what);
  Result result(PQgetResult(conn));
  const bool ok = PQresultStatus(result.res) == PGRES_COMMAND_OK;
  while (PGresult* rest = PQgetResult(conn)) PQclear(rest);
  if (!ok) return CopyFailure(conn, what, result.res);
  return err::Ok;
}

// Writes the bytes to a new file beside `path`, which takes the old one's
// place when whole.
bool WriteWhole(const std::string& path, const std::string& bytes) {
  // A partial write never lands on `path` itself.
  const std::string beside = path + kIndexTemporarySuffix;
  std::unique_ptr<std::FILE, FileCloser> out(platform::OpenFile(beside, platform::OpenMode::Write));
  bool written =
      out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size();
  // fclose's result is checked because buffered bytes may fail only when flushed. release() keeps
  // the deleter from closing the file twice.
  if (out != nullptr) written = std::fclose(out.release()) == 0 && written;
  if (written && platform::ReplaceFile(beside, path)) return true;
  // The leftover temporary file is removed on any failure.
  platform::RemoveFile(beside);
  return false;
}

// The live records' rows, each with its stamp per key: its place in that
// key's order.
Code CopyRows(const Table& t, const FileImage& image, Progress progress, uint64_t* count) {
  const IndexImage& index = image.index;
  const uint32_t live = index.live;
  const uint16_t length = recordLength(t.file);
  // stamps[k][r] is record r's position in key k's run. For example, a run of [5, 2, 7] gives
  // stamps[k][5]=0, stamps[k][2]=1, stamps[k][7]=2.
  std::vector<std::vector<uint32_t>> stamps(t.keys, std::vector<uint32_t>(image.records, 0));
  for (uint16_t k = 0; k < t.keys; k++) {
    for (uint32_t i = 0; i < live; i++) stamps[k][index.arrays[size_t{k} * live + i]] = i;
  }
  std::string stamp_columns;
  // Stamp columns s1..sN are the tie-breakers readTable orders by after each key column kN.
  for (uint16_t k = 1; k <= t.keys; k++) stamp_columns += ", s" + std::to_string(k);
  const std::string what = "copying " + t.bare;
  PGconn* conn;
  if (Code code =
          beginCopy("COPY " + t.name + " (recno, " + t.columns + stamp_columns + ") FROM STDIN",
                    what, &conn)) {
    return code;
  }
  // The first run lists each live record once, so sorting it copies rows in ascending record
  // number order.
  std::vector<uint32_t> in_order(index.arrays.begin(), index.arrays.begin() + live);
  std::sort(in_order.begin(), in_order.end());
  std::string lines;
  uint64_t copied = 0;
  for (uint32_t r : in_order) {
    const char* record = image.data.data() + size_t{r} * length;
    lines += std::to_string(r);
    for (uint16_t n = 1; n <= t.fields; n++) {
      lines += '\t';
      // Every field goes as its own bytea, in field order after recno.
      AppendBytes(lines, record + fieldOffset(t.file, n), fieldWidth(t.file, n));
    }
    for (uint16_t k = 0; k < t.keys; k++) lines += '\t' + std::to_string(stamps[k][r]);
    lines += '\n';
    // Lines are flushed every kProgressEvery rows to bound the buffer, and progress gets the
    // running count.
    if (++copied % kProgressEvery == 0) {
      if (Code code = SendCopy(conn, lines, what)) return code;
      lines.clear();
      if (progress != nullptr) progress(t.file, copied);
    }
  }
  // Sends the remainder, which may be empty.
  if (Code code = SendCopy(conn, lines, what)) return code;
  if (Code code = EndCopy(conn, what)) return code;
  *count = copied;
  return err::Ok;
}

// The free list, with each deleted record's bytes.
Code CopyFree(const Table& t, const FileImage& image) {
  // Each free-listed record is sent whole, deletion mark included, in the index's free-list order.
  const uint16_t length = recordLength(t.file);
  const std::string what = "copying " + t.bare;
  PGconn* conn;
  if (Code code =
          beginCopy("COPY " + companion(t, "free") + " (recno, record) FROM STDIN", what, &conn)) {
    return code;
  }
  std::string lines;
  for (uint32_t r : image.index.free) {
    lines += std::to_string(r) + '\t';
    AppendBytes(lines, image.data.data() + size_t{r} * length, length);
    lines += '\n';
  }
  if (Code code = SendCopy(conn, lines, what)) return code;
  return EndCopy(conn, what);
}

// Inconsistent stored data is reported as err::DiskIO.
Code Damaged(const std::string& text) {
  return fileError(err::DiskIO, text);
}

// The record numbers of a result's first column, each checked to fit.
Code Numbers(const Table& t, const Result& result, std::vector<uint32_t>* out) {
  // Accepts only numbers in [0, kMostRecords). On failure, out keeps the numbers accepted before
  // the bad one.
  for (int i = 0; i < result.rows(); i++) {
    const int64_t r = int8At(result.res, i, 0);
    if (r < 0 || r >= kMostRecords) {
      return Damaged(t.bare + ": the record number " + std::to_string(r) + " is out of range");
    }
    out->push_back(static_cast<uint32_t>(r));
  }
  return err::Ok;
}

// The records of the image from the rows and the free list: every number up
// to image->records is a row or a deleted record.
Code FillImage(const Table& t, const Result& rows, const std::vector<uint32_t>& live_numbers,
               const Result& free_rows, const std::vector<uint32_t>& listed, FileImage* image) {
  // Needs image->records greater than every live and listed number, which readTable ensures.
  const uint16_t length = recordLength(t.file);
  const uint32_t records = image->records;
  IndexImage& index = image->index;
  // Starts as spaces, so a free record whose stored bytes have the wrong length ends up as spaces
  // plus the deletion mark.
  image->data.assign(size_t{records} * length, ' ');
  std::vector<uint8_t> state(records, 0);  // 1 live, 2 on the free list
  for (int i = 0; i < rows.rows(); i++) {
    const uint32_t r = live_numbers[static_cast<size_t>(i)];
    // A live row's record must be exactly one record long.
    if (PQgetlength(rows.res, i, 1) != length) {
      return fileError(err::DiskReadError,
                       t.bare + ": record " + std::to_string(r) + " is not of the record's length");
    }
    std::copy_n(PQgetvalue(rows.res, i, 1), length, image->data.begin() + size_t{r} * length);
    state[r] = 1;
  }
  // A deleted record keeps the bytes the free list holds for it. A number
  // listed twice, or listed while its row lives, is not free.
  for (int i = 0; i < free_rows.rows(); i++) {
    const uint32_t r = listed[static_cast<size_t>(i)];
    // A repeat of a number, or a number that is live, is skipped.
    if (state[r] != 0) continue;
    state[r] = 2;
    index.free.push_back(r);
    if (PQgetlength(free_rows.res, i, 1) == length) {
      std::copy_n(PQgetvalue(free_rows.res, i, 1), length,
                  image->data.begin() + size_t{r} * length);
    }
  }
  std::vector<uint32_t> unlisted;
  for (uint32_t r = 0; r < records; r++) {
    if (state[r] == 1) continue;
    // Every non-live record gets the deletion mark in its first byte.
    image->data[size_t{r} * length] = kDeletedRecordMark;  // already so when the free list held it
    if (state[r] == 0) unlisted.push_back(r);
  }
  // Gaps go first, ascending, then the listed order. For example, 5 records with live {0,3} and
  // listed [4] give free [1,2,4].
  index.free.insert(index.free.begin(), unlisted.begin(), unlisted.end());
  return err::Ok;
}

}  // namespace

// Stats the data file; a missing file counts as size 0.
Code readFiles(const Table& t, const std::string& data_path, const std::string& index_path,
               FileImage* image) {
  const uint16_t length = recordLength(t.file);
  *image = FileImage{};
  const auto status = platform::StatFile(data_path);
  const uint64_t size = status ? static_cast<uint64_t>(status->size) : 0;
  // Rejects a zero record length, a partial last record, or kMostRecords or more records.
  if (length == 0 || size % length != 0 || size / length >= uint64_t{kMostRecords}) {
    return Damaged(data_path + ": the data file is not a whole number of records");
  }
  image->records = static_cast<uint32_t>(size / length);
  image->data.resize(size);
  if (size > 0) {
    std::unique_ptr<std::FILE, FileCloser> in(
        platform::OpenFile(data_path, platform::OpenMode::Read));
    if (in == nullptr || std::fread(image->data.data(), 1, size, in.get()) != size) {
      return fileError(err::DiskReadError, data_path);
    }
  }
  // Reads the index with one run per key of the table.
  const IndexFault fault = readIndexImage(index_path, t.keys, &image->index);
  const bool none = fault == IndexFault::Missing || fault == IndexFault::Empty;
  // A missing or empty index is acceptable only beside an empty data file.
  if (none && image->records == 0) return err::Ok;
  if (fault != IndexFault::None) return Damaged(index_path + ": " + indexFaultText(fault));
  // Uses 64-bit addition so the sum cannot wrap. live plus free must equal the record count.
  if (image->index.live + uint64_t{image->index.free.size()} != image->records) {
    return Damaged(index_path + ": the index does not count the records of the data file");
  }
  return err::Ok;
}

Code writeFiles(const Table& t, const FileImage& image, const std::string& data_path,
                const std::string& index_path) {
  // The data is written first, so an index failure leaves the new data file with the old index.
  if (!WriteWhole(data_path, image.data)) return fileError(err::DiskWriteError, data_path);
  const IndexImage& index = image.index;
  std::vector<IndexRun> runs;
  for (uint16_t k = 0; k < t.keys; k++) {
    // Each run points into arrays at k * live and is live entries long.
    runs.push_back({index.arrays.data() + size_t{k} * index.live, index.live});
  }
  if (writeIndexImage(index_path, index.live, index.free, runs) != err::Ok) {
    return fileError(err::DiskIO, index_path);
  }
  return err::Ok;
}

Code readTable(const Table& t, FileImage* image) {
  *image = FileImage{};
  const std::string what = "reading " + t.bare;
  Result rows, free_rows;
  // Ordering by recno makes live_numbers ascending, which the duplicate check and the record count
  // below rely on.
  if (Code code = runPrepared("image/" + t.bare,
                              "SELECT recno, " + t.record + " FROM " + t.name + " ORDER BY recno",
                              {}, what, &rows)) {
    return code;
  }
  if (Code code = runPrepared("image-free/" + t.bare,
                              "SELECT recno, record FROM " + companion(t, "free") + " ORDER BY seq",
                              {}, what, &free_rows)) {
    return code;
  }
  std::vector<uint32_t> live_numbers, listed;
  if (Code code = Numbers(t, rows, &live_numbers)) return code;
  // Only a table whose primary key was dropped can hold a number twice.
  const auto twice = std::adjacent_find(live_numbers.begin(), live_numbers.end());
  // Since the numbers are sorted, any duplicate sits beside its twin.
  if (twice != live_numbers.end()) {
    return Damaged(t.bare + ": record " + std::to_string(*twice) + " is held by two rows");
  }
  if (Code code = Numbers(t, free_rows, &listed)) return code;
  IndexImage& index = image->index;
  // Assumes each key's query returns exactly these rows, so each run is live long.
  index.live = static_cast<uint32_t>(live_numbers.size());
  for (uint16_t k = 1; k <= t.keys; k++) {
    const std::string n = std::to_string(k);
    Result order;
    // Runs are appended key by key, rebuilding the arrays layout that CopyRows stamped.
    if (Code code = runPrepared("image-k" + n + "/" + t.bare,
                                "SELECT recno FROM " + t.name + " ORDER BY k" + n + ", s" + n, {},
                                what, &order)) {
      return code;
    }
    for (int i = 0; i < order.rows(); i++) {
      index.arrays.push_back(static_cast<uint32_t>(int8At(order.res, i, 0)));
    }
  }
  // Every record number up to the highest is a row or a deleted record.
  uint32_t records = live_numbers.empty() ? 0 : live_numbers.back() + 1;
  // Free-listed numbers can lie past the last row. For example, live {0,1,4} with listed [6] gives
  // 7 records.
  for (uint32_t r : listed) records = std::max(records, r + 1);
  image->records = records;
  // A damaged record number far past the rows asks for more than there is:
  // refused before it is asked for when beyond the machine, else if refused.
  const std::string too_many =
      t.bare + ": " + std::to_string(records) + " records do not fit in memory";
  // A result of 0 means the size is unknown, and the check is skipped.
  const uint64_t memory = platform::PhysicalMemory();
  if (memory != 0 && uint64_t{records} * recordLength(t.file) > memory) {
    *image = FileImage{};
    return fileError(err::OutOfMemory, too_many);
  }
  // An allocation that fails inside FillImage becomes an OutOfMemory error with an empty image.
  try {
    return FillImage(t, rows, live_numbers, free_rows, listed, image);
  } catch (const std::bad_alloc&) {
    *image = FileImage{};
    return fileError(err::OutOfMemory, too_many);
  }
}

// count stays 0 unless every step succeeds.
Code fillTable(const Table& t, const FileImage& image, Progress progress, uint64_t* count) {
  *count = 0;
  // The exclusive use lock is taken before anything is dropped.
  if (Code code = takeUseLock(t, UseLock::kAloneForWork)) return code;
  const std::string drop = "DROP TABLE IF EXISTS " + t.name + ", " + companion(t, "free") +
                           ";DROP SEQUENCE IF EXISTS " + companion(t, "recno") + ", " +
                           companion(t, "stamp") + ";";
  // The lock, the drops and the new definition go in one run.
  if (Code code = run(tableLock(t) + drop + tableDefinition(t), "making " + t.bare)) return code;
  if (Code code = CopyRows(t, image, progress, count)) return code;
  if (Code code = CopyFree(t, image)) return code;
  // With is_called false, the next nextval returns records for recno and live for the stamp,
  // continuing past the copied values.
  return run("SELECT setval('" + companion(t, "recno") + "', " + std::to_string(image.records) +
                 ", false);SELECT setval('" + companion(t, "stamp") + "', " +
                 std::to_string(image.index.live) + ", false);",
             "copying " + t.bare);
}

}  // namespace rt::pg
