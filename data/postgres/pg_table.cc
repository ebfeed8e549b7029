/*
 * Maps a dictionary file onto a PostgreSQL table. describeTable reads the file's base name, fields
 * and keys from the dictionary and fills a Table with quoted column names, the whole-record
 * expression and one key expression per key. tableDefinition, keyColumn and keyIndex turn that
 * Table into DDL text, which createTable runs under a transaction-scoped advisory lock, while
 * tableExists and requireTable check the table and its three companions. takeUseLock and
 * giveUseLock take and give advisory locks keyed on the bare name through prepared statements.
 * Every other function reads the Table that describeTable fills, so it runs first.
 */
#include "data/postgres/pg_table.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "data/dictionary.h"
#include "data/postgres/pg_session.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt::pg {

namespace {

// The filePath kind whose text, lower-cased, becomes the table's bare name.
constexpr uint16_t kKindBase = 1;
// The use lock's key; $1 is the table's bare name.
constexpr char kUseLockKey[] = "hashtext('corvane exclusive ' || $1)";

// A SQL string literal with each single quote doubled, so it's becomes 'it''s'.
std::string quoteText(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') quoted += '\'';
    quoted += c;
  }
  return quoted + "'";
}

// Each byte goes through unsigned char, as std::tolower requires for bytes above 127.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Field column names: the field's name in lower case, unless it is taken
// (by an earlier field or by recno, k<n>, s<n>): then f<number>.
std::vector<std::string> ColumnNames(uint16_t file, uint16_t count) {
  // recno and every k<n> and s<n> up to kMaxKeyParts * 8 are reserved, so a field named K2 cannot
  // collide with key 2's generated column.
  std::set<std::string> taken = {"recno"};
  for (uint16_t k = 1; k <= kMaxKeyParts * 8; k++) {
    taken.insert("k" + std::to_string(k));
    taken.insert("s" + std::to_string(k));
  }
  std::vector<std::string> names;
  for (uint16_t n = 1; n <= count; n++) {
    AreaMark mark;
    const TextSlice name = fieldName(file, n);
    // A field whose name cannot be read, or whose lower-cased name is reserved or already used,
    // becomes f<n>: fields "Name" and "NAME" numbered 3 and 4 give name and f4.
    std::string column = name.is_error() ? std::string() : Lower(std::string(name.ptr, name.len));
    if (column.empty() || taken.count(column)) column = "f" + std::to_string(n);
    taken.insert(column);
    names.push_back(quoteName(column));
  }
  return names;
}

// The key text of a key: its parts, each the bytes of the fields it covers.
std::string KeyExpression(uint16_t file, const KeyParts& parts,
                          const std::vector<std::string>& columns) {
  std::string expression;
  for (uint8_t p = 0; p < parts.count; p++) {
    // The part covers record bytes [from, to).
    const uint32_t from = parts.part[p].offset, to = from + parts.part[p].length;
    for (uint16_t n = 1; n <= columns.size(); n++) {
      const uint32_t start = fieldOffset(file, n), end = start + fieldWidth(file, n);
      // Fields with no byte inside the part are skipped; the rest contribute their overlap [a, b).
      if (end <= from || start >= to) continue;
      const uint32_t a = std::max(start, from), b = std::min(end, to);
      if (!expression.empty()) expression += " || ";
      if (a == start && b == end) {
        expression += columns[n - 1];
      } else {
        // SQL substring counts from 1: a part at offset 10, length 4, over a field at offset 8,
        // width 6, gives a = 10, b = 14 and substring(col from 3 for 4).
        expression += "substring(" + columns[n - 1] + " from " + std::to_string(a - start + 1) +
                      " for " + std::to_string(b - a) + ")";
      }
    }
  }
  // A key that covers no field gets the empty bytea, so its generated column still has an
  // expression.
  return expression.empty() ? "'\\x'::bytea" : "(" + expression + ")";
}

}  // namespace

Code describeTable(uint16_t file, Table* table) {
  // A bad file number fails here, before table is touched.
  if (Code code = checkField(file, 65535)) return code;
  {
    AreaMark mark;
    const TextSlice base = filePath(file, kKindBase);
    if (Code code = SliceStatus(base)) return code;
    // The slice is copied into bare while the AreaMark's scope is still open.
    table->bare = Lower(std::string(base.ptr, base.len));
  }
  table->file = file;
  table->name = quoteName(table->bare);
  table->fields = fieldCount(file);
  table->column_names = ColumnNames(file, table->fields);
  const std::vector<std::string>& columns = table->column_names;
  // Clearing lets the same Table be described again without appending to the old text.
  table->columns.clear();
  table->record.clear();
  for (const std::string& column : columns) {
    if (!table->columns.empty()) {
      table->columns += ", ";
      // Fields a and b give columns "a, b" and record "a || b", in field-number order.
      table->record += " || ";
    }
    table->columns += column;
    table->record += column;
  }
  if (table->record.empty()) table->record = "'\\x'::bytea";
  const uint16_t count = keyCount(file);
  // A file without keys still gets key 1; for k beyond count keyParts is not called and the
  // default KeyParts goes to KeyExpression.
  table->keys = std::max<uint16_t>(count, 1);
  table->key_expressions.clear();
  for (uint16_t k = 1; k <= table->keys; k++) {
    KeyParts parts;
    if (k <= count) {
      if (Code code = keyParts(file, k, &parts)) return code;
    }
    table->key_expressions.push_back(KeyExpression(file, parts, columns));
  }
  return err::Ok;
}

std::string companion(const Table& table, const char* what) {
  // Bare name cust and "free" give the quoted cust__free.
  return quoteName(table.bare + "__" + what);
}

std::string keyColumn(const Table& table, uint16_t k) {
  // A stored generated column: the server recomputes it on every insert or update, so the key text
  // always follows the field columns.
  return "k" + std::to_string(k) + " bytea GENERATED ALWAYS AS (" + table.key_expressions[k - 1] +
         ") STORED";
}

std::string keyIndex(const Table& table, uint16_t k) {
  const std::string n = std::to_string(k);
  // Indexing (k, s) orders rows with equal key text by their stamp.
  return "CREATE INDEX IF NOT EXISTS " + quoteName(table.bare + "__k" + n) + " ON " + table.name +
         " (k" + n + ", s" + n + ");";
}

std::string tableDefinition(const Table& table) {
  // All statements go into one text, joined by semicolons.
  std::string sql = "CREATE TABLE IF NOT EXISTS " + table.name + " (recno bigint PRIMARY KEY";
  for (const std::string& column : table.column_names) sql += ", " + column + " bytea NOT NULL";
  for (uint16_t k = 1; k <= table.keys; k++) {
    sql += ", " + keyColumn(table, k) + ", s" + std::to_string(k) + " bigint NOT NULL";
  }
  sql += ");";
  for (uint16_t k = 1; k <= table.keys; k++) sql += keyIndex(table, k);
  sql += "CREATE TABLE IF NOT EXISTS " + companion(table, "free") +
         " (seq bigserial PRIMARY KEY, recno bigint NOT NULL, record bytea);";
  // START 0 needs MINVALUE 0, because an ascending sequence's default minimum is 1.
  sql += "CREATE SEQUENCE IF NOT EXISTS " + companion(table, "recno") + " MINVALUE 0 START 0;";
  sql += "CREATE SEQUENCE IF NOT EXISTS " + companion(table, "stamp") + " MINVALUE 0 START 0;";
  return sql;
}

std::string tableLock(const Table& table) {
  // The transaction-scoped lock is released at COMMIT or ROLLBACK, so a second creator waits, and
  // IF NOT EXISTS then finds the first one's objects.
  return "SELECT pg_advisory_xact_lock(hashtext(" + quoteText(table.bare) + "));";
}

Code createTable(const Table& table) {
  // Two processes opening a new file at once: one creates, the other waits.
  // Inside a unit of work the table is the unit's: made with it, or taken
  // back with it.
  if (inWork()) {
    // Inside a unit of work the lock is held until that unit ends.
    return run(tableLock(table) + tableDefinition(table), "creating the table " + table.bare);
  }
  // Outside one, everything runs as one transaction, so either all objects are made or none.
  const std::string sql = "BEGIN;" + tableLock(table) + tableDefinition(table) + "COMMIT;";
  const Code code = run(sql, "creating the table " + table.bare);
  // After a failed statement the transaction is left aborted and open; ROLLBACK ends it, and its
  // own result is not checked.
  if (code != err::Ok) run("ROLLBACK", "creating the table " + table.bare);
  return code;
}

Code tableExists(const Table& table, bool* exists) {
  // to_regclass gives null for a missing name instead of raising an error, so exactly one row
  // comes back; the names are passed quoted so their case is kept.
  std::string sql = "SELECT true";
  for (const std::string& name : {table.name, companion(table, "free"), companion(table, "recno"),
                                  companion(table, "stamp")}) {
    sql += " AND to_regclass(" + quoteText(name) + ") IS NOT NULL";
  }
  Result result;
  if (Code code = run(sql, "looking for the table " + table.bare, &result)) return code;
  *exists = *PQgetvalue(result.res, 0, 0) == 't';
  return err::Ok;
}

Code missingTable(const Table& table) {
  return messageFailure(kTableMissing, "table " + table.bare);
}

Code requireTable(const Table& table) {
  bool exists = false;
  if (Code code = tableExists(table, &exists)) return code;
  return exists ? err::Ok : missingTable(table);
}

Code takeUseLock(const Table& table, UseLock kind) {
  // kShared and kAlone are session locks held until giveUseLock; kAloneForWork ends with its
  // transaction. The try forms return false at once instead of waiting.
  const char* function = kind == UseLock::kShared  ? "pg_try_advisory_lock_shared"
                         : kind == UseLock::kAlone ? "pg_try_advisory_lock"
                                                   : "pg_try_advisory_xact_lock";
  Result result;
  // One prepared statement per function, such as use-lock/pg_try_advisory_lock, with the bare
  // name's bytes sent as $1.
  if (Code code = runPrepared(std::string("use-lock/") + function,
                              std::string("SELECT ") + function + "(" + kUseLockKey + ")",
                              {{table.bare.data(), static_cast<int>(table.bare.size())}},
                              "locking " + table.bare, &result)) {
    return code;
  }
  // Binary results send a boolean as one byte, 0 for false.
  if (*PQgetvalue(result.res, 0, 0) != 0) return err::Ok;
  const std::string text = table.bare + ": another process is using the file";
  SetErrorText(err::PermissionDenied, TextOf(text), false);
  return err::PermissionDenied;
}

Code giveUseLock(const Table& table, UseLock kind) {
  const char* function =
      kind == UseLock::kShared ? "pg_advisory_unlock_shared" : "pg_advisory_unlock";
  // The unlock must hash the same key as takeUseLock did, so its text is built the same way.
  return runPrepared(std::string("use-lock/") + function,
                     std::string("SELECT ") + function + "(" + kUseLockKey + ")",
                     {{table.bare.data(), static_cast<int>(table.bare.size())}},
                     "unlocking " + table.bare, nullptr);
}

}  // namespace rt::pg
