// Which gear to buy, against the plain loop of one chart per candidate (the
// list with the candidate prepared, then each thread's pick), on the mini
// lathe's 14 gears, every built-in thread on its 16 TPI leadscrew, up to 3
// pairs, candidates of 18 to 130 teeth: one gear, one gear with only trains
// that fit, and two gears. The plain loop runs on one thread; `buy` on one
// thread and on every CPU of the affinity mask (pin it with taskset to see
// it on fewer). At the end a table gives the times and the speed-ups.
//
//   build-bench/bench/buy_bench
//   taskset -c 0,1 build-bench/bench/buy_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/example_lathe.h"
#include "bench/table_cells.h"
#include "bench/timing_reporter.h"
#include "frontend/commands/fit_filter.h"
#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_fit.h"
#include "frontend/core/split/split_search.h"
#include "frontend/core/stock/gear_buy.h"
#include "frontend/core/threads/thread_series.h"
#include "platform/cpus.h"

namespace {

using frontend::buy_query;
using frontend::split_rules;

// The mini lathe's change gears: those of examples/mini-lathe.gears but its 21.
const std::vector<int> kMiniGears = {20, 20, 30, 35, 40, 40, 45, 50, 55, 57, 60, 65, 80, 80};

struct lathe {
  std::vector<int> teeth;
  frontend::lathe_profile profile;
  std::vector<frontend::target_ratio> targets;
};

const lathe& mini_lathe() {
  static const lathe l = [] {
    lathe m;
    const bench_support::example_lathe example =
        bench_support::read_example_lathe("mini-lathe.profile");
    m.teeth = kMiniGears;
    m.profile = example.profile;
    for (const frontend::thread_series& s : frontend::all_series())
      for (const frontend::series_thread& t : s.threads)
        m.targets.push_back(frontend::thread_target(frontend::read_pitch(t.pitch).value,
                                                    *example.leadscrew, frontend::quantity{}));
    return m;
  }();
  return l;
}

frontend::rules_for_list rules_of(bool fit) {
  return [fit](const std::vector<int>& teeth) {
    split_rules r;
    r.equal_pair = true;
    if (fit) r.filter = frontend::fit_filter(mini_lathe().profile, teeth);
    return r;
  };
}

buy_query query_of(int count) {
  buy_query q;
  q.teeth = mini_lathe().teeth;
  q.targets = mini_lathe().targets;
  q.max_pairs = 3;
  q.count = count;
  return q;
}

// The plain loop: every candidate's chart worked out whole, its numbers
// summed; the best within count is returned so the work cannot be skipped.
void run_plain(benchmark::State& state, int count, bool fit) {
  const buy_query q = query_of(count);
  const frontend::rules_for_list rules = rules_of(fit);
  std::size_t best_within = 0;
  for (auto _ : state) {
    for (int a = q.from; a <= q.to; ++a) {
      for (int b = count == 1 ? 0 : a; b <= (count == 1 ? 0 : q.to); ++b) {
        std::vector<int> teeth = q.teeth;
        teeth.push_back(a);
        if (count == 2) teeth.push_back(b);
        std::sort(teeth.begin(), teeth.end());
        const auto picks = frontend::chart_picks(teeth, q.targets, q.max_pairs, q.accuracy_percent,
                                                 rules(teeth), nullptr);
        std::size_t within = 0;
        for (const frontend::buy_pick& p : *picks) within += p.within ? 1 : 0;
        best_within = std::max(best_within, within);
      }
    }
  }
  state.counters["within"] = static_cast<double>(best_within);
}

void run_buy(benchmark::State& state, int count, bool fit, unsigned threads) {
  buy_query q = query_of(count);
  q.threads = threads;
  const frontend::rules_for_list rules = rules_of(fit);
  std::size_t within = 0;
  for (auto _ : state) {
    const frontend::buy_result r = frontend::find_gears_to_buy(q, rules, nullptr);
    within = r.ranked.empty() ? r.within_before : r.ranked.front().within;
  }
  state.counters["within"] = static_cast<double>(within);
}

struct buy_case {
  const char* name;
  int count;
  bool fit;
};

const buy_case kCases[] = {{"one", 1, false}, {"one-fit", 1, true}, {"two", 2, false}};

class speedup_reporter : public bench_support::timing_reporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    const std::string cpus = std::to_string(platform::usable_cpu_count());
    std::printf(
        "\n| case | plain loop, 1 thread | buy, 1 thread | buy, %s CPUs | plain / buy 1 | "
        "plain / buy %s |\n|---|---|---|---|---|---|\n",
        cpus.c_str(), cpus.c_str());
    for (const buy_case& c : kCases) {
      const std::string n = c.name;
      const double plain = seconds(n + "/plain"), one = seconds(n + "/buy-1"),
                   all = seconds(n + "/buy-all");
      std::printf(
          "| %s | %s | %s | %s | %s | %s |\n", n.c_str(),
          bench_support::seconds_cell(plain).c_str(), bench_support::seconds_cell(one).c_str(),
          bench_support::seconds_cell(all).c_str(), bench_support::speedup_cell(plain, one).c_str(),
          bench_support::speedup_cell(plain, all).c_str());
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  for (const buy_case& c : kCases) {
    const std::string n = c.name;
    benchmark::RegisterBenchmark((n + "/plain").c_str(),
                                 [c](benchmark::State& s) { run_plain(s, c.count, c.fit); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
    benchmark::RegisterBenchmark((n + "/buy-1").c_str(),
                                 [c](benchmark::State& s) { run_buy(s, c.count, c.fit, 1); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(c.count == 2 ? 1 : 3)
        ->UseRealTime();
    benchmark::RegisterBenchmark(
        (n + "/buy-all").c_str(),
        [c](benchmark::State& s) { run_buy(s, c.count, c.fit, platform::usable_cpu_count()); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(c.count == 2 ? 1 : 3)
        ->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  speedup_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
