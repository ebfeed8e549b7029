// Relational updates against SQLite with a trigger: 100,000 order lines
// inserted, each taking its quantity from an article's stock, in one run.
//
// The record writer inserts each line with its record check (key 1 not
// taken) and runs the lines' one relation definition, a FILEREL that
// updates the article: the expression is scanned at every write, as the
// runtime always does. SQLite inserts each line into a table with a primary
// key, and an AFTER INSERT trigger updates the stock table, with a prepared
// statement in one transaction, tuned as bench/sqlite_peer.h says. Both end
// with the same stock, checked.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/sqlite_peer.h"
#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "data/relations/record_writer.h"
#include "data/relations/relation_run.h"
#include "expr/system_variables.h"
#include "foundation/env_slots.h"
#include "foundation/memory.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "paths/file_system.h"

namespace {

// Each of the 100,000 lines is inserted once per run. Every article starts at this stock before
// the lines take their quantities from it.
constexpr int kLines = 100000;
constexpr int kArticles = 1000;
constexpr int kStart = 1000000;  // each article's stock at the start
// File numbers of the stock and order-line files. Every rt call below names a file by these
// numbers.
constexpr uint16_t kStock = 1, kOrderLines = 2;
// Stock: CODE 6, QTY 10. Order lines: ORD 8, LINE 4, ART 6, QTY 6, keyed
// by ORD + LINE; relation 1 reaches the article by its code.
constexpr char kDictionary[] =
    "01**01STOCK\r\n01       006 A CODE\r\n01       010 N QTY\r\n"
    "02**02LINES\r\n02       008 A ORD\r\n02       004 A LINE\r\n02       006 A ART\r\n"
    "02       006 N QTY\r\n"
    "31<0001006\r\n32<0001012\r\n62:1R1K1=ART{2}\r\n";
constexpr char kDefinitions[] = "0200 FILEREL(1;1;0;'QTY{1}=QTY{1}-_SGN*QTY{2}')\r\n";

// One generated order line, kept so both engines insert the same data. record is the fixed-width
// text for the record writer; article and quantity hold the same values as numbers for the SQLite
// bind and the expected stock.
struct Line {
  std::string record;  // as the lines file holds it
  int article;
  int quantity;
};

// MakeLines fills g_lines and g_expected once, before either engine runs. g_seconds holds each
// engine's timed run, indexed by Engine.
std::vector<Line> g_lines;
std::vector<long> g_expected(kArticles, kStart);
double g_seconds[2] = {};
sqlite3* g_db = nullptr;

using bench::Check;
using bench::Prepare;

// Makes the article code for index a, zero-padded to the 6-character CODE field: 7 gives "A00007".
// The fixed width also makes text order match numeric order, which SqliteVerify relies on.
std::string Article(int a) {
  char code[8];
  std::snprintf(code, sizeof code, "A%05d", a);
  return code;
}

void MakeLines() {
  // A fixed seed makes the lines, and so the expected stock, the same on every run.
  std::mt19937 random(42);
  for (int i = 0; i < kLines; i++) {
    const int article = int(random() % kArticles);
    // random() % 99 gives 0 to 98, so quantities run from 1 to 99.
    const int quantity = int(random() % 99) + 1;
    char record[32];
    std::snprintf(record, sizeof record, "%08d%4d%s%6d", i / 10, i % 10 + 1,
                  Article(article).c_str(), quantity);
    g_lines.push_back({record, article, quantity});
    // Each line's quantity is taken from its article's expected stock, which is the value both
    // engines must end with.
    g_expected[article] -= quantity;
  }
}

void WriteFile(const char* name, const char* text) {
  std::FILE* f = std::fopen(name, "wb");
  Check(f != nullptr, name);
  std::fputs(text, f);
  std::fclose(f);
}

// ---- The record writer ----

void CorvaneSetUp() {
  // Both files go into the current folder, which main has made a fresh temporary folder, and
  // loadDictionary below is pointed at that folder.
  WriteFile("BNDICC.DAT", kDictionary);
  WriteFile("BNRELUP.DAT", kDefinitions);
  rt::MemoryConfigure(rt::kApplicationStringAreaKb, rt::kKeepSetting);
  Check(rt::MemoryInit() == 0, "memory set-up");
  rt::AreaMark mark;
  Check(rt::loadDictionary(rt::CurrentFolder(), rt::T("BN")) == 0, "dictionary");
  Check(rt::defineSystemVariables() == 0, "system variables");
  rt::InstallRelationRun();
  Check(rt::EnvSet(0, rt::slot::kAppName, rt::T("BN0001")) == 0, "name");
  Check(rt::EnvSet(0, rt::slot::kDataFolders, rt::CurrentFolder()) == 0, "folders");
  rt::SysIntSet(rt::sysvar::UpStat, rt::kUpStatRelations);
  Check(rt::openFile(kStock, 0) == 0 && rt::openFile(kOrderLines, 0) == 0, "open");
  // Stock is loaded with insertRecord directly, outside the timed run, so only the order lines
  // pass through the record writer. Each record is the 6-character code followed by kStart
  // right-aligned in the 10-character QTY field.
  for (int a = 0; a < kArticles; a++) {
    char record[32];
    std::snprintf(record, sizeof record, "%s%10d", Article(a).c_str(), kStart);
    rt::setBuffer(kStock, rt::buffer::kWorking, rt::T(record));
    Check(rt::insertRecord(kStock) == 0, "stock");
  }
}

void CorvaneRun() {
  constexpr uint16_t kInsert = rt::writebit::kCheck | rt::writebit::kInsert;
  for (const Line& line : g_lines) {
    // The working buffer is set to the line's record before each call. Any nonzero code from the
    // writer ends the benchmark, so a failed line cannot pass unnoticed.
    rt::setBuffer(kOrderLines, rt::buffer::kWorking, rt::TextOf(line.record));
    Check(rt::RecordWriter(kInsert, kOrderLines, rt::T(""), rt::T("")) == 0, "record writer");
  }
}

void CorvaneVerify() {
  for (int a = 0; a < kArticles; a++) {
    // Reads each article by key 1 using its code, then compares field 2 with the expected stock.
    // atol skips the leading spaces of the right-aligned number.
    Check(rt::readByKey(kStock, 1, rt::TextOf(Article(a)), 0) == 0, "stock read");
    rt::AreaMark mark;
    Check(std::atol(std::string(View(rt::readField(kStock, 2))).c_str()) == g_expected[a],
          "corvane stock");
  }
}

// ---- SQLite ----

void Exec(const char* sql) {
  bench::Exec(g_db, sql);
}

void SqliteSetUp() {
  g_db = bench::OpenTuned("bench.db");
  Exec("CREATE TABLE stock(code TEXT PRIMARY KEY, qty INTEGER)");
  Exec("CREATE TABLE lines(ord TEXT, line TEXT, art TEXT, qty INTEGER, PRIMARY KEY(ord, line))");
  // The trigger takes each inserted line's quantity from its article's stock row, so both engines
  // start and end with the same stock.
  Exec(
      "CREATE TRIGGER take AFTER INSERT ON lines BEGIN "
      "UPDATE stock SET qty = qty - NEW.qty WHERE code = NEW.art; END");
  // Stock rows go in within one transaction, outside the timed run. SQLITE_TRANSIENT makes SQLite
  // copy the code, because the string is destroyed at the end of each loop pass.
  Exec("BEGIN");
  sqlite3_stmt* s = Prepare(g_db, "INSERT INTO stock VALUES(?,?)");
  for (int a = 0; a < kArticles; a++) {
    const std::string code = Article(a);
    sqlite3_bind_text(s, 1, code.data(), int(code.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, kStart);
    Check(sqlite3_step(s) == SQLITE_DONE, "sqlite stock");
    // Resetting the statement lets the one prepared statement be stepped again with new bindings.
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  Exec("COMMIT");
}

void SqliteRun() {
  // One transaction wraps all 100,000 inserts, so the time is not spent committing each row.
  Exec("BEGIN");
  sqlite3_stmt* s = Prepare(g_db, "INSERT INTO lines VALUES(?,?,?,?)");
  for (const Line& line : g_lines) {
    const char* r = line.record.data();
    // The three text columns are bound straight from the record at offsets 0, 8 and 12, with
    // lengths 8, 4 and 6. SQLITE_STATIC binds without a copy, and g_lines keeps those bytes past
    // the step and reset.
    sqlite3_bind_text(s, 1, r, 8, SQLITE_STATIC);
    sqlite3_bind_text(s, 2, r + 8, 4, SQLITE_STATIC);
    sqlite3_bind_text(s, 3, r + 12, 6, SQLITE_STATIC);
    sqlite3_bind_int(s, 4, line.quantity);
    Check(sqlite3_step(s) == SQLITE_DONE, "sqlite insert");
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  Exec("COMMIT");
}

void SqliteVerify() {
  // Rows come back in code order, "A00000" to "A00999". Thanks to the zero padding this matches
  // article index a, so row a is compared with g_expected[a].
  sqlite3_stmt* s = Prepare(g_db, "SELECT qty FROM stock ORDER BY code");
  for (int a = 0; a < kArticles; a++) {
    Check(sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int64(s, 0) == g_expected[a],
          "sqlite stock");
  }
  sqlite3_finalize(s);
}

// ---- The run ----

enum Engine { kCorvane, kSqlite };

// Only the engine's run is timed, by hand, and passed to SetIterationTime, which UseManualTime
// makes the reported time. The seconds are also kept in g_seconds for the summary.
void Run(benchmark::State& state, Engine engine) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine == kCorvane ? CorvaneRun() : SqliteRun();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    g_seconds[engine] = seconds;
  }
  // The counter is lines per second of the run: 100,000 lines in 0.5 s give 200,000.
  state.counters["lines/s"] = double(kLines) / g_seconds[engine];
}

}  // namespace

int main(int argc, char** argv) {
  char folder[] = "/tmp/corvane-bench-XXXXXX";
  // mkdtemp replaces XXXXXX to make a new folder. chdir puts every relative file, the runtime's
  // files and bench.db, inside it, and the folder is removed at the end.
  Check(mkdtemp(folder) != nullptr && chdir(folder) == 0, "bench folder");
  MakeLines();
  // Both set-ups run before any timing, so loading the stock is not counted.
  CorvaneSetUp();
  SqliteSetUp();
  for (Engine engine : {kCorvane, kSqlite}) {
    const char* name =
        engine == kCorvane ? "order lines/record writer" : "order lines/sqlite trigger";
    // One iteration only, because the lines can be inserted once: a second pass would repeat the
    // lines table's primary keys, and sqlite3_step would fail its Check.
    benchmark::RegisterBenchmark(name, [engine](benchmark::State& state) { Run(state, engine); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Verification comes after every benchmark has run, since it reads the stock the runs left.
  CorvaneVerify();
  SqliteVerify();
  std::printf("\n%-28s %12s %12s %10s\n", "", "corvane ms", "sqlite ms", "sqlite/us");
  // The last column is SQLite's time divided by the record writer's, so a value above 1 means
  // SQLite took longer.
  std::printf("%-28s %12.2f %12.2f %9.2fx\n", "100,000 lines with stock", g_seconds[kCorvane] * 1e3,
              g_seconds[kSqlite] * 1e3, g_seconds[kSqlite] / g_seconds[kCorvane]);
  rt::closeAllFiles();
  sqlite3_close(g_db);
  rt::MemoryShutdown();
  std::system((std::string("rm -rf '") + folder + "'").c_str());
  return 0;
}
