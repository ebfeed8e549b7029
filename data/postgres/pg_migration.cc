#include "data/postgres/pg_migration.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/data_file_state.h"
#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/file_backend.h"
#include "data/index_image.h"
#include "data/postgres/pg_session.h"
#include "data/postgres/pg_table.h"
#include "data/record_buffers.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "platform/native_file.h"

namespace rt::pg {

namespace {

constexpr uint16_t kKindData = 2;
constexpr uint16_t kKindIndex = 3;
constexpr char kHex[] = "0123456789abcdef";

std::string PathOf(uint16_t file, uint16_t kind) {
  AreaMark mark;
  const TextSlice path = filePath(file, kind);
  return path.is_error() ? std::string() : std::string(path.ptr, path.len);
}

// A bytea value in COPY's text form.
void AppendBytes(std::string& line, const char* bytes, size_t length) {
  line += "\\\\x";
  for (size_t i = 0; i < length; i++) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    line += kHex[b >> 4];
    line += kHex[b & 15];
  }
}

Code CopyFailure(PGconn* conn, const std::string& what, const PGresult* result = nullptr) {
  std::string text = what + ": " + (result != nullptr ? PQresultErrorMessage(result) : "");
  if (result == nullptr || text.size() == what.size() + 2) text += PQerrorMessage(conn);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  SetErrorText(err::SqlError, MakeText(text.data(), static_cast<uint32_t>(text.size())), false);
  LatchError(1, mod::SqlExec, err::SqlError, err::SqlError);
  return err::SqlError;
}

// Sends the lines to a COPY ... FROM STDIN already started.
Code SendCopy(PGconn* conn, const std::string& lines, const std::string& what) {
  if (PQputCopyData(conn, lines.data(), static_cast<int>(lines.size())) != 1) {
    return CopyFailure(conn, what);
  }
  return err::Ok;
}

Code EndCopy(PGconn* conn, const std::string& what) {
  if (PQputCopyEnd(conn, nullptr) != 1) return CopyFailure(conn, what);
  Result result(PQgetResult(conn));
  const bool ok = PQresultStatus(result.res) == PGRES_COMMAND_OK;
  while (PGresult* rest = PQgetResult(conn)) PQclear(rest);
  if (!ok) return CopyFailure(conn, what, result.res);
  return err::Ok;
}

// Copies the live records, each with its stamp per key: its place in that
// key's order.
Code CopyRecords(const Table& t, const IndexImage& image, Progress progress, uint64_t* count) {
  const FileBackend& native = nativeFileBackend();
  const uint32_t live = image.live;
  const uint32_t records = live + static_cast<uint32_t>(image.free.size());
  std::vector<std::vector<uint32_t>> stamps(t.keys, std::vector<uint32_t>(records, 0));
  for (uint16_t k = 0; k < t.keys; k++) {
    for (uint32_t i = 0; i < live; i++) stamps[k][image.arrays[size_t{k} * live + i]] = i;
  }
  std::string stamp_columns;
  for (uint16_t k = 1; k <= t.keys; k++) stamp_columns += ", s" + std::to_string(k);
  const std::string what = "copying " + t.bare;
  PGconn* conn;
  if (Code code =
          beginCopy("COPY " + t.name + " (recno, " + t.columns + stamp_columns + ") FROM STDIN",
                    what, &conn)) {
    return code;
  }
  std::vector<uint32_t> in_order(image.arrays.begin(), image.arrays.begin() + live);
  std::sort(in_order.begin(), in_order.end());
  std::string lines;
  uint64_t copied = 0;
  for (uint32_t r : in_order) {
    if (Code code = native.readRecord(t.file, r, buffer::kWorking)) return code;
    const TextSlice record = recordBuffer(t.file, buffer::kWorking);
    lines += std::to_string(r);
    for (uint16_t n = 1; n <= t.fields; n++) {
      lines += '\t';
      AppendBytes(lines, record.ptr + fieldOffset(t.file, n), fieldWidth(t.file, n));
    }
    for (uint16_t k = 0; k < t.keys; k++) lines += '\t' + std::to_string(stamps[k][r]);
    lines += '\n';
    if (++copied % kProgressEvery == 0) {
      if (Code code = SendCopy(conn, lines, what)) return code;
      lines.clear();
      if (progress != nullptr) progress(t.file, copied);
    }
  }
  if (Code code = SendCopy(conn, lines, what)) return code;
  if (Code code = EndCopy(conn, what)) return code;
  *count = copied;
  // The free list, with each deleted record's bytes.
  if (Code code =
          beginCopy("COPY " + companion(t, "free") + " (recno, record) FROM STDIN", what, &conn)) {
    return code;
  }
  lines.clear();
  for (uint32_t r : image.free) {
    if (Code code = native.readRecord(t.file, r, buffer::kWorking)) return code;
    const TextSlice record = recordBuffer(t.file, buffer::kWorking);
    lines += std::to_string(r) + '\t';
    AppendBytes(lines, record.ptr, record.len);
    lines += '\n';
  }
  if (Code code = SendCopy(conn, lines, what)) return code;
  if (Code code = EndCopy(conn, what)) return code;
  std::string sql;
  sql += "SELECT setval('" + companion(t, "recno") + "', " + std::to_string(records) +
         ", false);SELECT setval('" + companion(t, "stamp") + "', " + std::to_string(live) +
         ", false);";
  return run(sql, what);
}

Code Export(uint16_t file, const Table& t, Progress progress, uint64_t* count) {
  const FileBackend& native = nativeFileBackend();
  IndexImage image;
  const std::string index = PathOf(file, kKindIndex);
  const IndexFault fault = readIndexImage(index, t.keys, &image);
  if (fault != IndexFault::None && fault != IndexFault::Missing && fault != IndexFault::Empty) {
    return fileError(err::DiskIO, index + ": " + indexFaultText(fault));
  }
  const std::string drop = "DROP TABLE IF EXISTS " + t.name + ", " + companion(t, "free") +
                           ";DROP SEQUENCE IF EXISTS " + companion(t, "recno") + ", " +
                           companion(t, "stamp") + ";";
  if (Code code = run(tableLock(t) + drop + tableDefinition(t), "making " + t.bare)) return code;
  if (Code code = native.openFile(file, fileopen::kReadOnly | fileopen::kDataOnly)) return code;
  const Code code = CopyRecords(t, image, progress, count);
  native.closeFile(file);
  return code;
}

}  // namespace

Code exportFile(uint16_t file, Progress progress, uint64_t* count) {
  *count = 0;
  Table t;
  if (Code code = describeTable(file, &t)) return code;
  if (Code code = nativeFileBackend().closeFile(file)) return code;
  if (Code code = run("BEGIN", "exporting " + t.bare)) return code;
  const Code code = Export(file, t, progress, count);
  if (code != err::Ok) {
    run("ROLLBACK", "exporting " + t.bare);
    return code;
  }
  return run("COMMIT", "exporting " + t.bare);
}

Code importFile(uint16_t file, uint64_t* count) {
  *count = 0;
  Table t;
  if (Code code = describeTable(file, &t)) return code;
  const std::string what = "reading " + t.bare;
  Result rows, free_rows;
  if (Code code = runPrepared("import/" + t.bare,
                              "SELECT recno, " + t.record + " FROM " + t.name + " ORDER BY recno",
                              {}, what, &rows)) {
    return code;
  }
  if (Code code = runPrepared("import-free/" + t.bare,
                              "SELECT recno, record FROM " + companion(t, "free") + " ORDER BY seq",
                              {}, what, &free_rows)) {
    return code;
  }
  std::vector<std::vector<uint32_t>> orders(t.keys);
  for (uint16_t k = 1; k <= t.keys; k++) {
    const std::string n = std::to_string(k);
    Result order;
    if (Code code = runPrepared("import-k" + n + "/" + t.bare,
                                "SELECT recno FROM " + t.name + " ORDER BY k" + n + ", s" + n, {},
                                what, &order)) {
      return code;
    }
    for (int i = 0; i < order.rows(); i++) {
      orders[k - 1].push_back(static_cast<uint32_t>(int8At(order.res, i, 0)));
    }
  }
  // Every record number up to the highest is a row or a deleted record.
  std::vector<uint32_t> free;
  for (int i = 0; i < free_rows.rows(); i++) {
    free.push_back(static_cast<uint32_t>(int8At(free_rows.res, i, 0)));
  }
  uint32_t records = 0;
  for (int i = 0; i < rows.rows(); i++) {
    records = std::max(records, static_cast<uint32_t>(int8At(rows.res, i, 0)) + 1);
  }
  for (uint32_t r : free) records = std::max(records, r + 1);
  const uint16_t length = recordLength(file);
  std::vector<char> data(size_t{records} * length, ' ');
  std::vector<uint8_t> live(records, 0);
  for (int i = 0; i < rows.rows(); i++) {
    const auto r = static_cast<uint32_t>(int8At(rows.res, i, 0));
    if (PQgetlength(rows.res, i, 1) != length) {
      return fileError(err::DiskReadError,
                       t.bare + ": record " + std::to_string(r) + " is not of the record's length");
    }
    std::copy_n(PQgetvalue(rows.res, i, 1), length, data.begin() + size_t{r} * length);
    live[r] = 1;
  }
  // A deleted record keeps the bytes the free list holds for it.
  for (int i = 0; i < free_rows.rows(); i++) {
    const auto r = static_cast<uint32_t>(int8At(free_rows.res, i, 0));
    if (!live[r] && PQgetlength(free_rows.res, i, 1) == length) {
      std::copy_n(PQgetvalue(free_rows.res, i, 1), length, data.begin() + size_t{r} * length);
    }
  }
  std::vector<uint32_t> listed(free);
  std::sort(listed.begin(), listed.end());
  std::vector<uint32_t> unlisted;
  for (uint32_t r = 0; r < records; r++) {
    if (live[r]) continue;
    data[size_t{r} * length] = kDeletedRecordMark;  // already so when the free list held it
    if (!std::binary_search(listed.begin(), listed.end(), r)) unlisted.push_back(r);
  }
  free.insert(free.begin(), unlisted.begin(), unlisted.end());
  const FileBackend& native = nativeFileBackend();
  if (Code code = native.closeFile(file)) return code;
  const std::string data_path = PathOf(file, kKindData);
  // An empty table makes no file that did not exist: native files are made
  // when first opened.
  if (records == 0 && !platform::StatFile(data_path)) return err::Ok;
  platform::RemoveFile(data_path);
  if (Code code = native.openFile(file, fileopen::kDataOnly)) return code;
  Code code = err::Ok;
  for (uint32_t r = 0; r < records && code == err::Ok; r++) {
    code = setBuffer(file, buffer::kWorking, MakeText(data.data() + size_t{r} * length, length));
    if (code == err::Ok) code = native.writeRecord(file, r);
  }
  if (Code closed = native.closeFile(file); code == err::Ok) code = closed;
  if (code != err::Ok) return code;
  std::vector<IndexRun> runs;
  for (const std::vector<uint32_t>& order : orders) runs.push_back({order.data(), order.size()});
  code = writeIndexImage(PathOf(file, kKindIndex), static_cast<uint32_t>(rows.rows()), free, runs);
  if (code != err::Ok) return fileError(code, PathOf(file, kKindIndex));
  *count = static_cast<uint64_t>(rows.rows());
  return err::Ok;
}

}  // namespace rt::pg
