// A console reporter that also keeps each run's CPU time per iteration, so
// a benchmark can print its ratios against its peer once every run is done
// (the machine may be shared, so waiting is not counted).
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RunTimes : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (!run.error_occurred) times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The time of the run named `prefix` followed by `name`; 0 when it failed
  // or did not run.
  double Time(const char* prefix, const char* name) const {
    const auto it = times_.find(std::string(prefix) + name);
    return it == times_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> times_;
};
