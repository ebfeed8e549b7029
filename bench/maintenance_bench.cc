// Reorganising a data file of 100,000 records of 120 bytes (two keys, one
// record in ten deleted) against the two ways of putting the same data in
// order that an operator has at hand: `corvane-data rebuild`, which writes a
// fresh index and leaves the deleted records in place, and SQLite's VACUUM
// of the same table and indexes (SQLite tuned as bench/sqlite_peer.h says).
// Each iteration starts from the same files; the run ends with the times
// and their ratios.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/sqlite_peer.h"
#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/index_check.h"
#include "data/record_buffers.h"
#include "foundation/memory.h"
#include "foundation/string_area.h"
#include "paths/file_system.h"
#include "utility/data_maintenance.h"

namespace {

namespace fs = std::filesystem;
using bench::Check;

// Every tenth record, starting with the first, is deleted, which leaves 90,000 live records.
constexpr int kRecords = 100000;
constexpr int kDeletedEvery = 10;
constexpr int kRecordLength = 120;
constexpr uint16_t kFile = 1;
constexpr char kDictionary[] =
    "01**01BENCH\r\n01       010 A CODE\r\n01       008 A GRP\r\n01       102 A FILL\r\n"
    "31<0001010\r\n31<0011008\r\n";

// kReorganise is the baseline that the other ways' ratios divide by.
enum Way { kReorganise, kRebuild, kVacuum, kWays };
const char* const kWayNames[kWays] = {"reorganise (Reorg.)", "corvane-data rebuild",
                                      "SQLite VACUUM"};
// Average seconds per iteration for each way, filled by Run.
double g_seconds[kWays] = {};

// Seed 42 fixes the data. Each record starts with an 18-character head, the 10-digit code then G
// and 7 digits, so code 5 in group 3 gives 0000000005G0000003, followed by 102 fill characters.
std::vector<std::string> Records() {
  std::mt19937 random(42);
  std::vector<int> codes(kRecords);
  for (int i = 0; i < kRecords; i++) codes[i] = i;
  std::shuffle(codes.begin(), codes.end(), random);
  std::vector<std::string> records;
  for (int i = 0; i < kRecords; i++) {
    char head[32];
    std::snprintf(head, sizeof head, "%010dG%07d", codes[i], int(random() % 100));
    records.push_back(head + std::string(kRecordLength - 18, char('a' + i % 26)));
  }
  return records;
}

// The engine's files, written once and kept aside as "pristine.*".
void MakeEngineFiles(const std::vector<std::string>& records) {
  std::FILE* f = std::fopen("BNDICC.DAT", "wb");
  std::fputs(kDictionary, f);
  std::fclose(f);
  Check(rt::MemoryInit() == 0, "memory set-up");
  rt::AreaMark mark;
  Check(rt::loadDictionary(rt::CurrentFolder(), rt::T("BN")) == 0, "dictionary");
  Check(rt::openFile(kFile, 0) == 0, "open");
  for (const std::string& r : records) {
    rt::setBuffer(kFile, rt::buffer::kWorking, rt::TextOf(r));
    Check(rt::insertRecord(kFile) == 0, "insert");
  }
  for (int i = 0; i < kRecords; i += kDeletedEvery) {
    // Each deletion first reads its record by the code on key 1, then deleteRecord removes it.
    Check(rt::readByKey(kFile, 1, rt::TextOf(records[i].substr(0, 10)), 0) == 0, "find");
    Check(rt::deleteRecord(kFile, 0) == 0, "delete");
  }
  Check(rt::closeFile(kFile) == 0, "close");
  // The file is closed before its two files are copied, and every engine iteration restores from
  // these copies.
  fs::copy_file("bench.FD", "pristine.FD");
  fs::copy_file("bench.DIR", "pristine.DIR");
}

void RestoreEngineFiles() {
  fs::copy_file("pristine.FD", "bench.FD", fs::copy_options::overwrite_existing);
  fs::copy_file("pristine.DIR", "bench.DIR", fs::copy_options::overwrite_existing);
}

// The same table, indexes, inserts and deletes as the engine files, in one transaction; each
// VACUUM iteration works on a copy of this file.
void MakeSqliteFile(const std::vector<std::string>& records) {
  sqlite3* db = bench::OpenTuned("pristine.db");
  bench::Exec(db, "CREATE TABLE t(code TEXT, grp TEXT, fill TEXT)");
  bench::Exec(db, "CREATE UNIQUE INDEX t_code ON t(code)");
  bench::Exec(db, "CREATE INDEX t_grp ON t(grp)");
  bench::Exec(db, "BEGIN");
  sqlite3_stmt* insert = bench::Prepare(db, "INSERT INTO t VALUES(?,?,?)");
  for (const std::string& r : records) {
    sqlite3_bind_text(insert, 1, r.data(), 10, SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, r.data() + 10, 8, SQLITE_STATIC);
    sqlite3_bind_text(insert, 3, r.data() + 18, kRecordLength - 18, SQLITE_STATIC);
    Check(sqlite3_step(insert) == SQLITE_DONE, "sqlite insert");
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_stmt* remove = bench::Prepare(db, "DELETE FROM t WHERE code=?");
  for (int i = 0; i < kRecords; i += kDeletedEvery) {
    sqlite3_bind_text(remove, 1, records[i].data(), 10, SQLITE_STATIC);
    Check(sqlite3_step(remove) == SQLITE_DONE, "sqlite delete");
    sqlite3_reset(remove);
  }
  sqlite3_finalize(remove);
  bench::Exec(db, "COMMIT");
  Check(sqlite3_close(db) == SQLITE_OK, "sqlite close");
}

void Run(benchmark::State& state, Way way) {
  double total = 0;
  for (auto _ : state) {
    // Copying the files back stays outside the timed region, so each iteration measures the same
    // work on the same starting files.
    state.PauseTiming();
    sqlite3* db = nullptr;
    if (way == kVacuum) {
      fs::copy_file("pristine.db", "bench.db", fs::copy_options::overwrite_existing);
      db = bench::OpenTuned("bench.db");
    } else {
      RestoreEngineFiles();
    }
    state.ResumeTiming();
    // Run keeps its own total with steady_clock, beside the library's timer, for PrintRatios'
    // averages.
    const auto start = std::chrono::steady_clock::now();
    switch (way) {
      case kReorganise:
        Check(rt::rebuildDataFile(kFile, nullptr) == 0, "reorganise");
        break;
      case kRebuild: {
        // What `corvane-data rebuild` runs.
        std::string problem;
        // The file is opened exclusive and data-only for the index rebuild, then closed inside the
        // timed part.
        Check(rt::openFile(kFile, rt::fileopen::kExclusive | rt::fileopen::kDataOnly) == 0, "open");
        Check(rt::rebuildIndex(kFile, &problem) == 0, "rebuild");
        Check(rt::closeFile(kFile) == 0, "close");
        break;
      }
      case kVacuum:
        bench::Exec(db, "VACUUM");
        // Closing the database is timed as well.
        Check(sqlite3_close(db) == SQLITE_OK, "sqlite close");
        break;
      case kWays:
        break;
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // The average over the iterations main sets, three per way.
  g_seconds[way] = total / double(state.iterations());
}

void PrintRatios() {
  std::printf("\n%-24s %12s %12s\n", "reorganising 100,000", "ms", "vs Reorg.");
  for (int w = 0; w < kWays; w++) {
    // Each way's time over Reorganise's, so the first row reads 1.00x.
    std::printf("%-24s %12.1f %11.2fx\n", kWayNames[w], g_seconds[w] * 1000,
                g_seconds[w] / g_seconds[kReorganise]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  char folder[] = "/tmp/maintenance_bench_XXXXXX";
  Check(mkdtemp(folder) != nullptr, "temporary folder");
  Check(chdir(folder) == 0, "enter the folder");
  const std::vector<std::string> records = Records();
  MakeEngineFiles(records);
  MakeSqliteFile(records);

  // Three iterations each; every one restores the files first, so repeating measures the same
  // work.
  benchmark::RegisterBenchmark("Reorganise", Run, kReorganise)
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("CorvaneDataRebuild", Run, kRebuild)
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("SqliteVacuum", Run, kVacuum)
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintRatios();

  rt::closeAllFiles();
  rt::clearDictionary();
  rt::MemoryShutdown();
  // Removes the temporary folder by its full path.
  fs::remove_all(folder);
  return 0;
}
