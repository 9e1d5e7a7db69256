// The split search's speed, each case against a reference in the same run:
// `find` against a plain enumeration of every split (every pair of
// value-disjoint multisets of drivers and driven), and a chart of every
// built-in thread series against one literal classic search of 3 pairs on
// the same gears, and the split search on one thread against all CPUs (the
// workers of one pool kept across the searches, and started anew by each).
// At the end a table gives the times and the speed-ups (with repetitions,
// of the medians).
//
//   build/bench/split_bench                            everything (some runs take seconds)
//   build/bench/split_bench --benchmark_filter=/split  the split search only
//   build/bench/split_bench --benchmark_filter=threads --benchmark_repetitions=9
//       --benchmark_enable_random_interleaving=true   the threads, medians of interleaved runs
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/table_cells.h"
#include "classic/train_search.h"
#include "frontend/core/split/split_search.h"
#include "frontend/core/split/train_rank.h"
#include "frontend/core/threads/pitch.h"
#include "frontend/core/threads/target.h"
#include "frontend/core/threads/thread_series.h"
#include "platform/cpus.h"
#include "util/worker_pool.h"

namespace {

using frontend::target_ratio;

const std::vector<int> kS30 = {20, 24, 25, 28, 30, 32, 33, 35, 36, 38, 40, 42, 44, 45, 46,
                               48, 50, 52, 54, 55, 56, 57, 60, 63, 65, 70, 72, 75, 80, 127};

std::vector<int> s200() {
  std::vector<int> teeth;
  for (int t = 20; t <= 219; ++t) teeth.push_back(t);
  return teeth;
}

frontend::pitch pitch_of(std::string_view text) { return frontend::read_pitch(text).value; }

target_ratio target_of(std::string_view thread, std::string_view leadscrew) {
  return frontend::thread_target(pitch_of(thread), pitch_of(leadscrew), frontend::quantity{});
}

// The plain enumeration: every k-multiset of drivers against every k-multiset
// of driven with no tooth count in common, the best `best` kept by the same
// ranking (a double estimate first, the exact ranking where it may enter).
class plain_enumeration {
 public:
  plain_enumeration(const std::vector<int>& teeth, const target_ratio& target, std::size_t best)
      : target_(frontend::make_rank_target(target)), best_(best) {
    std::map<int, int> count_of;
    for (int t : teeth) ++count_of[t];
    for (auto [v, c] : count_of) {
      values_.push_back(v);
      counts_.push_back(c);
    }
  }

  std::vector<frontend::scored_train> run(int max_pairs) {
    kept_.clear();
    for (int k = 1; k <= max_pairs; ++k) {
      sets_.clear();
      std::vector<int> cur;
      collect(k, 0, cur);
      for (const set& d : sets_)
        for (const set& v : sets_)
          if ((d.mask & v.mask) == 0) offer(d, v, k);
    }
    return kept_;
  }

 private:
  struct set {
    std::vector<int> teeth;
    std::uint64_t mask = 0;  // the distinct values in it (at most 64 of them)
    double product = 1;
  };

  void collect(int k, std::size_t from, std::vector<int>& cur) {
    if (static_cast<int>(cur.size()) == k) {
      set s;
      for (int i : cur) {
        s.teeth.push_back(values_[static_cast<std::size_t>(i)]);
        s.mask |= std::uint64_t{1} << i;
        s.product *= values_[static_cast<std::size_t>(i)];
      }
      sets_.push_back(s);
      return;
    }
    for (std::size_t i = from; i < values_.size(); ++i) {
      const std::size_t depth = cur.size();
      for (int n = 0; n < counts_[i] && static_cast<int>(cur.size()) < k; ++n) {
        cur.push_back(static_cast<int>(i));
        collect(k, i + 1, cur);
      }
      cur.resize(depth);
    }
  }

  void offer(const set& d, const set& v, int k) {
    const double est = std::fabs(d.product / (target_.value * v.product) - 1);
    if (kept_.size() >= best_ && est > kept_.back().abs_error * (1 + 1e-9) + 1e-12) return;
    frontend::scored_train s = frontend::score_train(target_, d.teeth.data(), v.teeth.data(), k);
    if (kept_.size() >= best_ && !frontend::ranks_before(target_, s, kept_.back())) return;
    frontend::settle_error(target_, s);
    auto at = kept_.begin();
    while (at != kept_.end() && !frontend::ranks_before(target_, s, *at)) ++at;
    kept_.insert(at, s);
    if (kept_.size() > best_) kept_.pop_back();
  }

  frontend::rank_target target_;
  std::size_t best_;
  std::vector<int> values_, counts_;
  std::vector<set> sets_;
  std::vector<frontend::scored_train> kept_;
};

struct find_case {
  const char* name;
  std::vector<int> teeth;
  target_ratio target;
  int pairs;
  bool plain;  // whether the plain enumeration is run too
  bool once;   // the split search only once: it takes seconds
};

const std::vector<find_case>& find_cases() {
  static const std::vector<find_case> all = {
      {"find S30 1.5mm on 8tpi 3 pairs", kS30, target_of("1.5mm", "8tpi"), 3, true, false},
      {"find S30 module 1 on 8tpi 3 pairs", kS30, target_of("module1", "8tpi"), 3, true, false},
      {"find S30 1.5mm on 8tpi 4 pairs", kS30, target_of("1.5mm", "8tpi"), 4, true, false},
      {"find S30 module 1 on 8tpi 4 pairs", kS30, target_of("module1", "8tpi"), 4, true, false},
      {"find S200 module 1 on 8tpi 2 pairs", s200(), target_of("module1", "8tpi"), 2, false, false},
      {"find S30 module 1 on 8tpi 5 pairs", kS30, target_of("module1", "8tpi"), 5, false, false},
      {"find S30 module 1 on 8tpi 10 pairs", kS30, target_of("module1", "8tpi"), 10, false, true},
  };
  return all;
}

constexpr std::size_t kBest = 10;

void run_split(benchmark::State& state, const find_case& c) {
  std::size_t n = 0;
  double first = 0;
  for (auto _ : state) {
    const frontend::split_result r =
        frontend::find_trains(c.teeth, c.target, {c.pairs, kBest}, nullptr);
    n = r.trains.size();
    first = r.trains.empty() ? 0 : r.trains[0].error_percent;
    benchmark::DoNotOptimize(first);
  }
  state.counters["trains"] = static_cast<double>(n);
  state.counters["best_error_ppm"] = std::fabs(first) * 1e4;
}

void run_plain(benchmark::State& state, const find_case& c) {
  std::size_t n = 0;
  double first = 0;
  for (auto _ : state) {
    plain_enumeration p(c.teeth, c.target, kBest);
    const auto kept = p.run(c.pairs);
    n = kept.size();
    first = kept.empty()
                ? 0
                : frontend::to_train(frontend::make_rank_target(c.target), kept[0]).error_percent;
    benchmark::DoNotOptimize(first);
  }
  state.counters["trains"] = static_cast<double>(n);
  state.counters["best_error_ppm"] = std::fabs(first) * 1e4;
}

// 200 gears at 3 pairs, a table of 1.3 million driver sets, on one thread
// and on every CPU of the affinity mask.
const std::vector<int>& s200_gears() {
  static const std::vector<int> teeth = s200();
  return teeth;
}

// With `pooled`, the workers come from one pool kept across the
// iterations, as the program keeps one for its run; else each search starts
// its own.
void run_threads(benchmark::State& state, unsigned threads, bool pooled) {
  const target_ratio target = target_of("module1", "8tpi");
  const auto tables = frontend::prepare_split(s200_gears(), 3, nullptr);
  std::optional<util::worker_pool> pool;
  if (pooled) pool.emplace(threads - 1);
  std::size_t n = 0;
  for (auto _ : state) {
    frontend::split_query q;
    q.max_pairs = 3;
    q.best = kBest;
    q.threads = threads;
    q.pool = pool ? &*pool : nullptr;
    const frontend::split_result r = frontend::find_trains_prepared(*tables, target, q, nullptr);
    n = r.trains.size();
    benchmark::DoNotOptimize(r.trains.data());
  }
  state.counters["trains"] = static_cast<double>(n);
  state.counters["cpus"] = threads;
}

// Every thread of every built-in series on an 8 TPI leadscrew.
std::vector<target_ratio> chart_targets() {
  std::vector<target_ratio> all;
  for (const frontend::thread_series& s : frontend::all_series())
    for (const frontend::series_thread& t : s.threads)
      all.push_back(
          frontend::thread_target(pitch_of(t.pitch), pitch_of("8tpi"), frontend::quantity{}));
  return all;
}

void run_chart(benchmark::State& state) {
  const std::vector<target_ratio> targets = chart_targets();
  int within = 0;
  for (auto _ : state) {
    within = 0;
    const auto tables = frontend::prepare_split(kS30, 3, nullptr);
    for (const target_ratio& t : targets) {
      const frontend::chart_pick p =
          frontend::pick_for_chart_prepared(*tables, t, 3, 0.01, nullptr);
      within += p.within ? 1 : 0;
    }
  }
  state.counters["threads"] = static_cast<double>(targets.size());
  state.counters["within"] = within;
}

class null_sink : public classic::train_sink {
 public:
  std::uint64_t lines = 0;
  bool accept(std::string_view, std::uint64_t count) override {
    lines += count;
    return true;
  }
};

void run_literal(benchmark::State& state) {
  classic::gear_list g;
  for (int t : kS30) g.teeth[g.count++] = static_cast<std::int16_t>(t);
  classic::run_settings settings;
  settings.required_ratio = 0.472441;
  settings.accuracy = 0.01;
  settings.max_pairs = 3;
  null_sink sink;
  for (auto _ : state) classic::search_trains_literal(g, settings, 3, sink, [] { return false; });
  state.counters["lines"] = static_cast<double>(sink.lines);
}

// Prints the usual report and, at the end, a table of the speed-ups.
class speedup_reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions, the median of each case: on a busy machine one
    // repetition may take half as long again as the next.
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const std::string& name = r.run_name.function_name;
      if (r.run_type == Run::RT_Aggregate) {
        if (r.aggregate_name == "median") medians_[name] = r.GetAdjustedRealTime() / 1e3;
      } else {
        seconds_[name] = r.GetAdjustedRealTime() / 1e3;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n| case | reference | split search | reference / split |\n|---|---|---|---|\n");
    for (const find_case& c : find_cases()) {
      const std::string n = c.name;
      row(n + " (plain enumeration)", find(n + "/plain"), find(n + "/split"));
    }
    row("chart S30, 155 threads, 3 pairs, 0.01 % (one literal 3-pair search)",
        find("chart/literal"), find("chart/split"));
    row("find S200 module 1 on 8tpi 3 pairs, prepared (one thread) against " +
            std::to_string(platform::usable_cpu_count()) + " CPUs",
        find("threads/one"), find("threads/all"));
    row("the same, the workers of one pool kept across the searches (each search starting its "
        "own)",
        find("threads/all_unpooled"), find("threads/all"));
  }

 private:
  void row(const std::string& what, double ref, double split) const {
    std::printf("| %s | %s | %s | %s |\n", what.c_str(), bench_support::seconds_cell(ref).c_str(),
                bench_support::seconds_cell(split).c_str(),
                bench_support::speedup_cell(ref, split).c_str());
  }
  double find(const std::string& name) const {
    if (const auto m = medians_.find(name); m != medians_.end()) return m->second;
    if (const auto s = seconds_.find(name); s != seconds_.end()) return s->second;
    return -1;
  }
  std::map<std::string, double> seconds_;  // the last repetition of each
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  for (const find_case& c : find_cases()) {
    auto* split = benchmark::RegisterBenchmark((std::string(c.name) + "/split").c_str(),
                                               [&c](benchmark::State& s) { run_split(s, c); });
    split->Unit(benchmark::kMillisecond)->UseRealTime();
    if (c.once) split->Iterations(1);
    if (c.plain) {
      // Once: the 4-pair runs take seconds.
      benchmark::RegisterBenchmark((std::string(c.name) + "/plain").c_str(),
                                   [&c](benchmark::State& s) { run_plain(s, c); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1)
          ->UseRealTime();
    }
  }
  benchmark::RegisterBenchmark("chart/split", run_chart)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("chart/literal", run_literal)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->UseRealTime();
  benchmark::RegisterBenchmark("threads/one", [](benchmark::State& s) { run_threads(s, 1, false); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark(
      "threads/all",
      [](benchmark::State& s) { run_threads(s, platform::usable_cpu_count(), true); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark(
      "threads/all_unpooled",
      [](benchmark::State& s) { run_threads(s, platform::usable_cpu_count(), false); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  speedup_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
