// The data file engine against SQLite on the same work: 100,000 records of
// 120 bytes with a unique key and a key of many equal values, both on files
// in one folder, phase by phase in one run; and the same engine calls on
// the PostgreSQL back end, on a private server on this machine reached
// through its Unix socket (started for the run, fsync off like the others:
// neither the native files nor SQLite here sync). On the server every
// insert, update and delete is its own transaction.
//
// SQLite runs at its best, not at its defaults: prepared statements, one
// transaction per phase, synchronous=OFF (the engine does not sync either),
// an in-memory journal, exclusive locking and a page cache that holds the
// whole database (the engine holds its whole index in memory).
//
// Memory is each engine's peak heap during its phases: SQLite's own count,
// and for the engine every allocation through operator new. The run ends
// with a table of phase times, their ratio and the peaks.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "bench/sqlite_peer.h"
#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/file_backend.h"
#include "data/postgres/postgres_backend.h"
#include "data/record_buffers.h"
#include "foundation/env_slots.h"
#include "foundation/memory.h"
#include "foundation/string_area.h"
#include "paths/file_system.h"
#include "tests/support/pg_server.h"

namespace {

// Bytes held through the replaced operator new, counted as malloc_usable_size reports them, so the
// allocator's rounding is included.
size_t g_heap = 0;
// Highest g_heap since RunPhase last set it to the current level, so it is a per-phase peak, not a
// whole-run one.
size_t g_heap_peak = 0;

}  // namespace

// The replacements pair malloc with free; the compiler cannot see that
// operator new below is that malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
  // A zero-byte request is made one byte so that a successful new returns a pointer that free
  // accepts.
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  // The usable size is added rather than n because operator delete gets only the pointer and must
  // subtract exactly the same amount.
  g_heap += malloc_usable_size(p);
  g_heap_peak = std::max(g_heap_peak, g_heap);
  return p;
}
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  g_heap -= malloc_usable_size(p);
  std::free(p);
}
// The sized form ignores the size and defers to the unsized one, so the count stays based on
// malloc_usable_size alone.
void operator delete(void* p, size_t) noexcept {
  operator delete(p);
}

namespace {

// Lookups draw records at random with repetition, while updates and deletes each take distinct
// records.
constexpr int kRecords = 100000;
constexpr int kLookups = 100000;
constexpr int kUpdates = 10000;
constexpr int kDeletes = 10000;
constexpr int kGroups = 100;
// Record layout: a code of 10 characters, a group of 8, then fill, for 10 + 8 + 102 = 120 bytes.
constexpr int kCodeWidth = 10;
constexpr int kGroupWidth = 8;
constexpr int kRecordLength = 120;
// The file number under which both back ends open the benchmark file.
constexpr uint16_t kFile = 1;
// CorvaneSetUp writes this as is to BNDICC.DAT, and loadDictionary then reads it with the prefix
// BN.
constexpr char kDictionary[] =
    "01**01BENCH\r\n01       010 A CODE\r\n01       008 A GRP\r\n01       102 A FILL\r\n"
    "31<0001010\r\n31<0011008\r\n";

// Phases depend on the ones before: the scan expects all kRecords records, which holds only
// because it runs before the delete, and the reopen closes the file that the delete left.
enum Phase { kInsert, kLookup, kScan, kUpdate, kDelete, kReopen, kPhases };
const char* const kPhaseNames[kPhases] = {"insert",       "lookup", "scan by key 2",
                                          "update key 2", "delete", "close+reopen"};

// Built once by MakeWork from a fixed seed, so every engine gets the same operations in the same
// order.
struct Work {
  std::vector<std::string> records;            // in insertion order: random key order
  std::vector<std::string> keys;               // each record's unique key
  // Updates and deletes come from one shuffled order, so no record is both updated and deleted.
  std::vector<int> lookups, updates, deletes;  // indexes into records
  // new_groups[i] replaces the group of records[updates[i]]. Its numbers run from 100 to 199,
  // while the inserts used 0 to 99, so each update moves a record into a group of its own range.
  std::vector<std::string> new_groups;         // per update
};

// The native and server back ends both run through EnginePhase, and SQLite through SqlitePhase.
enum Engine { kCorvane, kPostgres, kSqlite, kEngines };
const char* const kEngineNames[kEngines] = {"corvane", "postgres", "sqlite"};

// RunPhase fills this with seconds per engine and phase and each engine's largest per-phase peak,
// and Report reads it.
struct Results {
  double seconds[kEngines][kPhases] = {};
  size_t peak[kEngines] = {};
};

Work g_work;
Results g_results;
// Kept so that main can remove the folder at the end.
std::string g_folder;

// Zero-padded to kCodeWidth digits, so 42 becomes 0000000042 and text order matches numeric order.
std::string Code(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%010d", n);
  return text;
}

// G plus seven digits, so 7 gives G0000007: kGroupWidth characters.
std::string Group(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "G%07d", n);
  return text;
}

void MakeWork() {
  // Seed 42 makes the records, lookups, updates and new groups identical on every run.
  std::mt19937 random(42);
  std::vector<int> codes(kRecords);
  for (int i = 0; i < kRecords; i++) codes[i] = i;
  // The codes are a permutation of 0 to 99,999, so each key is unique and the inserts arrive in
  // random key order.
  std::shuffle(codes.begin(), codes.end(), random);
  for (int i = 0; i < kRecords; i++) {
    // The fill letter cycles a to z by insertion position, and its length is 120 - 10 - 8 = 102.
    std::string fill(kRecordLength - kCodeWidth - kGroupWidth, char('a' + i % 26));
    // The group is drawn from 0 to 99, so each group holds about 1,000 records: the key of many
    // equal values.
    g_work.records.push_back(Code(codes[i]) + Group(int(random() % kGroups)) + fill);
    g_work.keys.push_back(Code(codes[i]));
  }
  for (int i = 0; i < kLookups; i++) g_work.lookups.push_back(int(random() % kRecords));
  std::vector<int> order(kRecords);
  for (int i = 0; i < kRecords; i++) order[i] = i;
  std::shuffle(order.begin(), order.end(), random);
  // The first 10,000 of a fresh shuffle are updated and the next 10,000 deleted, so the two sets
  // are disjoint.
  g_work.updates.assign(order.begin(), order.begin() + kUpdates);
  g_work.deletes.assign(order.begin() + kUpdates, order.begin() + kUpdates + kDeletes);
  for (int i = 0; i < kUpdates; i++) {
    g_work.new_groups.push_back(Group(kGroups + int(random() % kGroups)));
  }
}

// Same text as g_work.keys[record]: the first kCodeWidth characters of the record.
std::string KeyOf(int record) {
  return g_work.records[record].substr(0, kCodeWidth);
}

using bench::Check;

// Gives 0 when the file is missing.
uint64_t FileBytes(const char* name) {
  struct stat st;
  return stat(name, &st) == 0 ? uint64_t(st.st_size) : 0;
}

// ---- The engine ----

void CorvaneSetUp() {
  // The file is written in the bench folder, which main has already entered, so loadDictionary on
  // CurrentFolder finds it.
  std::FILE* f = std::fopen("BNDICC.DAT", "wb");
  std::fputs(kDictionary, f);
  std::fclose(f);
  Check(rt::MemoryInit() == 0, "memory set-up");
  rt::AreaMark mark;
  Check(rt::loadDictionary(rt::CurrentFolder(), rt::T("BN")) == 0, "dictionary");
  // Opens kFile so the first timed phase finds it open; the reopen phase later closes it and opens
  // it again.
  Check(rt::nativeFileBackend().openFile(kFile, 0) == 0, "open");
}

// The same file on the server, through the back end's own operations (the
// native file stays open beside it).
void PostgresSetUp() {
  // A missing server ends the whole run with status 1, before any phase runs, rather than
  // comparing only the other two engines.
  const testsupport::PgServer& server = testsupport::PrivatePgServer();
  if (!server.skip_reason.empty() || !server.error.empty()) {
    std::fprintf(stderr, "bench: no database server: %s%s\n", server.skip_reason.c_str(),
                 server.error.c_str());
    std::exit(1);
  }
  // Connects through the socket folder and database that the private server reports.
  Check(rt::pg::connectTo({server.socket_dir, server.database, "postgres", ""}) == 0,
        "server connection");
  Check(rt::postgresFileBackend().openFile(kFile, 0) == 0, "server open");
}

// An error slice gives an empty string, so the reopen message still prints.
std::string ErrorText() {
  const rt::TextSlice text = rt::EnvGet(rt::slot::kMessagesGroup, rt::slot::kErrorText);
  return text.is_error() ? std::string() : std::string(text.ptr, text.len);
}

// Drives one phase through the FileBackend interface, so the native and server back ends get
// exactly the same calls, and each call must return 0.
void EnginePhase(const rt::FileBackend& engine, Phase phase) {
  switch (phase) {
    case kInsert:
      for (const std::string& record : g_work.records) {
        // A record reaches the engine by being copied into kFile's working buffer before
        // insertRecord.
        rt::setBuffer(kFile, rt::buffer::kWorking, rt::TextOf(record));
        Check(engine.insertRecord(kFile) == 0, "insert");
      }
      break;
    case kLookup:
      for (int r : g_work.lookups) {
        // Key 1 is the unique code. The read fills the working buffer, and touching the byte after
        // the code keeps the read from being optimised away.
        Check(engine.readByKey(kFile, 1, rt::TextOf(KeyOf(r)), 0) == 0, "lookup");
        benchmark::DoNotOptimize(rt::recordBuffer(kFile, rt::buffer::kWorking).ptr[kCodeWidth]);
      }
      break;
    case kScan: {
      int count = 0;
      // Key 2 is the group key. The walk starts at kTop and steps with kNext until moveTo returns
      // non-zero.
      engine.setCurrentKey(kFile, 2);
      for (rt::Code s = engine.moveTo(kFile, rt::moveflag::kTop); s == 0;
           s = engine.moveTo(kFile, rt::moveflag::kNext)) {
        benchmark::DoNotOptimize(rt::recordBuffer(kFile, rt::buffer::kWorking).ptr[0]);
        count++;
      }
      // Every one of kRecords records must be there, since this phase runs before the delete.
      Check(count == kRecords, "scan");
      break;
    }
    case kUpdate:
      for (int i = 0; i < kUpdates; i++) {
        const int r = g_work.updates[i];
        // The record is first made current by a keyed read, then updateRecord writes the working
        // buffer.
        Check(engine.readByKey(kFile, 1, rt::TextOf(KeyOf(r)), 0) == 0, "update's lookup");
        std::string record = g_work.records[r];
        // Only characters 10 to 17 change, so G0000042 may become, say, G0000142.
        record.replace(kCodeWidth, kGroupWidth, g_work.new_groups[i]);
        rt::setBuffer(kFile, rt::buffer::kWorking, rt::TextOf(record));
        Check(engine.updateRecord(kFile) == 0, "update");
      }
      break;
    case kDelete:
      for (int r : g_work.deletes) {
        // deleteRecord follows a keyed read of the record it removes.
        Check(engine.readByKey(kFile, 1, rt::TextOf(KeyOf(r)), 0) == 0, "delete's lookup");
        Check(engine.deleteRecord(kFile, 0) == 0, "delete");
      }
      break;
    case kReopen:
      Check(engine.closeFile(kFile) == 0, "close");
      // A failed reopen prints its code with the runtime's error text, then exits.
      if (rt::Code code = engine.openFile(kFile, 0)) {
        std::fprintf(stderr, "bench: reopen: %u %s\n", code, ErrorText().c_str());
        std::exit(1);
      }
      break;
    case kPhases:
      break;
  }
}

// ---- SQLite ----

sqlite3* g_db = nullptr;

// These wrappers bind the shared bench helpers to g_db, which SqliteOpen sets.
void Exec(const char* sql) {
  bench::Exec(g_db, sql);
}

void SqliteOpen() {
  g_db = bench::OpenTuned("bench.db");
}

sqlite3_stmt* Prepare(const char* sql) {
  return bench::Prepare(g_db, sql);
}

void BindText(sqlite3_stmt* s, int i, const char* text, int length) {
  // With SQLITE_STATIC, SQLite keeps the pointer rather than a copy, so the text must stay valid
  // until the step; g_work's strings live for the whole run.
  sqlite3_bind_text(s, i, text, length, SQLITE_STATIC);
}

void SqliteSetUp() {
  SqliteOpen();
  // Same shape as the engine's file: a unique index on code for key 1, and a plain index on grp
  // for key 2.
  Exec("CREATE TABLE t(code TEXT, grp TEXT, fill TEXT)");
  Exec("CREATE UNIQUE INDEX t_code ON t(code)");
  Exec("CREATE INDEX t_grp ON t(grp)");
}

void SqlitePhase(Phase phase) {
  switch (phase) {
    case kInsert: {
      Exec("BEGIN");
      sqlite3_stmt* s = Prepare("INSERT INTO t VALUES(?,?,?)");
      for (const std::string& r : g_work.records) {
        // The record is split into its three columns by offset, without copying: 10, 8 and 102
        // bytes.
        BindText(s, 1, r.data(), kCodeWidth);
        BindText(s, 2, r.data() + kCodeWidth, kGroupWidth);
        BindText(s, 3, r.data() + kCodeWidth + kGroupWidth,
                 kRecordLength - kCodeWidth - kGroupWidth);
        Check(sqlite3_step(s) == SQLITE_DONE, "sqlite insert");
        sqlite3_reset(s);
      }
      sqlite3_finalize(s);
      Exec("COMMIT");
      break;
    }
    case kLookup: {
      Exec("BEGIN");
      sqlite3_stmt* s = Prepare("SELECT grp, fill FROM t WHERE code=?");
      for (int r : g_work.lookups) {
        BindText(s, 1, g_work.records[r].data(), kCodeWidth);
        // Each code must find a row, and both columns are read so that SQLite really fetches them.
        Check(sqlite3_step(s) == SQLITE_ROW, "sqlite lookup");
        benchmark::DoNotOptimize(sqlite3_column_text(s, 0)[0]);
        benchmark::DoNotOptimize(sqlite3_column_text(s, 1)[0]);
        sqlite3_reset(s);
      }
      sqlite3_finalize(s);
      Exec("COMMIT");
      break;
    }
    case kScan: {
      Exec("BEGIN");
      // ORDER BY grp is the counterpart of the engine's walk by key 2 and can be served by t_grp.
      sqlite3_stmt* s = Prepare("SELECT code, grp, fill FROM t ORDER BY grp");
      int count = 0;
      while (sqlite3_step(s) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text(s, 0)[0]);
        benchmark::DoNotOptimize(sqlite3_column_text(s, 2)[0]);
        count++;
      }
      sqlite3_finalize(s);
      Exec("COMMIT");
      Check(count == kRecords, "sqlite scan");
      break;
    }
    case kUpdate: {
      Exec("BEGIN");
      sqlite3_stmt* s = Prepare("UPDATE t SET grp=? WHERE code=?");
      for (int i = 0; i < kUpdates; i++) {
        const std::string& r = g_work.records[g_work.updates[i]];
        BindText(s, 1, g_work.new_groups[i].data(), kGroupWidth);
        BindText(s, 2, r.data(), kCodeWidth);
        // sqlite3_changes must be 1, so an update that matched no row fails the check.
        Check(sqlite3_step(s) == SQLITE_DONE && sqlite3_changes(g_db) == 1, "sqlite update");
        sqlite3_reset(s);
      }
      sqlite3_finalize(s);
      Exec("COMMIT");
      break;
    }
    case kDelete: {
      Exec("BEGIN");
      sqlite3_stmt* s = Prepare("DELETE FROM t WHERE code=?");
      for (int r : g_work.deletes) {
        BindText(s, 1, g_work.records[r].data(), kCodeWidth);
        Check(sqlite3_step(s) == SQLITE_DONE && sqlite3_changes(g_db) == 1, "sqlite delete");
        sqlite3_reset(s);
      }
      sqlite3_finalize(s);
      Exec("COMMIT");
      break;
    }
    case kReopen: {
      // The engine's opening reads the first record; so does this.
      Check(sqlite3_close(g_db) == SQLITE_OK, "sqlite close");
      SqliteOpen();
      // Ordering by code with LIMIT 1 reads only the first record in key order.
      sqlite3_stmt* s = Prepare("SELECT code, grp, fill FROM t ORDER BY code LIMIT 1");
      Check(sqlite3_step(s) == SQLITE_ROW, "sqlite first record");
      sqlite3_finalize(s);
      break;
    }
    case kPhases:
      break;
  }
}

// ---- The run ----

size_t g_corvane_base = 0;

// Runs one engine's phase per iteration (main sets one), times it with steady_clock and reports
// that as manual time.
void RunPhase(benchmark::State& state, Engine engine, Phase phase) {
  for (auto _ : state) {
    sqlite3_int64 current = 0, high = 0;
    // Passing 1 resets SQLite's high-water mark to the current use, so the second call reads this
    // phase's own peak.
    if (engine == kSqlite) sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &high, 1);
    // The heap peak likewise restarts at the current heap, so only this phase's growth counts.
    g_heap_peak = g_heap;
    auto start = std::chrono::steady_clock::now();
    if (engine == kSqlite) {
      SqlitePhase(phase);
    } else {
      EnginePhase(engine == kCorvane ? rt::nativeFileBackend() : rt::postgresFileBackend(), phase);
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    g_results.seconds[engine][phase] = seconds;
    if (engine == kSqlite) {
      sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &high, 0);
      g_results.peak[kSqlite] = std::max(g_results.peak[kSqlite], size_t(high));
    } else {
      // Subtracting the heap after set-up leaves what the phase added: a base of 40 MB and a peak
      // of 55 MB record 15 MB. The largest over all phases is kept.
      g_results.peak[engine] = std::max(g_results.peak[engine], g_heap_peak - g_corvane_base);
    }
  }
}

// Operations a second on the server for the phases that have a target.
void ReportServerRates() {
  // Each rate is a count over seconds: 100,000 inserts in 4 s gives 25000 a second, against the
  // target of 5000.
  const double* t = g_results.seconds[kPostgres];
  std::printf("\n%-16s %14s %14s\n", "on the server", "per second", "target");
  std::printf("%-16s %14.0f %14s\n", "scan by key 2", kRecords / t[kScan], "> 200000");
  std::printf("%-16s %14.0f %14s\n", "lookup", kLookups / t[kLookup], "> 20000");
  std::printf("%-16s %14.0f %14s\n", "insert (saves)", kRecords / t[kInsert], "> 5000");
}

void Report() {
  std::printf("\n%-16s %12s %12s %12s %12s %12s\n", "phase", "corvane ms", "postgres ms",
              "sqlite ms", "postgres/us", "sqlite/us");
  for (int p = 0; p < kPhases; p++) {
    // Ratios divide the other engine's time by the native one's, so 3.0x means the native engine
    // took a third of the time.
    double ours = g_results.seconds[kCorvane][p] * 1e3;
    double server = g_results.seconds[kPostgres][p] * 1e3;
    double theirs = g_results.seconds[kSqlite][p] * 1e3;
    std::printf("%-16s %12.2f %12.2f %12.2f %11.1fx %11.1fx\n", kPhaseNames[p], ours, server,
                theirs, server / ours, theirs / ours);
  }
  ReportServerRates();
  // Only the native files and SQLite's file are sized; the server's storage is not, so this table
  // has two columns.
  const uint64_t ours_files = FileBytes("bench.FD") + FileBytes("bench.DIR");
  const uint64_t theirs_files = FileBytes("bench.db");
  std::printf("\n%-16s %12s %12s\n", "", "corvane", "sqlite");
  std::printf("%-16s %11.1fM %11.1fM\n", "peak heap", double(g_results.peak[kCorvane]) / 1048576.0,
              double(g_results.peak[kSqlite]) / 1048576.0);
  std::printf("%-16s %11.1fM %11.1fM\n", "files", double(ours_files) / 1048576.0,
              double(theirs_files) / 1048576.0);
  std::printf("%-16s %11.2fx %11.2fx\n", "heap / files",
              double(g_results.peak[kCorvane]) / double(ours_files),
              double(g_results.peak[kSqlite]) / double(theirs_files));
}

}  // namespace

int main(int argc, char** argv) {
  // mkdtemp replaces the X's in place with a unique suffix, and every file name after this is
  // relative to that folder.
  char folder[] = "/tmp/corvane-bench-XXXXXX";
  Check(mkdtemp(folder) != nullptr && chdir(folder) == 0, "bench folder");
  g_folder = folder;
  MakeWork();
  CorvaneSetUp();
  PostgresSetUp();
  SqliteSetUp();
  // This baseline is taken after all set-up, so set-up allocations are left out of the engine
  // peaks.
  g_corvane_base = g_heap;
  // Registered phase by phase, so all three engines finish one phase before any starts the next.
  for (int p = 0; p < kPhases; p++) {
    for (Engine engine : {kCorvane, kPostgres, kSqlite}) {
      std::string name = std::string(kPhaseNames[p]) + "/" + kEngineNames[engine];
      // One iteration only: the phases change the data, so a second run of the same phase would
      // measure different work.
      benchmark::RegisterBenchmark(
          name.c_str(), [engine, p](benchmark::State& state) { RunPhase(state, engine, Phase(p)); })
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Report();
  rt::nativeFileBackend().closeAllFiles();
  rt::postgresFileBackend().closeAllFiles();
  rt::pg::disconnect();
  sqlite3_close(g_db);
  rt::MemoryShutdown();
  // Removes the bench folder through the shell once everything is closed.
  std::system(("rm -rf '" + g_folder + "'").c_str());
  return 0;
}
