/*
 * Checks, rebuilds and reorganises one data file's table with SQL built from its Table
 * description, each public entry running in a transaction through inTransaction. The check walks
 * all rows in record-number batches, gathering live numbers, per-key stamps and the highest number
 * and stamp in a Seen, which the stamp, free-list and sequence checks then use, so CheckRows must
 * run first. Rebuild and reorganise both start with Prepare, which takes the use lock and refuses
 * bad rows before anything changes, then remake the key columns and renumber stamps (and, for
 * reorganise, record numbers) in single multi-statement runs.
 */
#include "data/postgres/pg_maintenance.h"

#include <algorithm>
#include <utility>

#include "data/data_file_state.h"
#include "data/dictionary.h"
#include "data/index_check.h"
#include "data/postgres/pg_session.h"
#include "data/postgres/pg_table.h"
#include "data/record_buffers.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt::pg {

namespace {

// Rows per check query; a batch shorter than this is taken as the last one.
constexpr int kBatch = 10000;
// The condition of a row whose number is out of range.
std::string OutOfRange() {
  return "recno < 0 OR recno >= " + std::to_string(kMostRecords);
}

// The next value a sequence gives.
std::string NextOf(const std::string& sequence) {
  // A sequence not yet called gives last_value itself: after setval(s, 5, false) the next value is
  // 5, and once 5 is given (is_called true) it is 6.
  return "(SELECT CASE WHEN is_called THEN last_value + 1 ELSE last_value END FROM " + sequence +
         ")";
}

// What the check gathers beyond the faults of single rows.
struct Seen {
  // Ascending because CheckRows reads rows ordered by recno; the twice-held test and
  // CheckFreeList's binary search both depend on that order.
  std::vector<uint32_t> live;                                     // record numbers, ascending
  std::vector<std::vector<std::pair<int64_t, uint32_t>>> stamps;  // per key: stamp, record
  // -1 rather than 0 so that on an empty table a sequence giving 0 passes the check; it also takes
  // out-of-range and free-list numbers.
  int64_t most_recno = -1;
  int64_t most_stamp = -1;
};

// The faults of one row of a check's batch (see CheckRows for its columns).
void CheckRow(const Table& t, const Result& rows, int i, Seen& seen,
              std::vector<std::string>* faults) {
  // Column 0 comes back as a binary big-endian int8 because runPrepared asks for binary results.
  const int64_t recno = int8At(rows.res, i, 0);
  const std::string name = "record " + std::to_string(recno);
  // Raised before the range test, so an out-of-range number still counts against the sequence
  // check.
  seen.most_recno = std::max(seen.most_recno, recno);
  if (recno < 0 || recno >= kMostRecords) {
    addFault(faults, name + ": the record number is out of range");
    return;
  }
  // Only a table whose primary key was dropped can hold a number twice.
  if (!seen.live.empty() && seen.live.back() == recno) {
    addFault(faults, name + " is held by two rows");
  }
  seen.live.push_back(static_cast<uint32_t>(recno));
  std::string record;
  bool whole = true;
  // Field n is result column n; the record is the fields' bytes concatenated in order.
  for (uint16_t n = 1; n <= t.fields; n++) {
    const int length = PQgetlength(rows.res, i, n);
    if (length != fieldWidth(t.file, n)) {
      addFault(faults, name + ": field " + std::to_string(n) + " holds " + std::to_string(length) +
                           " bytes, the field's width is " + std::to_string(fieldWidth(t.file, n)));
      whole = false;
    }
    record.append(PQgetvalue(rows.res, i, n), static_cast<size_t>(length));
  }
  for (uint16_t k = 1; k <= t.keys; k++) {
    // Key k's text and stamp follow the fields in pairs: with 3 fields, key 1 is columns 4 and 5,
    // key 2 columns 6 and 7.
    const int column = t.fields + 2 * k - 1;
    const int64_t stamp = int8At(rows.res, i, column + 1);
    // Stamps are gathered even for rows with a wrong field width, so CheckStamps sees every row.
    seen.stamps[k - 1].emplace_back(stamp, static_cast<uint32_t>(recno));
    seen.most_stamp = std::max(seen.most_stamp, stamp);
    // The key text is computed from recordLength bytes, so it is only compared when every field
    // had its width.
    if (!whole) continue;
    AreaMark mark;
    const TextSlice expected =
        keyCount(t.file) == 0 ? T("")
                              : keyValue(t.file, k, MakeText(record.data(), recordLength(t.file)));
    const std::string stored(PQgetvalue(rows.res, i, column),
                             static_cast<size_t>(PQgetlength(rows.res, i, column)));
    // A failing key computation counts as a mismatch too.
    if (expected.is_error() || stored != std::string(expected.ptr, expected.len)) {
      addFault(faults, "key " + std::to_string(k) + ": " + name +
                           " holds a key text that is not its record's");
    }
  }
}

// Every row, in batches of record numbers: recno, the field columns, then
// per key its column and stamp.
Code CheckRows(const Table& t, Seen& seen, std::vector<std::string>* faults) {
  // The column order must match the indexes CheckRow reads.
  std::string columns = "recno, " + t.columns;
  for (uint16_t k = 1; k <= t.keys; k++) {
    columns += ", k" + std::to_string(k) + ", s" + std::to_string(k);
  }
  const std::string sql = "SELECT " + columns + " FROM " + t.name +
                          " WHERE recno > $1 ORDER BY recno LIMIT " + std::to_string(kBatch);
  seen.stamps.resize(t.keys);
  // The first batch starts below every number, negative out-of-range ones included.
  int64_t after = INT64_MIN;
  for (;;) {
    const std::string from = int8(after);
    Result rows;
    if (Code code =
            runPrepared("check/" + t.bare, sql, {{from.data(), 8}}, "checking " + t.bare, &rows)) {
      return code;
    }
    for (int i = 0; i < rows.rows(); i++) CheckRow(t, rows, i, seen, faults);
    if (rows.rows() < kBatch) return err::Ok;
    // The next batch starts after the last record number of this one.
    after = int8At(rows.res, rows.rows() - 1, 0);
  }
}

// Sorting each key's (stamp, record) pairs puts equal stamps next to each other: (3,7) and (3,2)
// sort to (3,2),(3,7) and give "records 2 and 7 share the stamp 3"; three sharing one stamp give
// two faults.
void CheckStamps(Seen& seen, std::vector<std::string>* faults) {
  for (size_t k = 0; k < seen.stamps.size(); k++) {
    auto& stamps = seen.stamps[k];
    std::sort(stamps.begin(), stamps.end());
    for (size_t i = 1; i < stamps.size(); i++) {
      if (stamps[i].first != stamps[i - 1].first) continue;
      addFault(faults, "key " + std::to_string(k + 1) + ": records " +
                           std::to_string(stamps[i - 1].second) + " and " +
                           std::to_string(stamps[i].second) + " share the stamp " +
                           std::to_string(stamps[i].first));
    }
  }
}

// The free list is read by recno then seq, so a number listed twice shows as neighbouring rows;
// its numbers also raise most_recno for the sequence check.
Code CheckFreeList(const Table& t, Seen& seen, std::vector<std::string>* faults) {
  Result free;
  if (Code code = runPrepared("check-free/" + t.bare,
                              "SELECT recno FROM " + companion(t, "free") + " ORDER BY recno, seq",
                              {}, "checking " + t.bare, &free)) {
    return code;
  }
  for (int i = 0; i < free.rows(); i++) {
    const int64_t r = int8At(free.res, i, 0);
    const std::string name = "record " + std::to_string(r);
    seen.most_recno = std::max(seen.most_recno, r);
    if (r < 0 || r >= kMostRecords) {
      addFault(faults, name + " is in the free list but its number is out of range");
    } else if (std::binary_search(seen.live.begin(), seen.live.end(), static_cast<uint32_t>(r))) {
      addFault(faults, name + " is in the free list but is not deleted");
    }
    if (i > 0 && int8At(free.res, i - 1, 0) == r) {
      addFault(faults, name + " is in the free list twice");
    }
  }
  return err::Ok;
}

// Each sequence's next value must exceed the highest taken: with most_recno 41, a record sequence
// whose next is 41 is a fault.
Code CheckSequences(const Table& t, const Seen& seen, std::vector<std::string>* faults) {
  Result next;
  if (Code code = runPrepared(
          "check-next/" + t.bare,
          "SELECT " + NextOf(companion(t, "recno")) + ", " + NextOf(companion(t, "stamp")), {},
          "checking " + t.bare, &next)) {
    return code;
  }
  const int64_t recno = int8At(next.res, 0, 0), stamp = int8At(next.res, 0, 1);
  if (recno <= seen.most_recno) {
    addFault(faults, t.bare + ": the next new record would be numbered " + std::to_string(recno) +
                         ", record " + std::to_string(seen.most_recno) + " is taken");
  }
  if (stamp <= seen.most_stamp) {
    addFault(faults, t.bare + ": the next stamp would be " + std::to_string(stamp) +
                         ", the stamp " + std::to_string(seen.most_stamp) + " is taken");
  }
  return err::Ok;
}

// The start of rebuild and reorganise: the table exists, no one else has the
// file open to write (until the transaction ends), and every row can be
// numbered and read as a record.
Code Prepare(const Table& t) {
  if (Code code = requireTable(t)) return code;
  // The lock is taken before the rows are inspected, so no other writer can change them until the
  // transaction ends.
  if (Code code = takeUseLock(t, UseLock::kAloneForWork)) return code;
  // One condition catches all three refusals: out of range, a number on two rows, or any field
  // whose length differs from its width.
  std::string wrong = OutOfRange() + " OR recno IN (SELECT recno FROM " + t.name +
                      " GROUP BY recno HAVING count(*) > 1)";
  for (uint16_t n = 1; n <= t.fields; n++) {
    wrong +=
        " OR length(" + t.column_names[n - 1] + ") <> " + std::to_string(fieldWidth(t.file, n));
  }
  Result bad;
  if (Code code = run("SELECT recno FROM " + t.name + " WHERE " + wrong + " LIMIT 1",
                      "checking " + t.bare, &bad)) {
    return code;
  }
  // Prepare runs before any change and a failure rolls back the caller's transaction, so a refusal
  // leaves the table as it was.
  if (bad.rows() == 0) return err::Ok;
  return fileError(
      err::DiskIO,
      t.bare + ": record " + PQgetvalue(bad.res, 0, 0) +
          " is not of the record's length, or its number is out of range or held twice");
}

// Each key column made anew from the dictionary's key, with its index; a
// stamp column the table lacks (a key new to the dictionary) starts at 0.
Code NewKeyColumns(const Table& t) {
  std::string drop, add, defaults, indexes;
  for (uint16_t k = 1; k <= t.keys; k++) {
    const std::string n = std::to_string(k), comma = k > 1 ? ", " : "";
    drop += comma + "DROP COLUMN IF EXISTS k" + n;
    // IF NOT EXISTS keeps existing stamps; the default only fills a new stamp column with 0 and is
    // dropped afterwards, so later rows must give their own stamp.
    add += comma + "ADD COLUMN " + keyColumn(t, k) + ", ADD COLUMN IF NOT EXISTS s" + n +
           " bigint NOT NULL DEFAULT 0";
    defaults += comma + "ALTER COLUMN s" + n + " DROP DEFAULT";
    indexes += keyIndex(t, k);
  }
  const std::string alter = "ALTER TABLE " + t.name + " ";
  // Both the table and its free list are locked exclusively before the columns are dropped and
  // added; all four parts go in one run.
  return run("LOCK TABLE " + t.name + ", " + companion(t, "free") + " IN ACCESS EXCLUSIVE MODE;" +
                 alter + drop + ";" + alter + add + ";" + alter + defaults + ";" + indexes,
             "rebuilding " + t.bare);
}

Code Rebuild(const Table& t) {
  if (Code code = Prepare(t)) return code;
  if (Code code = NewKeyColumns(t)) return code;
  std::string sets, numbers;
  for (uint16_t k = 1; k <= t.keys; k++) {
    const std::string n = std::to_string(k);
    sets += std::string(k > 1 ? ", " : "") + "s" + n + " = o.n" + n;
    // Each key's stamps become 0 to count-1 in key, old stamp, record order: rows B(stamp 5,
    // record 1), A(9, 2), A(2, 3) get 2, 1 and 0.
    numbers += ", row_number() OVER (ORDER BY k" + n + ", s" + n + ", recno) - 1 AS n" + n;
  }
  // The update joins on recno, which Prepare has made unique, so each row gets exactly one set of
  // numbers.
  const std::string restamp = "UPDATE " + t.name + " SET " + sets + " FROM (SELECT recno AS r" +
                              numbers + " FROM " + t.name + ") o WHERE recno = o.r;";
  // A number listed twice keeps its latest listing, which is reused first.
  const std::string free = companion(t, "free");
  const std::string free_list = "DELETE FROM " + free + " f WHERE " + OutOfRange() +
                                " OR recno IN (SELECT recno FROM " + t.name +
                                ") OR EXISTS (SELECT 1 FROM " + free +
                                " g WHERE g.recno = f.recno AND g.seq > f.seq);";
  // GREATEST skips NULLs, so an empty table or free list falls back to the sequence's current next
  // value; the stamp sequence restarts at least at count(*), past the restamped 0 to count-1;
  // setval with false makes the given value the next one handed out.
  const std::string sequences =
      "SELECT setval('" + companion(t, "recno") + "', GREATEST((SELECT max(recno) + 1 FROM " +
      t.name + "), (SELECT max(recno) + 1 FROM " + free + "), " + NextOf(companion(t, "recno")) +
      "), false);SELECT setval('" + companion(t, "stamp") + "', GREATEST((SELECT count(*) FROM " +
      t.name + "), " + NextOf(companion(t, "stamp")) + "), false);";
  return run(restamp + free_list + sequences, "rebuilding " + t.bare);
}

Code Reorganise(const Table& t) {
  if (Code code = Prepare(t)) return code;
  if (Code code = NewKeyColumns(t)) return code;
  // New numbers go below 0 first: a number is never taken twice meanwhile.
  std::string stamps;
  // The SET right side sees the old recno, so in the second update each stamp becomes the new
  // record number: -1 - (-1 - n) = n.
  for (uint16_t k = 1; k <= t.keys; k++) stamps += ", s" + std::to_string(k) + " = -1 - recno";
  const std::string count = "(SELECT count(*) FROM " + t.name + ")";
  // Records 3, 8, 20 go to -1, -2, -3 and then to 0, 1, 2 with stamps 0, 1, 2, so equal keys fall
  // in record order; both sequences then start at the row count.
  return run("UPDATE " + t.name +
                 " SET recno = -1 - o.n FROM (SELECT recno AS r, row_number() OVER (ORDER BY "
                 "recno) - 1 AS n FROM " +
                 t.name + ") o WHERE recno = o.r;UPDATE " + t.name + " SET recno = -1 - recno" +
                 stamps + ";DELETE FROM " + companion(t, "free") + ";SELECT setval('" +
                 companion(t, "recno") + "', " + count + ", false);SELECT setval('" +
                 companion(t, "stamp") + "', " + count + ", false);",
             "reorganising " + t.bare);
}

}  // namespace

// Faults are appended, not returned: the code reports only a missing table or a failed statement,
// and all reads share one snapshot.
Code checkTable(uint16_t file, std::vector<std::string>* faults) {
  Table t;
  if (Code code = describeTable(file, &t)) return code;
  return inTransaction(kBeginSnapshot, "checking " + t.bare, [&] {
    if (Code code = requireTable(t)) return code;
    Seen seen;
    if (Code code = CheckRows(t, seen, faults)) return code;
    CheckStamps(seen, faults);
    if (Code code = CheckFreeList(t, seen, faults)) return code;
    return CheckSequences(t, seen, faults);
  });
}

Code rebuildTable(uint16_t file) {
  Table t;
  if (Code code = describeTable(file, &t)) return code;
  // A failure inside Rebuild makes inTransaction roll back, so the table is left unchanged.
  return inTransaction(kBegin, "rebuilding " + t.bare, [&] { return Rebuild(t); });
}

Code reorganiseTable(uint16_t file) {
  Table t;
  if (Code code = describeTable(file, &t)) return code;
  return inTransaction(kBegin, "reorganising " + t.bare, [&] { return Reorganise(t); });
}

}  // namespace rt::pg
