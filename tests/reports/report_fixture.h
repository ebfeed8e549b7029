// Fixture of the report engine's tests: an article file in the test's
// folder, opened and current, and helpers that write a layout and run it to
// a file device.
#pragma once

#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "expr/arrays.h"
#include "reports/report_run.h"
#include "tests/expr/console_result.h"
#include "tests/relations/relations_fixture.h"
#include "tests/reports/reports_fixture.h"

namespace rt {

// File 1 "ARTICLES": CODE 4, FAMILY 4, QTY 6, PRICE 8 (written with two decimals), keyed
// by CODE. File 2 "LINES": ORDER 4, N_LINE 2, TEXT 10, keyed by ORDER + N_LINE.
inline constexpr char kReportDictionary[] =
    "01**01ARTICLES\r\n01       004 A CODE\r\n01       004 A FAMILY\r\n01       006 N QTY\r\n"
    "01       008 N PRICE\r\n"
    "02**02LINES\r\n02       004 A ORDER\r\n02       002 A N_LINE\r\n02       010 A TEXT\r\n"
    "31<0001004\r\n32<0001006\r\n";
inline constexpr uint16_t kArticles = 1, kLines = 2;

class ReportTest : public RelationsTest {
 protected:
  void SetUp() override {
    RelationsTest::SetUp();
    StartApplication(kReportDictionary);
    ASSERT_EQ(EnvSet(0, slot::kDataFolders, T("T:\\")), 0);
    for (uint16_t file : {kArticles, kLines}) ASSERT_EQ(openFile(file, 0), 0);
  }
  void TearDown() override {
    releaseArrays();
    RelationsTest::TearDown();
  }

  static void Insert(uint16_t file, const std::string& record) {
    ASSERT_EQ(setBuffer(file, buffer::kWorking, T(record.c_str())), 0);
    ASSERT_EQ(insertRecord(file), 0) << record;
  }
  // Articles: code, family, quantity, price in hundredths.
  static void Article(const std::string& code, const std::string& family, int qty, int cents) {
    char record[40];
    std::snprintf(record, sizeof record, "%-4s%-4s%6d%5d.%02d", code.c_str(), family.c_str(), qty,
                  cents / 100, cents % 100);
    Insert(kArticles, record);
  }
  // Makes the file current and reads its first record.
  static void Top(uint16_t file) {
    setCurrentFile(file);
    ASSERT_LE(readByKey(file, 1, T(""), findflag::kNextGreater), filestatus::kNotFound);
  }

  struct Run {
    std::string device = "OUT.TXT/LP:0";
    std::string limits, condition, key, copies;
    DeviceRecord* open_device = nullptr;
  };
  static Run On(const std::string& device) { return With(device, "", "", ""); }
  static Run With(const std::string& device, const std::string& limits, const std::string& key,
                  const std::string& copies) {
    Run run;
    run.device = device;
    run.limits = limits;
    run.key = key;
    run.copies = copies;
    return run;
  }
  // Writes the layout as "R.RPT" (lines joined with CR LF) and runs it.
  Code Report(const std::vector<std::string>& layout, const Run& run) {
    std::string text;
    for (const std::string& line : layout) text += line + "\r\n";
    Write("R.RPT", text);
    return RunFile("R.RPT", run);
  }
  static Code RunFile(const std::string& file, const Run& run) {
    AreaMark mark;
    ReportRequest r;
    const auto view = [](const std::string& s) {
      return MakeText(s.data(), static_cast<uint32_t>(s.size()));
    };
    r.device = view(run.device);
    r.file = view(file);
    r.limits = view(run.limits);
    r.condition = view(run.condition);
    r.key = view(run.key);
    r.copies = view(run.copies);
    r.open_device = run.open_device;
    return runReport(r);
  }
  static std::string Eval(const std::string& expression) { return ConsoleResult(expression); }
};

}  // namespace rt
