// The state of one report run, shared by the engine's units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reports/device_record.h"
#include "reports/report_lines.h"

namespace rt {

namespace reportflag {
inline constexpr uint16_t kOverflow = 0x20;
inline constexpr uint16_t kEndOfTable = 0x100;
inline constexpr uint16_t kCancelled = 0x800;
inline constexpr uint16_t kStop = 0x7800;
}  // namespace reportflag

struct ReportState {
  Code status = 0;
  uint16_t flags = 0;
  size_t current = 0;  // line index
  int32_t target_row = 1;
  uint16_t target_column = 1;
  uint16_t file = 0;       // the current data file, 0 for none
  bool no_record = false;  // the pass's scan found no record: detail groups print nothing
  DeviceRecord* device = nullptr;
  std::vector<ReportLine> lines;
  std::string key;
  std::string detail;  // condition 4 joined with the caller's
};

// `a && b`, each kept alone when the other is empty.
std::string JoinConditions(const std::string& a, const std::string& b);
// The condition's value: 1 true, 0 false, or an error of 122 and above
// (stored in the state).
Code Holds(ReportState* s, const KeptExpression& condition);

// Moves to the line at `index` or the first after it whose condition holds
// (wrapping to the first line during an overflow, else setting
// kEndOfTable), and computes its target row and column.
void SettleOn(ReportState* s, size_t index);
// Moves the device to the line's target and prints its fields.
Code PrintLine(ReportState* s, const ReportLine& line);
// Runs the detail group of the current line.
Code RunDetailGroup(ReportState* s);

}  // namespace rt
