// A dictionary file's table on the database server, and the statements
// that work on it.
//
// The table holds a row per live record: "recno", the record number; a
// bytea column per field with the field's bytes as the record buffer holds
// them; per key k a generated column "k<k>", the key text, and "s<k>", the
// entry's stamp, which orders equal key texts in the order they entered
// that key (as the native index does); an index per key on (k<k>, s<k>).
// Bytea compares byte by byte, whatever the database's encoding, so the
// order is the native files' order. Beside it, "<table>__free" lists the
// numbers of deleted records (reused most recent first) with the bytes a
// native file keeps for them (the record marked deleted), and the sequences
// "<table>__recno" (next new record number) and "<table>__stamp".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/codes.h"

namespace rt::pg {

// Record numbers are signed 32-bit values in a native index: every row's
// number is below this.
inline constexpr int64_t kMostRecords = 0x7FFFFFFF;

struct Table {
  uint16_t file = 0;
  std::string name;                       // quoted
  std::string bare;                       // unquoted, for derived names
  std::vector<std::string> column_names;  // quoted, one per field
  std::string columns;                    // the same, comma separated
  std::string record;                     // the expression of the whole record
  uint16_t fields = 0;
  uint16_t keys = 1;  // at least one
  std::vector<std::string> key_expressions;
};

// The table of a dictionary file; the dictionary's error for a number that
// is not a file.
Code describeTable(uint16_t file, Table* table);
// Creates the table, its indexes, free list and sequences when missing.
Code createTable(const Table& table);
// The statements that createTable runs, for use inside a transaction, and
// the lock that keeps other processes from making the table meanwhile.
std::string tableDefinition(const Table& table);
std::string tableLock(const Table& table);
// The name of one of the table's companions ("free", "recno", "stamp"), quoted.
std::string companion(const Table& table, const char* what);
// The definition of key k's column "k<k>" (for ADD COLUMN) and the
// statement that makes its index.
std::string keyColumn(const Table& table, uint16_t k);
std::string keyIndex(const Table& table, uint16_t k);

// Whether the table and its companions exist.
Code tableExists(const Table& table, bool* exists);
// 162 with message 0054 naming the table.
Code missingTable(const Table& table);
// missingTable when the table or a companion does not exist: for work that
// reads a table it must not make.
Code requireTable(const Table& table);

// The lock that tells who uses a table: an opening that may write holds it
// shared, an exclusive opening holds it alone, and so does maintenance for
// the transaction it runs in (kAloneForWork). 175 naming the table when
// another process holds it in a way that excludes the one asked for.
enum class UseLock { kShared, kAlone, kAloneForWork };
Code takeUseLock(const Table& table, UseLock kind);
// Gives a lock taken as kShared or kAlone back.
Code giveUseLock(const Table& table, UseLock kind);

}  // namespace rt::pg
