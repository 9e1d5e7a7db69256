// The console report of a benchmark, and the real time of each of its runs
// by name, for the summary table a benchmark prints at the end.
#ifndef TOOTHSET_BENCH_TIMING_REPORTER_H_
#define TOOTHSET_BENCH_TIMING_REPORTER_H_

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench_support {

class timing_reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred)
        seconds_[r.benchmark_name()] =
            r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }

 protected:
  /// The real time in seconds of the run whose name begins with `name`
  /// (such as "/real_time" follows); -1 when none ran.
  double seconds(const std::string& name) const {
    for (const auto& [key, value] : seconds_)
      if (key.rfind(name, 0) == 0) return value;
    return -1;
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace bench_support

#endif  // TOOTHSET_BENCH_TIMING_REPORTER_H_
