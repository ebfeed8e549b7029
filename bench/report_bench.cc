// The report engine against a hand-written stdio report: sales lines with
// a control break per region and per family, subtotals at each break, page
// headings and a grand total, printed to a file. 10,000 and 100,000 lines,
// so that the cost per line can be seen to stay flat.
//
// The peer walks the same records from memory and prints the same kind of
// text with snprintf into a buffered FILE: the floor any report writer
// pays for formatting and writing, with none of the layout's expressions.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "expr/system_variables.h"
#include "foundation/env_slots.h"
#include "foundation/memory.h"
#include "foundation/string_area.h"
#include "paths/file_system.h"
#include "reports/report_run.h"

namespace {

// Index 0 or 1 selects the small or large set everywhere: in g_sales, in g_seconds' second index,
// and as file number which + 1.
constexpr int kSizes[] = {10000, 100000};
// Files 1 and 2 hold the same fields: 10,000 and 100,000 sales lines,
// keyed by REGION + FAMILY + CODE.
constexpr char kDictionary[] =
    "01**01SMALL\r\n01       004 A REGION\r\n01       004 A FAMILY\r\n01       006 A CODE\r\n"
    "01       006 N QTY\r\n01       010 N AMOUNT\r\n"
    "02**02LARGE\r\n02       004 A REGION\r\n02       004 A FAMILY\r\n02       006 A CODE\r\n"
    "02       006 N QTY\r\n02       010 N AMOUNT\r\n"
    "31<0001014\r\n32<0001014\r\n";
// These three constants are appended into the layout lines below. Only the report engine reads
// their bytes, not this code.
const std::string F = "\x17", R = "\x18", D = "\x19";
// The same break test appears in the detail line and in two later layout lines, so all three must
// change together.
const std::string kBreak = "(REGION{}<>R$)||(FAMILY{}<>F$)";
// Each entry becomes one line of SALES.RPT; CorvaneSetUp joins them with CR LF.
const std::vector<std::string> kLayout = {
    "01001Sales by region and family|Page ####" + F + "'',_DEVPAG",
    "03001Reg.|Fam.|Code  |   Qty|    Amount" + F,
    "05001\\  \\|\\  \\|\\    \\|######|#######.##" + D +
        "R$=REGION{};R$,F$=FAMILY{};F$,CODE{},QTY{},AMOUNT{} /TOTALBASE%:1 BREAK$:" + kBreak,
    "00001" + kBreak + "\t       Family total|######|#######.##" + R + R +
        "'',A#=_#(4);RQ#=RQ#+A#;A#,B#=_#(5);RA#=RA#+B#;_#('CLS';6;4);B#",
    "00001REGION{}<>R$\t       Region total|######|#######.##" + R + R +
        "'',C#=RQ#;GQ#=GQ#+C#;RQ#=0;C#,E#=RA#;GA#=GA#+E#;RA#=0;E#",
    "00001" + kBreak + "\t" + R + R + " /CONTINUE%:-3",
    "00001\t        Grand total|######|#######.##" + R + "'',GQ#,GA#",
};

// Amounts are kept as whole cents, so both the engine's record and the peer print them with
// %7d.%02d: 12345 cents print as "    123.45".
struct Sale {
  std::string region, family, code;
  int qty;
  int cents;
};

std::vector<Sale> g_sales[2];
// Holds the best seconds per engine and size; a slot stays 0 until a run is recorded.
double g_seconds[2][2] = {};

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "report_bench: %s failed\n", what);
    std::exit(1);
  }
}

void WriteFile(const char* name, const std::string& text) {
  std::FILE* f = std::fopen(name, "wb");
  Check(f != nullptr, name);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// Four regions, twenty families a region, the lines spread evenly.
void MakeSales(int which) {
  const int n = kSizes[which];
  for (int i = 0; i < n; i++) {
    char region[16], family[16], code[16];
    std::snprintf(region, sizeof region, "R%03d", i * 4 / n);
    // Family goes up every n / 80 lines and wraps at 20, so each region runs through F000 to F019
    // in turn. At n = 10,000 each family block is 125 lines.
    std::snprintf(family, sizeof family, "F%03d", i * 80 / n % 20);
    // Codes are the line number, so the vector is already in REGION + FAMILY + CODE order. The
    // peer's walk of the vector therefore meets the same breaks as a read along key 1.
    std::snprintf(code, sizeof code, "%06d", i);
    // Quantities run from 1 to 50 and cents from 0 to 99,999. i * 37 stays within int even at i =
    // 99,999.
    g_sales[which].push_back({region, family, code, i % 50 + 1, (i * 37) % 100000});
  }
}

void CorvaneSetUp() {
  WriteFile("BNDICC.DAT", kDictionary);
  std::string layout;
  for (const std::string& line : kLayout) layout += line + "\r\n";
  WriteFile("SALES.RPT", layout);
  rt::MemoryConfigure(rt::kApplicationStringAreaKb, rt::kKeepSetting);
  Check(rt::MemoryInit() == 0, "memory set-up");
  rt::AreaMark mark;
  Check(rt::loadDictionary(rt::CurrentFolder(), rt::T("BN")) == 0, "dictionary");
  Check(rt::defineSystemVariables() == 0, "system variables");
  Check(rt::EnvSet(0, rt::slot::kDataFolders, rt::CurrentFolder()) == 0, "folders");
  for (uint16_t file = 1; file <= 2; file++) {
    Check(rt::openFile(file, 0) == 0, "open");
    for (const Sale& s : g_sales[file - 1]) {
      char record[48];
      // Builds a 30-character record: region 4, family 4, code 6, qty 6, and the amount in 10,
      // matching the dictionary's widths.
      std::snprintf(record, sizeof record, "%s%s%s%6d%7d.%02d", s.region.c_str(), s.family.c_str(),
                    s.code.c_str(), s.qty, s.cents / 100, s.cents % 100);
      rt::setBuffer(file, rt::buffer::kWorking, rt::T(record));
      Check(rt::insertRecord(file) == 0, "insert");
    }
  }
}

void CorvaneRun(int which) {
  const uint16_t file = static_cast<uint16_t>(which + 1);
  // Makes the file current and positions it at its first key with a next-greater search on an
  // empty value, before the report starts. Any result up to 1 is accepted.
  rt::setCurrentFile(file);
  Check(rt::readByKey(file, 1, rt::T(""), rt::findflag::kNextGreater) <= 1, "first record");
  rt::AreaMark mark;
  rt::ReportRequest r;
  r.device = rt::T("SALES.TXT/LP:66/WD:80");
  // The layout is read from the SALES.RPT that CorvaneSetUp wrote into the temporary folder.
  r.file = rt::T("SALES.RPT");
  Check(rt::runReport(r) == 0, "report");
}

// The same report by hand: headings every 60 lines, subtotals per family
// and region, a grand total.
void PeerRun(int which) {
  // Opening with "wb" truncates PEER.TXT, so each run writes the whole report again.
  std::FILE* out = std::fopen("PEER.TXT", "wb");
  Check(out != nullptr, "peer file");
  const std::vector<Sale>& sales = g_sales[which];
  long fam_qty = 0, fam_cents = 0, reg_qty = 0, reg_cents = 0, all_qty = 0, all_cents = 0;
  // row starts at 66, so the first heading call prints a page heading with no blank lines before
  // it.
  int row = 66, page = 0;
  // A heading is printed only once the page has reached row 60. The page is padded with blank
  // lines to 66, and the heading then takes rows 1 to 4. The check runs only before a detail line,
  // so from row 59 the detail, both totals and the blank can reach 63 before padding.
  const auto heading = [&] {
    if (row < 60) return;
    for (; row < 66; row++) std::fputs("\r\n", out);
    std::fprintf(out, "Sales by region and family Page %4d\r\n\r\n", ++page);
    std::fputs("Reg. Fam. Code      Qty     Amount\r\n\r\n", out);
    row = 4;
  };
  for (size_t i = 0; i < sales.size(); i++) {
    const Sale& s = sales[i];
    heading();
    std::fprintf(out, "%-4s %-4s %-6s %6d %7d.%02d\r\n", s.region.c_str(), s.family.c_str(),
                 s.code.c_str(), s.qty, s.cents / 100, s.cents % 100);
    row++;
    fam_qty += s.qty;
    fam_cents += s.cents;
    // When last is true it short-circuits the read of sales[i + 1], so the final line never reads
    // past the end, and the end of the data closes both the family and the region.
    const bool last = i + 1 == sales.size();
    const bool region_ends = last || sales[i + 1].region != s.region;
    // A region change closes the family too, even when the next line's family code is equal.
    if (region_ends || sales[i + 1].family != s.family) {
      std::fprintf(out, "       Family total %6ld %7ld.%02ld\r\n", fam_qty, fam_cents / 100,
                   fam_cents % 100);
      reg_qty += fam_qty;
      reg_cents += fam_cents;
      fam_qty = fam_cents = 0;
      row++;
      if (region_ends) {
        std::fprintf(out, "       Region total %6ld %7ld.%02ld\r\n", reg_qty, reg_cents / 100,
                     reg_cents % 100);
        all_qty += reg_qty;
        all_cents += reg_cents;
        reg_qty = reg_cents = 0;
        row++;
      }
      // A blank line follows every break and is counted in row like the totals.
      std::fputs("\r\n", out);
      row++;
    }
  }
  // The grand total sums the region totals, which sum the family totals, so every line is counted
  // once.
  std::fprintf(out, "        Grand total %6ld %7ld.%02ld\r\n", all_qty, all_cents / 100,
               all_cents % 100);
  // fclose flushes the buffered output, so a write error shows up here and ends the benchmark.
  Check(std::fclose(out) == 0, "peer close");
}

enum Engine { kCorvane, kPeer };

// Keeps the best time of the repetitions (--benchmark_repetitions=N): on a
// shared machine the fastest run is the one least disturbed.
void Run(benchmark::State& state, Engine engine, int which) {
  // With Iterations(1), seconds is the one run of this repetition.
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine == kCorvane ? CorvaneRun(which) : PeerRun(which);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
  }
  // Run is called once per repetition, so comparing with the global keeps the minimum across
  // repetitions. A value of 0 means none has been recorded yet.
  double& best = g_seconds[engine][which];
  if (best == 0 || seconds < best) best = seconds;
  state.counters["lines/s"] = double(kSizes[which]) / seconds;
}

}  // namespace

int main(int argc, char** argv) {
  char folder[] = "/tmp/corvane-bench-XXXXXX";
  Check(mkdtemp(folder) != nullptr && chdir(folder) == 0, "bench folder");
  MakeSales(0);
  MakeSales(1);
  // Only the engine needs set-up; the peer works from g_sales in memory.
  CorvaneSetUp();
  for (int which : {0, 1}) {
    for (Engine engine : {kCorvane, kPeer}) {
      const std::string name =
          std::string(engine == kCorvane ? "report/engine/" : "report/stdio/") +
          std::to_string(kSizes[which]);
      // Registers four benchmarks, engine and stdio at each size, each timed by hand with one
      // iteration per repetition.
      benchmark::RegisterBenchmark(
          name.c_str(), [engine, which](benchmark::State& state) { Run(state, engine, which); })
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nbest runs\n%-22s %14s %14s %12s\n", "", "engine lines/s", "stdio lines/s",
              "stdio/engine");
  for (int which : {0, 1}) {
    // Lines per second come from the best times. The last column is the engine's time over the
    // peer's, so 3.0x means the engine took three times as long.
    std::printf("%-22d %14.0f %14.0f %11.1fx\n", kSizes[which],
                kSizes[which] / g_seconds[kCorvane][which], kSizes[which] / g_seconds[kPeer][which],
                g_seconds[kCorvane][which] / g_seconds[kPeer][which]);
  }
  // The large set has ten times the lines, so a ratio near 10 means the cost per line stayed flat.
  std::printf("engine time 100,000 / 10,000: %.2f (10 is linear)\n",
              g_seconds[kCorvane][1] / g_seconds[kCorvane][0]);
  rt::closeAllFiles();
  rt::MemoryShutdown();
  std::system((std::string("rm -rf '") + folder + "'").c_str());
  return 0;
}
