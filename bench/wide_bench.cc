// A list of 1000 gears (18 to 1017 teeth) searched by branch and bound, as
// every list of more than 256 tooth counts was, against the tables it now
// has, side by side in one run: find 1.5 mm on 8 tpi, the best 1000 trains
// of up to 2 pairs, with and without --fit on the bench lathe, on one
// thread and on every CPU. At the end a table gives the times.
//
//   build/bench/wide_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "bench/example_lathe.h"
#include "bench/table_cells.h"
#include "bench/timing_reporter.h"
#include "frontend/commands/fit_filter.h"
#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_fit.h"
#include "frontend/core/split/split_search.h"
#include "frontend/core/threads/pitch.h"
#include "frontend/core/threads/target.h"
#include "platform/cpus.h"

namespace {

std::vector<int> thousand_gears() {
  std::vector<int> teeth(1000);
  std::iota(teeth.begin(), teeth.end(), 18);
  return teeth;
}

// The two-stud bench lathe of examples/profiles/.
frontend::lathe_profile bench_lathe() {
  return bench_support::read_example_lathe("bench-lathe.profile").profile;
}

// Tables as the search prepares them, or none (the branch and bound alone).
void run_find(benchmark::State& state, bool tables, bool fit, unsigned threads) {
  const std::vector<int> teeth = thousand_gears();
  const frontend::target_ratio target =
      frontend::thread_target(frontend::read_pitch("1.5mm").value,
                              frontend::read_pitch("8tpi").value, frontend::quantity{});
  frontend::split_rules rules;
  rules.equal_pair = true;
  if (fit) rules.filter = frontend::fit_filter(bench_lathe(), teeth);
  frontend::split_limits limits;
  if (!tables) limits.table_entries = limits.half_entries = 0;
  std::size_t n = 0;
  for (auto _ : state) {
    const auto prepared = frontend::prepare_split(teeth, 2, nullptr, limits);
    frontend::split_query q;
    q.max_pairs = 2;
    q.best = 1000;
    q.threads = threads;
    const frontend::split_result r =
        frontend::find_trains_prepared(*prepared, target, q, nullptr, rules);
    n = r.trains.size();
    benchmark::DoNotOptimize(r.trains.data());
  }
  state.counters["trains"] = static_cast<double>(n);
}

std::string name_of(bool tables, bool fit, unsigned threads) {
  return std::string(tables ? "tables" : "branch and bound") +
         (fit ? "/with fit" : "/without fit") + "/" + std::to_string(threads) + " threads";
}

class wide_reporter : public bench_support::timing_reporter {
 public:
  explicit wide_reporter(unsigned cpus) : cpus_(cpus) {}
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf(
        "\n| 1000 gears, best 1000 of up to 2 pairs | branch and bound, 1 thread | tables, 1 "
        "thread | tables, %u threads | speed-up |\n|---|---|---|---|---|\n",
        cpus_);
    for (bool fit : {false, true}) {
      const double before = seconds(name_of(false, fit, 1));
      const double after = seconds(name_of(true, fit, cpus_));
      std::printf("| %s | %s | %s | %s | %s |\n", fit ? "with --fit" : "without --fit",
                  bench_support::seconds_cell(before).c_str(),
                  bench_support::seconds_cell(seconds(name_of(true, fit, 1))).c_str(),
                  bench_support::seconds_cell(after).c_str(),
                  bench_support::speedup_cell(before, after).c_str());
    }
  }

 private:
  unsigned cpus_;
};

}  // namespace

int main(int argc, char** argv) {
  const unsigned cpus = platform::usable_cpu_count();
  for (bool fit : {false, true})
    for (const auto& [tables, threads] : {std::pair{false, 1u}, {true, 1u}, {true, cpus}})
      benchmark::RegisterBenchmark(name_of(tables, fit, threads).c_str(),
                                   [=](benchmark::State& s) { run_find(s, tables, fit, threads); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  wide_reporter reporter(cpus);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
