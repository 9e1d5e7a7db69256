// The search's speed: the fast search and the literal one, on the same gear
// sets and settings, writing into the same kind of sink (every result line
// formatted and handed on). At the end a table gives each case's times (the
// median of the repetitions) and the speed-ups.
//
//   build/bench/toothset_bench                          everything (the literal runs take minutes)
//   build/bench/toothset_bench --benchmark_filter=fast  the fast search only
//   ... --benchmark_repetitions=5                       medians of five runs
//
// "cpus:2" runs the program's own choice of threads with the process kept
// to two of its CPUs, as `taskset -c 0,1` would.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/table_cells.h"
#include "classic/fast_search.h"
#include "classic/train_search.h"
#include "platform/cpus.h"

namespace {

using classic::gear_list;
using classic::run_settings;

gear_list gears_of(const std::vector<int>& teeth) {
  gear_list g;
  for (int t : teeth) g.teeth[g.count++] = static_cast<std::int16_t>(t);
  return g;
}

gear_list s30() {
  return gears_of({20, 24, 25, 28, 30, 32, 33, 35, 36, 38, 40, 42, 44, 45, 46,
                   48, 50, 52, 54, 55, 56, 57, 60, 63, 65, 70, 72, 75, 80, 127});
}

gear_list s16() {
  return gears_of({20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 90, 100, 127});
}

gear_list s200() {
  std::vector<int> teeth;
  for (int t = 20; t <= 219; ++t) teeth.push_back(t);
  return gears_of(teeth);
}

struct bench_case {
  const char* name;
  gear_list gears;
  double ratio;
  double accuracy;
  int pairs;
  bool literal;  // whether the literal search is run too
  bool goal;     // whether it is run on two CPUs too
};

const std::vector<bench_case>& cases() {
  static const std::vector<bench_case> all = {
      {"C1", s30(), 0.472441, 0.001, 3, true, false},
      {"C2", s16(), 0.472441, 0.01, 4, true, false},
      {"C3", s30(), 0.472441, 0.1, 3, true, true},
      {"C4", s200(), 0.5, 0.01, 2, true, false},
      {"C5", s30(), 0.472441, 0.0001, 4, false, true},
      {"C6", s30(), 0.472441, 0.000001, 4, false, true},
      {"C7", s30(), 0.472441, 0.000001, 5, false, true},
  };
  return all;
}

// Takes the lines as a report would, without a disk: counts them and
// touches every byte.
class counting_sink : public classic::train_sink {
 public:
  std::uint64_t lines = 0;
  std::uint64_t bytes = 0;
  std::uint64_t check = 0;
  bool accept(std::string_view text, std::uint64_t count) override {
    lines += count;
    bytes += text.size();
    for (char c : text) check = check * 31 + static_cast<unsigned char>(c);
    return true;
  }
};

// Searches one case the way the program does: every size from 1 up.
template <class Search>
void run_case(benchmark::State& state, const bench_case& c, Search search) {
  run_settings settings;
  settings.required_ratio = c.ratio;
  settings.accuracy = c.accuracy;
  settings.max_pairs = static_cast<std::int16_t>(c.pairs);
  const classic::stop_poll never = [] { return false; };
  counting_sink sink;
  for (auto _ : state) {
    sink = counting_sink();
    for (int k = 1; k <= c.pairs; ++k) search(c.gears, settings, k, sink, never);
  }
  state.counters["lines"] = static_cast<double>(sink.lines);
  state.counters["check"] = static_cast<double>(sink.check % 1000000);
}

// Prints the usual report and, at the end, a table of the speed-ups from
// the median of each benchmark's runs.
class speedup_reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Iteration)
        seconds_[r.run_name.function_name].push_back(r.GetAdjustedRealTime() / 1e3);
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf(
        "\n| case | literal | fast, 1 thread | fast, 2 threads | fast, 2 CPUs | fast, all cores | "
        "literal / fast 1 thread | literal / fast all cores | 1 thread / 2 threads |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (const bench_case& c : cases()) {
      const std::string n = c.name;
      const double lit = median(n + "/literal");
      const double f1 = median(n + "/fast/threads:1");
      const double f2 = median(n + "/fast/threads:2");
      const double c2 = median(n + "/fast/cpus:2");
      const double fa = median(n + "/fast/threads:all");
      std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", c.name,
                  bench_support::seconds_cell(lit).c_str(), bench_support::seconds_cell(f1).c_str(),
                  bench_support::seconds_cell(f2).c_str(), bench_support::seconds_cell(c2).c_str(),
                  bench_support::seconds_cell(fa).c_str(),
                  bench_support::speedup_cell(lit, f1).c_str(),
                  bench_support::speedup_cell(lit, fa).c_str(),
                  bench_support::speedup_cell(f1, f2).c_str());
    }
  }

 private:
  // The median of the runs of the benchmark `name`; -1 when it did not run.
  double median(const std::string& name) const {
    const auto found = seconds_.find(name);
    if (found == seconds_.end() || found->second.empty()) return -1;
    std::vector<double> v = found->second;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
  }
  std::map<std::string, std::vector<double>> seconds_;
};

// Runs the fast search of case `c` with `threads` (0: its own choice).
void run_fast(benchmark::State& state, const bench_case& c, unsigned threads) {
  classic::search_options options;
  options.threads = threads;
  run_case(state, c,
           [&](const gear_list& g, const run_settings& s, int k, classic::train_sink& sink,
               const classic::stop_poll& stop) {
             return classic::search_trains_with(g, s, k, sink, stop, options);
           });
}

}  // namespace

int main(int argc, char** argv) {
  for (const bench_case& c : cases()) {
    for (unsigned threads : {1u, 2u, 0u}) {
      const std::string name = std::string(c.name) + "/fast/threads:" +
                               (threads == 0 ? std::string("all") : std::to_string(threads));
      benchmark::RegisterBenchmark(
          name.c_str(), [&c, threads](benchmark::State& state) { run_fast(state, c, threads); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->MeasureProcessCPUTime();
    }
    if (c.goal) {
      benchmark::RegisterBenchmark(
          (std::string(c.name) + "/fast/cpus:2").c_str(),
          [&c](benchmark::State& state) {
            const std::vector<int> all = platform::usable_cpus();
            if (all.size() < 2 || !platform::run_only_on({all[0], all[1]})) {
              state.SkipWithError("cannot keep to two CPUs");
              return;
            }
            run_fast(state, c, 0);
            platform::run_only_on(all);
          })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->MeasureProcessCPUTime();
    }
    if (c.literal) {
      // Once: it takes from seconds to minutes.
      benchmark::RegisterBenchmark(
          (std::string(c.name) + "/literal").c_str(),
          [&c](benchmark::State& state) { run_case(state, c, classic::search_trains_literal); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1)
          ->UseRealTime();
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  speedup_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
