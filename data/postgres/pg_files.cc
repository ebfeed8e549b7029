// The data file operations on the database server: per open file its table,
// current key, last status, the entry at its position (the cursor) and a
// batch of the entries that follow it in the direction of the last move.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/postgres/pg_table.h"
#include "data/postgres/postgres_backend.h"
#include "data/record_buffers.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

using pg::Param;
using pg::Result;

// The size of the first fetch in a direction. Each refill while walking the same way doubles it,
// up to kLargestBatch: 32, 64, and so on to 4096.
constexpr uint32_t kFirstBatch = 32;
constexpr uint32_t kLargestBatch = 4096;
// A file with a field of this name never reports a repeated key on insert.
constexpr char kLineField[] = "N_LINE";
// Passed to checkField to check the file alone, and compared with fieldNumber's result for a field
// that does not exist.
constexpr uint16_t kNoField = 65535;

// One row as fetched: the current key's text, its stamp, and the record number. Entries order by
// (key text, stamp), so the stamp breaks ties among equal key texts.
struct Entry {
  std::string value;  // the key text
  int64_t stamp = 0;
  uint32_t recno = 0;
  std::string bytes;  // the record; empty when not fetched
};

// The cursor is the position; `current` is the record in the buffers and can be kNoRecord while
// the cursor stands on an entry. Whenever the batch is non-empty, batch[batch_at] is the cursor's
// entry.
struct PgFile {
  bool open = false;
  uint16_t flags = 0;
  uint16_t current_key = 1;
  Code status = filestatus::kEndOfFile;
  bool at_entry = false;  // false: past the last entry
  Entry cursor;
  uint32_t current = kNoRecord;  // the record in the buffers
  std::vector<Entry> batch;      // entries beyond the cursor, in move order
  size_t batch_at = 0;
  int batch_direction = 0;
  uint32_t batch_size = 0;
  pg::Table table;
};

// Indexed by file number minus 1.
PgFile g_files[kMaxFiles];
// Emptied when a unit of work is rolled back, when a commit fails, and when a new connection is
// made.
std::set<std::string> g_created;  // tables known to exist on this connection

PgFile* Slot(uint16_t file) {
  return file >= 1 && file <= fileCount() ? &g_files[file - 1] : nullptr;
}

// Data-only openings are refused with IndexCmdError, since every caller of this function works
// through the key order.
PgFile* OpenSlot(uint16_t file, Code* code) {
  PgFile* f = Slot(file);
  *code = f == nullptr                            ? err::InternalError
          : !f->open                              ? err::FileNotInit
          : (f->flags & fileopen::kDataOnly) != 0 ? err::IndexCmdError
                                                  : err::Ok;
  return *code == err::Ok ? f : nullptr;
}

// Empty for a file with no keys, so every record then compares as equal.
std::string KeyText(uint16_t file, uint16_t k, const std::string& record) {
  if (keyCount(file) == 0) return std::string();
  AreaMark mark;
  return StringOf(keyValue(file, k, TextOf(record)));
}

std::string Buffer(uint16_t file, uint16_t which) {
  return StringOf(recordBuffer(file, which));
}

// The statement's name on the connection: per table, per kind and key.
std::string Named(const PgFile& f, const std::string& kind) {
  return f.table.bare + "/" + kind;
}

std::string Selected(const PgFile& f, uint16_t k) {
  const std::string n = std::to_string(k);
  return "SELECT recno, s" + n + ", k" + n + ", " + f.table.record + " FROM " + f.table.name;
}

// Backward reverses both columns, so "before" and "bottom" fetch the nearest entries first.
std::string Ordered(uint16_t k, bool backward) {
  const std::string n = std::to_string(k);
  return backward ? " ORDER BY k" + n + " DESC, s" + n + " DESC" : " ORDER BY k" + n + ", s" + n;
}

// The field parameters of a record.
std::vector<Param> FieldParams(uint16_t file, const std::string& record) {
  std::vector<Param> params;
  for (uint16_t n = 1; n <= fieldCount(file); n++) {
    params.push_back(Param{record.data() + fieldOffset(file, n), fieldWidth(file, n)});
  }
  return params;
}

Code ShortRow(const PgFile& f, uint32_t recno) {
  const std::string text =
      f.table.bare + ": record " + std::to_string(recno) + " is not of the record's length";
  SetErrorText(err::DiskReadError, TextOf(text), false);
  return err::DiskReadError;
}

// The columns follow Selected: recno, stamp, key text, record. A row whose length differs from the
// record length stops the loop with 136, and the rows before it stay in `out`.
Code Rows(const PgFile& f, const Result& result, std::vector<Entry>* out) {
  const uint16_t length = recordLength(f.table.file);
  for (int row = 0; row < result.rows(); row++) {
    Entry e;
    e.recno = static_cast<uint32_t>(pg::int8At(result.res, row, 0));
    e.stamp = pg::int8At(result.res, row, 1);
    e.value.assign(PQgetvalue(result.res, row, 2), PQgetlength(result.res, row, 2));
    e.bytes.assign(PQgetvalue(result.res, row, 3), PQgetlength(result.res, row, 3));
    if (e.bytes.size() != length) return ShortRow(f, e.recno);
    out->push_back(std::move(e));
  }
  return err::Ok;
}

// Entries of key k: kind "top", "bottom", "after", "before" (of the cursor),
// or "from" (the first whose key text is not below `text`).
Code Fetch(PgFile& f, uint16_t k, const std::string& kind, uint32_t limit, std::vector<Entry>* out,
           const std::string& text = std::string()) {
  const std::string n = std::to_string(k);
  const bool backward = kind == "bottom" || kind == "before";
  std::string where;
  if (kind == "after") where = " WHERE (k" + n + ", s" + n + ") > ($1, $2)";
  if (kind == "before") where = " WHERE (k" + n + ", s" + n + ") < ($1, $2)";
  if (kind == "from") where = " WHERE k" + n + " >= $1";
  const std::string limit_param = kind == "after" || kind == "before" ? "$3"
                                  : kind == "from"                    ? "$2"
                                                                      : "$1";
  const std::string sql = Selected(f, k) + where + Ordered(k, backward) + " LIMIT " + limit_param;
  // The parameters point into these strings, so they must live until runPrepared returns.
  const std::string stamp = pg::int8(f.cursor.stamp), count = pg::int8(limit);
  std::vector<Param> params;
  if (kind == "after" || kind == "before") {
    params.push_back(Param{f.cursor.value.data(), static_cast<int>(f.cursor.value.size())});
    params.push_back(Param{stamp.data(), 8});
  }
  if (kind == "from") params.push_back(Param{text.data(), static_cast<int>(text.size())});
  params.push_back(Param{count.data(), 8});
  Result result;
  if (Code code =
          pg::runPrepared(Named(f, kind + n), sql, params, "reading " + f.table.bare, &result)) {
    return code;
  }
  // Cleared only after the statement succeeds, so a failed fetch leaves `out` as it was.
  out->clear();
  return Rows(f, result, out);
}

// The entry of record r under key k; none when the table lacks it.
Code FetchRecord(PgFile& f, uint16_t k, uint32_t recno, std::vector<Entry>* out) {
  const std::string sql = Selected(f, k) + " WHERE recno = $1";
  const std::string r = pg::int8(recno);
  Result result;
  if (Code code = pg::runPrepared(Named(f, "record" + std::to_string(k)), sql, {{r.data(), 8}},
                                  "reading " + f.table.bare, &result)) {
    return code;
  }
  out->clear();
  return Rows(f, result, out);
}

void DropBatch(PgFile& f) {
  f.batch.clear();
  f.batch_at = 0;
  f.batch_direction = 0;
}

// A cursor placed anywhere else no longer matches the batch, so the batch is dropped.
void Place(PgFile& f, Entry e) {
  DropBatch(f);
  f.cursor = std::move(e);
  f.at_entry = true;
}

void PlacePastEnd(PgFile& f) {
  DropBatch(f);
  f.cursor = Entry{};
  f.at_entry = false;
}

void Clear(uint16_t file, PgFile& f) {
  clearBuffers(file, 1);
  f.current = kNoRecord;
}

// Reads the cursor's record into buffers 1 and 2.
Code Take(uint16_t file, PgFile& f) {
  // Reset first, so a failed read leaves no current record.
  f.current = kNoRecord;
  // Bytes are missing only on a cursor built without a fetch, as PgRestorePlace builds it. They
  // are then fetched by record number, and 136 results if the row has gone.
  if (f.cursor.bytes.empty()) {
    std::vector<Entry> rows;
    if (Code code = FetchRecord(f, f.current_key, f.cursor.recno, &rows)) return code;
    if (rows.empty()) {
      const std::string text = f.table.bare + ": record " + std::to_string(f.cursor.recno) +
                               " was deleted by another process";
      SetErrorText(err::DiskReadError, TextOf(text), false);
      return err::DiskReadError;
    }
    f.cursor.bytes = rows[0].bytes;
  }
  Code code = setBuffer(file, buffer::kWorking, TextOf(f.cursor.bytes));
  if (code == err::Ok) code = copyBuffer(file, 1);
  if (code == err::Ok) f.current = f.cursor.recno;
  return code;
}

// The next entry in a direction (+1 forward, -1 backward) from the cursor,
// from the batch or a new fetch that doubles while a walk goes on.
Code Step(PgFile& f, int direction, const Entry** next) {
  *next = nullptr;
  // Serves the next entry from the batch while it is still walking the same way.
  if (f.batch_direction == direction && f.batch_at + 1 < f.batch.size()) {
    *next = &f.batch[++f.batch_at];
    return err::Ok;
  }
  // Refilling in the same direction doubles the size. A change of direction, or an empty batch,
  // starts again at kFirstBatch. Because the cursor is the batch's last entry when it runs out,
  // "after" and "before" continue right past it.
  const bool walking = f.batch_direction == direction && !f.batch.empty();
  const uint32_t size = walking ? std::min(f.batch_size * 2, kLargestBatch) : kFirstBatch;
  std::vector<Entry> rows;
  if (Code code = Fetch(f, f.current_key, direction > 0 ? "after" : "before", size, &rows)) {
    return code;
  }
  f.batch = std::move(rows);
  f.batch_at = 0;
  f.batch_direction = direction;
  f.batch_size = size;
  // An empty fetch leaves `next` null, meaning the end in that direction. The batch is now empty,
  // so the next call starts again at the first size.
  if (!f.batch.empty()) *next = &f.batch[0];
  return err::Ok;
}

// The first entry from one end, the rest of its batch kept.
Code End(PgFile& f, bool bottom, bool* found) {
  std::vector<Entry> rows;
  if (Code code = Fetch(f, f.current_key, bottom ? "bottom" : "top", kFirstBatch, &rows)) {
    return code;
  }
  *found = !rows.empty();
  if (!*found) {
    PlacePastEnd(f);
    return err::Ok;
  }
  f.cursor = rows[0];
  f.at_entry = true;
  f.batch = std::move(rows);
  f.batch_at = 0;
  f.batch_direction = bottom ? -1 : 1;
  f.batch_size = kFirstBatch;
  return err::Ok;
}

Code Store(PgFile& f, Code status) {
  f.status = status;
  return status;
}

// A file that may take a change: open with its index and not read-only
// (137, as a native file opened read-only).
PgFile* ChangeSlot(uint16_t file, Code* code) {
  PgFile* f = OpenSlot(file, code);
  if (f != nullptr && (f->flags & fileopen::kReadOnly)) {
    SetErrorText(err::DiskWriteError, TextOf(f->table.bare + ": opened read only"), false);
    *code = err::DiskWriteError;
    return nullptr;
  }
  return f;
}

// The stamps the statement gave back (after recno, one per key).
int64_t StampOf(const PgFile& f, const Result& result) {
  return pg::int8At(result.res, 0, f.current_key);
}

std::string Returning(const PgFile& f) {
  std::string sql = " RETURNING recno";
  for (uint16_t k = 1; k <= f.table.keys; k++) sql += ", s" + std::to_string(k);
  return sql;
}

// After Returning: whether another record held the new record's current-key
// text (the statement's snapshot does not hold the new row).
std::string Repeats(const PgFile& f) {
  const std::string k = "k" + std::to_string(f.current_key);
  return ", EXISTS (SELECT 1 FROM " + f.table.name + " o WHERE o." + k + " = " + f.table.name +
         "." + k + ")";
}

// The use lock an opening holds: shared when it may write, alone when it
// is exclusive (see pg_table.h).
bool HoldsUseLock(uint16_t mode) {
  return !(mode & fileopen::kReadOnly) || (mode & fileopen::kExclusive);
}

pg::UseLock UseLockOf(uint16_t mode) {
  return (mode & fileopen::kExclusive) ? pg::UseLock::kAlone : pg::UseLock::kShared;
}

// The use locks of files closed inside a unit of work, given back when it
// ends: once the unit has failed the server takes no statement before then.
std::vector<std::pair<pg::Table, pg::UseLock>> g_locks_after_work;

// Closes an open file's slot, giving its use lock back.
Code Release(PgFile& f) {
  Code code = err::Ok;
  // Inside a unit of work the lock is queued and given back by GiveLocksAfterWork when the unit
  // ends.
  if (HoldsUseLock(f.flags) && pg::inWork()) {
    g_locks_after_work.emplace_back(f.table, UseLockOf(f.flags));
  } else if (HoldsUseLock(f.flags)) {
    code = pg::giveUseLock(f.table, UseLockOf(f.flags));
  }
  // Resets every field, so the slot reads as closed with default state.
  f = PgFile{};
  return code;
}

void GiveLocksAfterWork() {
  for (const auto& [table, kind] : g_locks_after_work) pg::giveUseLock(table, kind);
  g_locks_after_work.clear();
}

Code PgMoveTo(uint16_t file, uint16_t flags);

Code PgCloseFile(uint16_t file) {
  PgFile* f = Slot(file);
  if (f == nullptr) return err::InternalError;
  // Closing a file that is not open returns Ok.
  return f->open ? Release(*f) : err::Ok;
}

Code PgOpenFile(uint16_t file, uint16_t flags) {
  // The current file is set before any check, so it stays set even if the opening fails.
  if (flags & fileopen::kMakeCurrent) setCurrentFile(file);
  if (Code code = checkField(file, kNoField)) return code;
  PgFile& f = *Slot(file);
  // kMakeCurrent is not kept in the flags, so opening again with the same flags plus kMakeCurrent
  // changes only the current file.
  const uint16_t mode = flags & static_cast<uint16_t>(~fileopen::kMakeCurrent);
  if (f.open && f.flags == mode) return err::Ok;
  // Buffers are made on the first opening only.
  if (recordBuffer(file, buffer::kPair).is_error()) {
    if (Code code = createBuffers(file)) return code;
  }
  PgFile opened;
  Code code = pg::describeTable(file, &opened.table);
  if (code == err::Ok && recordLength(file) == 0) code = err::DataOutBound;
  // The table is created at most once per name per connection, as long as g_created is not
  // emptied.
  if (code == err::Ok && !g_created.count(opened.table.bare)) {
    code = pg::createTable(opened.table);
    if (code == err::Ok) g_created.insert(opened.table.bare);
  }
  // Opening again with other flags takes the new lock before the old one
  // goes, so no other process comes between; refused, the opening before
  // stays as it was, as on native files.
  if (code == err::Ok && HoldsUseLock(mode)) {
    if (Code refused = pg::takeUseLock(opened.table, UseLockOf(mode))) return refused;
  }
  // An earlier opening is closed here even when describing or creating the table failed; only a
  // refused lock keeps it as it was.
  if (f.open) PgCloseFile(file);
  if (code != err::Ok) return code;
  f = std::move(opened);
  f.open = true;
  f.flags = mode;
  // A data-only opening is left with no position. If the move to the top fails, the file stays
  // open with its buffers cleared.
  if (!(mode & fileopen::kDataOnly) && PgMoveTo(file, moveflag::kTop) >= err::FirstError) {
    PgMoveTo(file, moveflag::kClear);
  }
  return err::Ok;
}

Code PgReopenFile(uint16_t file) {
  PgFile* f = Slot(file);
  if (f == nullptr) return err::InternalError;
  if (!f->open) return err::FileNotInit;
  // Only the batch goes, so the next move fetches fresh rows from the cursor; the cursor and
  // buffers are kept.
  DropBatch(*f);
  return err::Ok;
}

Code PgCloseAllFiles() {
  Code first = err::Ok;
  for (uint16_t file = 1; file <= kMaxFiles; file++) {
    PgFile& f = g_files[file - 1];
    if (!f.open) continue;
    const Code code = Release(f);
    // Every open file is released, and the first failing code is returned.
    if (first == err::Ok) first = code;
  }
  return first;
}

bool PgFileIsOpen(uint16_t file) {
  const PgFile* f = Slot(file);
  return f != nullptr && f->open;
}

Code PgReadByKey(uint16_t file, uint16_t key, TextSlice text, uint16_t flags) {
  Code code;
  PgFile* f = OpenSlot(file, &code);
  if (f == nullptr) return code;
  if (Code bad = SliceStatus(text)) return bad;
  if (key != kCurrentKeyNumber) {
    if (Code bad = checkKey(file, key)) return bad;
    f->current_key = key;
  }
  // An empty search text becomes a single space.
  if (text.empty()) text = T(" ");
  const uint16_t k = f->current_key;
  // The text is cut to the key's length: with a 10-character key, a 14-character text searches on
  // its first 10.
  const uint16_t length = std::min(text.len, keyLength(file, k, 0));
  const std::string wanted(text.ptr, length);
  std::vector<Entry> rows;
  if (Code failed = Fetch(*f, k, "from", 1, &rows, wanted)) return failed;
  f->current = kNoRecord;
  Code status = filestatus::kEndOfFile;
  if (rows.empty()) {
    PlacePastEnd(*f);
  } else {
    // Found means the entry starts with the searched text. Searching "SMI", an entry "SMITH" is
    // found and "SMJ" is not.
    status =
        rows[0].value.compare(0, length, wanted) == 0 ? filestatus::kFound : filestatus::kNotFound;
    Place(*f, std::move(rows[0]));
  }
  // A not-found without kNextGreater leaves the cursor on the following entry but the buffers as
  // they were and no current record. With kPrepare, prepareByKey's codes below FirstError are not
  // returned.
  if (status == filestatus::kFound ||
      (status == filestatus::kNotFound && (flags & findflag::kNextGreater))) {
    if (Code failed = Take(file, *f)) return failed;
  } else if (flags & findflag::kPrepare) {
    code = prepareByKey(file, k, TextOf(wanted), findflag::kPrepare);
    if (code >= err::FirstError) return code;
  }
  return Store(*f, status);
}

Code PgMoveTo(uint16_t file, uint16_t flags) {
  Code code;
  PgFile* f = OpenSlot(file, &code);
  if (f == nullptr) return code;
  // Only the buffers are cleared; the cursor stays where it was.
  if (flags & moveflag::kClear) {
    Clear(file, *f);
    return Store(*f, filestatus::kCleared);
  }
  const uint16_t direction = flags & moveflag::kDirection;
  Code status = filestatus::kFound;
  bool found = true;
  if (direction == moveflag::kTop || direction == moveflag::kBottom) {
    if (Code failed = End(*f, direction == moveflag::kBottom, &found)) return failed;
    if (!found) status = filestatus::kEndOfFile;
  } else if (!f->at_entry) {
    // Past the end: previous reaches the last entry; next stays on it, at
    // the end of the file.
    if (Code failed = End(*f, true, &found)) return failed;
    if (!found || direction != moveflag::kPrevious) status = filestatus::kEndOfFile;
  } else {
    const int step = direction == moveflag::kPrevious ? -1 : 1;
    const Entry* next;
    if (Code failed = Step(*f, step, &next)) return failed;
    if (next != nullptr) {
      f->cursor = *next;
    } else {
      // At the first entry, previous gives not-found and next at the last gives end of file. In
      // both cases the cursor stays put, so with kAccept previous reads the same record again.
      status = step > 0 ? filestatus::kEndOfFile : filestatus::kNotFound;
    }
  }
  if (status == filestatus::kFound ||
      (status == filestatus::kNotFound && (flags & moveflag::kAccept))) {
    if (Code failed = Take(file, *f)) return failed;
  } else {
    // Every other outcome clears the buffers and the current record, and the status is stored
    // either way.
    Clear(file, *f);
  }
  return Store(*f, status);
}

Code PgPrefixCheck(uint16_t file, uint16_t flags, TextSlice prefix) {
  Code code;
  PgFile* f = OpenSlot(file, &code);
  if (f == nullptr) return code;
  if (Code bad = SliceStatus(prefix)) return bad;
  // Statuses above not-found are returned as they stand.
  if (f->status > filestatus::kNotFound) return f->status;
  if (prefix.empty()) return filestatus::kFound;
  if (!f->at_entry) return filestatus::kEndOfFile;
  // Compares up to the shorter of the two. Going forward, a cursor on "SN..." with prefix "SM"
  // compares above, giving end of file; a cursor on "SMITH" with prefix "SMJ" compares below, and
  // the stored status is returned.
  const size_t length = std::min<size_t>(prefix.len, f->cursor.value.size());
  const int c = std::memcmp(f->cursor.value.data(), prefix.ptr, length);
  const bool past = (flags & kPrefixBackward) ? c < 0 : c > 0;
  return past ? filestatus::kEndOfFile : f->status;
}

Code PgInsertRecord(uint16_t file) {
  Code code;
  PgFile* f = ChangeSlot(file, &code);
  if (f == nullptr) return code;
  const std::string working = Buffer(file, buffer::kWorking);
  // An empty working buffer means the file's buffers were never made.
  if (working.empty()) return err::FileNotInit;
  const pg::Table& t = f->table;
  std::string values;
  for (uint16_t n = 1; n <= t.fields; n++) values += ", $" + std::to_string(n);
  std::string stamps;
  for (uint16_t k = 1; k <= t.keys; k++) stamps += ", s" + std::to_string(k);
  std::string stamp_values;
  for (uint16_t k = 1; k <= t.keys; k++) stamp_values += ", st.v";
  // A single statement takes one stamp for every key, pops the free list's newest record number
  // (highest seq) or else draws a new one, and inserts the row.
  const std::string sql =
      "WITH st AS (SELECT nextval('" + pg::companion(t, "stamp") + "') AS v), fr AS (DELETE FROM " +
      pg::companion(t, "free") + " WHERE seq = (SELECT max(seq) FROM " + pg::companion(t, "free") +
      ") RETURNING recno) INSERT INTO " + t.name + " (recno, " + t.columns + stamps +
      ") SELECT COALESCE((SELECT recno FROM fr), nextval('" + pg::companion(t, "recno") + "'))" +
      values + stamp_values + " FROM st" + Returning(*f) + Repeats(*f);
  Result result;
  if (Code failed =
          pg::runPrepared(Named(*f, "insert" + std::to_string(f->current_key)), sql,
                          FieldParams(file, working), "inserting into " + t.bare, &result)) {
    return failed;
  }
  const auto recno = static_cast<uint32_t>(pg::int8At(result.res, 0, 0));
  copyBuffer(file, 1);
  const uint16_t k = f->current_key;
  // The cursor is placed on the new entry with its record in hand, so Take needs no fetch.
  Place(*f, Entry{KeyText(file, k, working), StampOf(*f, result), recno, working});
  f->current = recno;
  f->status = filestatus::kFound;
  const bool repeated = *PQgetvalue(result.res, 0, f->table.keys + 1) != 0;
  // Files with the kLineField field return found even when the key text repeats.
  if (fieldNumber(file, T(kLineField)) != kNoField) return f->status;
  if (repeated) f->status = filestatus::kRepeatedKey;
  return f->status;
}

Code NoCurrentRecord(PgFile& f) {
  return Store(f, filestatus::kEndOfFile);
}

Code PgUpdateRecord(uint16_t file) {
  Code code;
  PgFile* f = ChangeSlot(file, &code);
  if (f == nullptr) return code;
  // With no record in the buffers, the result is end of file and nothing is sent.
  if (f->current == kNoRecord) return NoCurrentRecord(*f);
  // An unmodified record returns Ok and leaves the stored status unchanged.
  if (!isModified(file)) return err::Ok;
  const std::string working = Buffer(file, buffer::kWorking);
  const std::string as_read = Buffer(file, buffer::kAsRead);
  const pg::Table& t = f->table;
  uint32_t changed = 0;
  std::string sets;
  for (uint16_t n = 1; n <= t.fields; n++) {
    sets += (n > 1 ? ", " : "") + t.column_names[n - 1] + " = $" + std::to_string(n);
  }
  // Each key whose text changed gets a new stamp, which places the record last among its equal key
  // texts. The SQL differs per set of changed keys, so the bit mask names the statement: keys 1
  // and 3 give mask 5 and "update5".
  for (uint16_t k = 1; k <= t.keys; k++) {
    if (KeyText(file, k, working) == KeyText(file, k, as_read)) continue;
    changed |= 1u << (k - 1);
    sets += ", s" + std::to_string(k) + " = nextval('" + pg::companion(t, "stamp") + "')";
  }
  // Fields take $1..$F, then recno and the record as read. With 3 fields, $4 is recno and $5 is
  // the old record.
  const std::string at = std::to_string(t.fields + 1), old = std::to_string(t.fields + 2);
  const std::string sql = "UPDATE " + t.name + " SET " + sets + " WHERE recno = $" + at + " AND " +
                          t.record + " = $" + old + Returning(*f);
  std::vector<Param> params = FieldParams(file, working);
  const std::string r = pg::int8(f->current);
  params.push_back(Param{r.data(), 8});
  params.push_back(Param{as_read.data(), static_cast<int>(as_read.size())});
  Result result;
  if (Code failed = pg::runPrepared(Named(*f, "update" + std::to_string(changed)), sql, params,
                                    "updating " + t.bare, &result)) {
    return failed;
  }
  // The WHERE also matches the record as read, so a row changed or deleted by another process
  // updates nothing and gives kConcurrentChange.
  if (result.rows() == 0) return Store(*f, filestatus::kConcurrentChange);
  copyBuffer(file, 1);
  const uint32_t recno = f->current;
  Place(*f, Entry{KeyText(file, f->current_key, working), StampOf(*f, result), recno, working});
  f->current = recno;
  return Store(*f, filestatus::kFound);
}

Code PgDeleteRecord(uint16_t file, uint16_t flags) {
  Code code;
  PgFile* f = ChangeSlot(file, &code);
  if (f == nullptr) return code;
  if (f->current == kNoRecord) return NoCurrentRecord(*f);
  std::string working = Buffer(file, buffer::kWorking);
  const std::string as_read = Buffer(file, buffer::kAsRead);
  const pg::Table& t = f->table;
  // The free list keeps the record as a native file would: buffer 1 marked deleted.
  working[0] = kDeletedRecordMark;
  // The row is deleted only if unchanged since it was read, and its marked copy goes to the free
  // list in the same statement.
  const std::string sql = "WITH d AS (DELETE FROM " + t.name + " WHERE recno = $1 AND " + t.record +
                          " = $2 RETURNING recno) INSERT INTO " + pg::companion(t, "free") +
                          " (recno, record) SELECT recno, $3 FROM d";
  const std::string r = pg::int8(f->current);
  Result result;
  if (Code failed = pg::runPrepared(Named(*f, "delete"), sql,
                                    {{r.data(), 8},
                                     {as_read.data(), static_cast<int>(as_read.size())},
                                     {working.data(), static_cast<int>(working.size())}},
                                    "deleting from " + t.bare, &result)) {
    return failed;
  }
  // No row deleted means another process changed or removed it first.
  if (pg::changedRows(result) == 0) return Store(*f, filestatus::kConcurrentChange);
  setBuffer(file, buffer::kWorking, TextOf(working));
  f->current = kNoRecord;
  // The position goes to the entry that followed.
  const std::string followed = f->cursor.value;
  std::vector<Entry> rows;
  if (Code failed = Fetch(*f, f->current_key, "after", 1, &rows)) return failed;
  if (rows.empty()) {
    PlacePastEnd(*f);
  } else {
    Place(*f, std::move(rows[0]));
  }
  f->status = filestatus::kFound;
  if (!(flags & kDeleteReadNext)) return f->status;
  // Searches from the deleted entry's text with kNextGreater, so the first entry whose text is
  // equal or greater is read. That can be an equal-text entry that came before the deleted one.
  return PgReadByKey(file, kCurrentKeyNumber, TextOf(followed), findflag::kNextGreater);
}

// Record r's bytes: a live record's, else a deleted one's as the free list
// keeps them (marked deleted, as a native file reads them); 136 for a number
// that was never a record.
Code RecordBytes(PgFile& f, uint32_t recno, std::string* bytes) {
  std::vector<Entry> rows;
  if (Code code = FetchRecord(f, 1, recno, &rows)) return code;
  if (!rows.empty()) {
    *bytes = std::move(rows[0].bytes);
    return err::Ok;
  }
  const std::string r = pg::int8(recno);
  Result result;
  if (Code code = pg::runPrepared(Named(f, "deleted"),
                                  "SELECT record FROM " + pg::companion(f.table, "free") +
                                      " WHERE recno = $1 ORDER BY seq DESC LIMIT 1",
                                  {{r.data(), 8}}, "reading " + f.table.bare, &result)) {
    return code;
  }
  if (result.rows() == 0 ||
      PQgetlength(result.res, 0, 0) != static_cast<int>(recordLength(f.table.file))) {
    const std::string text = f.table.bare + ": no record " + std::to_string(recno);
    SetErrorText(err::DiskReadError, TextOf(text), false);
    return err::DiskReadError;
  }
  bytes->assign(PQgetvalue(result.res, 0, 0), PQgetlength(result.res, 0, 0));
  return err::Ok;
}

Code PgReadRecord(uint16_t file, uint32_t record, uint16_t which) {
  PgFile* f = Slot(file);
  if (f == nullptr) return err::InternalError;
  if (!f->open) return err::FileNotInit;
  // kAsRead fills only that buffer; kPair fills the working buffer and then copies it. The cursor
  // and current record are not changed.
  if (which < buffer::kWorking || which > buffer::kPair) return err::BadInputData;
  std::string bytes;
  if (Code code = RecordBytes(*f, record, &bytes)) return code;
  if (which == buffer::kAsRead) return setBuffer(file, buffer::kAsRead, TextOf(bytes));
  Code code = setBuffer(file, buffer::kWorking, TextOf(bytes));
  if (code == err::Ok && which == buffer::kPair) code = copyBuffer(file, 1);
  return code;
}

// Writes by record number, inserting or replacing the row. Every write takes a new stamp for each
// key, so the record moves to the end of its equal-key runs. Parameter $1 is recno and the fields
// follow from $2.
Code PgWriteRecord(uint16_t file, uint32_t record) {
  Code code;
  PgFile* f = ChangeSlot(file, &code);
  if (f == nullptr) {
    // Opened without its index is still open for record writes.
    f = Slot(file);
    if (f == nullptr || !f->open || (f->flags & fileopen::kReadOnly)) return code;
  }
  const std::string working = Buffer(file, buffer::kWorking);
  const pg::Table& t = f->table;
  std::string values, stamps, stamp_values, sets;
  for (uint16_t n = 1; n <= t.fields; n++) {
    values += ", $" + std::to_string(n + 1);
    sets += (n > 1 ? ", " : "") + t.column_names[n - 1] + " = EXCLUDED." + t.column_names[n - 1];
  }
  for (uint16_t k = 1; k <= t.keys; k++) {
    stamps += ", s" + std::to_string(k);
    stamp_values += ", nextval('" + pg::companion(t, "stamp") + "')";
  }
  const std::string sql = "INSERT INTO " + t.name + " (recno, " + t.columns + stamps +
                          ") VALUES ($1" + values + stamp_values +
                          ") ON CONFLICT (recno) DO UPDATE SET " + sets;
  const std::string r = pg::int8(record);
  std::vector<Param> params = {{r.data(), 8}};
  for (const Param& p : FieldParams(file, working)) params.push_back(p);
  // The written row could lie inside the batch, so the next move fetches anew.
  DropBatch(*f);
  return pg::runPrepared(Named(*f, "write"), sql, params, "writing " + t.bare, nullptr);
}

uint32_t PgCurrentRecordNumber(uint16_t file) {
  Code code;
  const PgFile* f = OpenSlot(file, &code);
  // Returns the cursor's record, which can differ from the record in the buffers.
  return f != nullptr && f->at_entry ? f->cursor.recno : kNoRecord;
}

uint16_t PgCurrentKeyNumber(uint16_t file) {
  Code code;
  const PgFile* f = OpenSlot(file, &code);
  return f != nullptr ? f->current_key : 0;
}

Code PgSetCurrentKey(uint16_t file, uint16_t key) {
  Code code;
  PgFile* f = OpenSlot(file, &code);
  if (f == nullptr) return code;
  if (key == kCurrentKeyNumber) return err::Ok;
  if (Code bad = checkKey(file, key)) return bad;
  f->current_key = key;
  if (!f->at_entry) return err::Ok;
  // The position follows the record into the key's order.
  const uint32_t recno = f->current != kNoRecord ? f->current : f->cursor.recno;
  std::vector<Entry> rows;
  if (Code failed = FetchRecord(*f, key, recno, &rows)) return failed;
  if (rows.empty()) {
    PlacePastEnd(*f);
  } else {
    Place(*f, std::move(rows[0]));
  }
  return err::Ok;
}

Code PgLastStatus(uint16_t file) {
  const PgFile* f = Slot(file);
  // Answers for closed files as well, with their last stored status.
  return f == nullptr ? err::InternalError : f->status;
}

void PgStoreStatus(uint16_t file, Code status) {
  PgFile* f = Slot(file);
  if (f != nullptr) f->status = status;
}

bool PgLiveRecords(uint16_t file, uint32_t* count) {
  Code code;
  PgFile* f = OpenSlot(file, &code);
  if (f == nullptr) return false;
  Result result;
  // Counts the table's rows only; deleted records sit in the free list's own table.
  if (pg::runPrepared(Named(*f, "count"), "SELECT count(*) FROM " + f->table.name, {},
                      "counting " + f->table.bare, &result) != err::Ok) {
    return false;
  }
  *count = static_cast<uint32_t>(pg::int8At(result.res, 0, 0));
  return true;
}

Code PgSavePlace(uint16_t file, FilePlace* place) {
  Code code;
  const PgFile* f = OpenSlot(file, &code);
  if (f == nullptr) return code;
  const TextSlice pair = recordBuffer(file, buffer::kPair);
  if (Code bad = SliceStatus(pair)) return bad;
  place->key = f->current_key;
  place->status = f->status;
  place->current = f->current;
  place->position = f->at_entry ? f->cursor.recno : kNoRecord;
  // The key text and stamp are saved so that a restored cursor can continue "after" or "before"
  // without a fetch.
  place->point = f->cursor.value;
  place->stamp = f->cursor.stamp;
  place->buffers.assign(pair.ptr, pair.len);
  return err::Ok;
}

void PgRestorePlace(uint16_t file, const FilePlace& place) {
  Code code;
  PgFile* f = OpenSlot(file, &code);
  if (f == nullptr) return;
  f->current_key = place.key;
  f->status = place.status;
  f->current = place.current;
  if (place.position == kNoRecord) {
    PlacePastEnd(*f);
  } else {
    // The cursor is rebuilt without its record bytes, which Take fetches when needed. Placing it
    // also drops the batch.
    Place(*f, Entry{place.point, place.stamp, place.position, std::string()});
  }
  setBuffer(file, buffer::kPair, TextOf(place.buffers));
}

// A unit of work taken back leaves no batch that may hold its rows, and no
// table counted as made that it made.
void Forget() {
  for (PgFile& f : g_files) DropBatch(f);
  g_created.clear();
}

void PgRollbackWork() {
  // The rollback runs first, since the queued locks can be given back only once the unit has
  // ended.
  pg::rollbackWork();
  Forget();
  GiveLocksAfterWork();
}

Code PgCommitWork() {
  const Code code = pg::commitWork();
  // On success the batches and created tables are kept; the queued locks are given back either
  // way.
  if (code != err::Ok) Forget();
  GiveLocksAfterWork();
  return code;
}

// Positional initialisation, so the order follows FileBackend's declared members.
constexpr FileBackend kPostgres = {
    "postgres",         PgOpenFile,      PgCloseFile,   PgReopenFile,  PgCloseAllFiles,
    PgFileIsOpen,       PgReadByKey,     PgMoveTo,      PgPrefixCheck, PgInsertRecord,
    PgUpdateRecord,     PgDeleteRecord,  PgReadRecord,  PgWriteRecord, PgCurrentRecordNumber,
    PgCurrentKeyNumber, PgSetCurrentKey, PgLastStatus,  PgStoreStatus, PgLiveRecords,
    PgSavePlace,        PgRestorePlace,  pg::beginWork, PgCommitWork,  PgRollbackWork,
};

}  // namespace

const FileBackend& postgresFileBackend() {
  return kPostgres;
}

Code usePostgres(const pg::Settings& settings) {
  // Emptied before connecting, so tables known on an earlier connection are not assumed, even when
  // the new connection fails.
  g_created.clear();
  if (Code code = pg::connectTo(settings)) return code;
  return setFileBackend(kPostgres);
}

}  // namespace rt
