// The search with --fit against the same search without it, side by side
// in one run: find on 30 gears up to 3 pairs on a two-stud bench lathe, and
// a chart of every built-in thread on the 7x12 mini lathe. With --fit, as
// the program does, the gears that go on no shaft of the lathe are left
// out before the search. At the end a table gives the times and how much
// the fit check costs.
//
//   build-bench/bench/fit_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench/example_lathe.h"
#include "bench/table_cells.h"
#include "bench/timing_reporter.h"
#include "frontend/commands/fit_filter.h"
#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_chain.h"
#include "frontend/core/lathe/train_fit.h"
#include "frontend/core/split/split_search.h"
#include "frontend/core/threads/pitch.h"
#include "frontend/core/threads/target.h"
#include "frontend/core/threads/thread_series.h"
#include "platform/cpus.h"

namespace {

using frontend::lathe_profile;
using frontend::target_ratio;

// Thirty different gears, one of each size.
const std::vector<int> kS30 = {20, 24, 25, 28, 30, 32, 33, 35, 36, 38, 40, 42, 44, 45, 46,
                               48, 50, 52, 54, 55, 56, 57, 60, 63, 65, 70, 72, 75, 80, 127};
// A size listed twice stands for two gears, so 20, 40 and 80 can each be used twice in a train.
const std::vector<int> kMiniGears = {20, 20, 30, 35, 40, 40, 45, 50, 55, 57, 60, 65, 80, 80};

// The two-stud bench lathe and the 7x12 mini lathe of examples/profiles/.
lathe_profile bench_lathe() {
  // Read from disk on the first call only; later calls copy the kept profile. A profile that
  // cannot be read ends the program here.
  static const lathe_profile p = bench_support::read_example_lathe("bench-lathe.profile").profile;
  return p;
}

lathe_profile mini_lathe() {
  static const lathe_profile p = bench_support::read_example_lathe("mini-lathe.profile").profile;
  return p;
}

frontend::pitch pitch_of(std::string_view text) { return frontend::read_pitch(text).value; }

// Equal pairs are allowed with and without the fit check, so the filter is the only difference
// between the two timings. It must be built from the same gear list that is searched.
frontend::split_rules rules_for(bool fit, const lathe_profile& p, const std::vector<int>& teeth) {
  frontend::split_rules rules;
  rules.equal_pair = true;
  if (fit) rules.filter = frontend::fit_filter(p, teeth);
  return rules;
}

// The gears a search with --fit works on: those some shaft carries.
std::vector<int> gears_for(bool fit, const lathe_profile& p, const std::vector<int>& teeth) {
  if (!fit) return teeth;
  std::vector<int> kept;
  for (int z : teeth)
    if (z >= frontend::fewest_teeth_on_a_shaft(p)) kept.push_back(z);
  return kept;
}

void run_find(benchmark::State& state, bool fit) {
  const target_ratio target =
      frontend::thread_target(pitch_of("1.5mm"), pitch_of("8tpi"), frontend::quantity{});
  const std::vector<int> gears = gears_for(fit, bench_lathe(), kS30);
  const frontend::split_rules rules = rules_for(fit, bench_lathe(), gears);
  std::size_t n = 0;
  for (auto _ : state) {
    frontend::split_query q;
    q.max_pairs = 3;
    q.best = 10;
    q.threads = platform::usable_cpu_count();
    const frontend::split_result r = frontend::find_trains(gears, target, q, nullptr, rules);
    n = r.trains.size();
    benchmark::DoNotOptimize(r.trains.data());
  }
  state.counters["trains"] = static_cast<double>(n);
}

void run_chart(benchmark::State& state, bool fit) {
  std::vector<target_ratio> targets;
  for (const frontend::thread_series& s : frontend::all_series())
    for (const frontend::series_thread& t : s.threads)
      targets.push_back(
          frontend::thread_target(pitch_of(t.pitch), pitch_of("16tpi"), frontend::quantity{}));
  const std::vector<int> gears = gears_for(fit, mini_lathe(), kMiniGears);
  const frontend::split_rules rules = rules_for(fit, mini_lathe(), gears);
  int within = 0;
  for (auto _ : state) {
    within = 0;
    const auto tables = frontend::prepare_split(gears, 3, nullptr);
    for (const target_ratio& t : targets)
      within += frontend::pick_for_chart_prepared(*tables, t, 3, 0.1, nullptr, rules,
                                                  platform::usable_cpu_count())
                    .within;
  }
  state.counters["threads"] = static_cast<double>(targets.size());
  state.counters["within"] = within;
}

class fit_reporter : public bench_support::timing_reporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf(
        "\n| case (%u CPUs) | without --fit | with --fit | with / without |\n|---|---|---|---|\n",
        platform::usable_cpu_count());
    // The first text is only a label, not computed from the run; the second must be the name
    // prefix registered in main.
    row("find S30 1.5 mm on 8 tpi, up to 3 pairs, bench lathe", "find");
    row("chart of 155 threads on the mini lathe, up to 3 pairs", "chart");
  }

 private:
  // The two suffixes must match those main registers, as the times are looked up by full name. The
  // last cell divides with by without: 30 ms against 20 ms is a ratio of 1.5, so above 1 the check
  // costs time.
  void row(const char* what, const std::string& name) const {
    const double without = seconds(name + "/without fit");
    const double with = seconds(name + "/with fit");
    std::printf("| %s | %s | %s | %s |\n", what, bench_support::seconds_cell(without).c_str(),
                bench_support::seconds_cell(with).c_str(),
                bench_support::speedup_cell(with, without).c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  for (bool fit : {false, true}) {
    const std::string tail = fit ? "/with fit" : "/without fit";
    // The lambda copies `fit`, since it runs long after this loop has ended. Real time is measured
    // because the work is given several threads, and the main thread's CPU time would miss the
    // others.
    benchmark::RegisterBenchmark(("find" + tail).c_str(),
                                 [fit](benchmark::State& s) { run_find(s, fit); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("chart" + tail).c_str(),
                                 [fit](benchmark::State& s) { run_chart(s, fit); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  // Initialize has already taken out the library's own flags, so whatever is left is a mistake and
  // nothing is run.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  fit_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
