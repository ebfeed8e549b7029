// SQLite as the benchmarks' peer, at its best rather than its defaults:
// synchronous=OFF (the engine does not sync either), an in-memory journal,
// exclusive locking and a page cache far above the database (the engine
// holds its whole index in memory). Failures end the benchmark.
#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace bench {

inline void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "bench: %s failed\n", what);
    std::exit(1);
  }
}

inline void Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "bench: %s: %s\n", sql, error);
    std::exit(1);
  }
}

inline sqlite3* OpenTuned(const char* path) {
  sqlite3* db = nullptr;
  Check(sqlite3_open(path, &db) == SQLITE_OK, "sqlite open");
  Exec(db, "PRAGMA synchronous=OFF");
  Exec(db, "PRAGMA journal_mode=MEMORY");
  Exec(db, "PRAGMA locking_mode=EXCLUSIVE");
  Exec(db, "PRAGMA temp_store=MEMORY");
  Exec(db, "PRAGMA cache_size=-1048576");  // 1 GB
  return db;
}

inline sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  Check(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK, sql);
  return statement;
}

}  // namespace bench
