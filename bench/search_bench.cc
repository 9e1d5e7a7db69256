// The search's speed: the fast search and the literal one, on the same gear
// sets and settings, writing into the same kind of sink (every result line
// formatted and handed on). At the end a table gives each case's times and
// the speed-ups.
//
//   build/bench/toothset_bench                          everything (the literal runs take minutes)
//   build/bench/toothset_bench --benchmark_filter=fast  the fast search only
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/fast_search.h"
#include "app/train_search.h"

namespace {

using toothset::gear_list;
using toothset::run_settings;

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
};

const std::vector<bench_case>& cases() {
  static const std::vector<bench_case> all = {
      {"C1", s30(), 0.472441, 0.001, 3, true},   {"C2", s16(), 0.472441, 0.01, 4, true},
      {"C3", s30(), 0.472441, 0.1, 3, true},     {"C4", s200(), 0.5, 0.01, 2, true},
      {"C5", s30(), 0.472441, 0.0001, 4, false},
  };
  return all;
}

// Takes the lines as a report would, without a disk: counts them and
// touches every byte.
class counting_sink : public toothset::train_sink {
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
  const toothset::key_test never = [] { return false; };
  counting_sink sink;
  for (auto _ : state) {
    sink = counting_sink();
    for (int k = 1; k <= c.pairs; ++k) search(c.gears, settings, k, sink, never);
  }
  state.counters["lines"] = static_cast<double>(sink.lines);
  state.counters["check"] = static_cast<double>(sink.check % 1000000);
}

// Prints the usual report and, at the end, a table of the speed-ups.
class speedup_reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred) seconds_[r.benchmark_name()] = r.GetAdjustedRealTime() / 1e3;
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf(
        "\n| case | literal | fast, 1 thread | fast, 2 threads | fast, all cores | "
        "literal / fast 1 thread | literal / fast all cores | 1 thread / 2 threads |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const bench_case& c : cases()) {
      const std::string n = c.name;
      const double lit = find(n + "/literal");
      const double f1 = find(n + "/fast/threads:1");
      const double f2 = find(n + "/fast/threads:2");
      const double fa = find(n + "/fast/threads:all");
      std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", c.name, secs(lit).c_str(),
                  secs(f1).c_str(), secs(f2).c_str(), secs(fa).c_str(), ratio(lit, f1).c_str(),
                  ratio(lit, fa).c_str(), ratio(f1, f2).c_str());
    }
  }

 private:
  double find(const std::string& name) const {
    for (const auto& [key, value] : seconds_)
      if (key.rfind(name, 0) == 0) return value;
    return -1;
  }
  static std::string secs(double s) {
    if (s < 0) return "-";
    char buf[32];
    if (s >= 1)
      std::snprintf(buf, sizeof buf, "%.1f s", s);
    else
      std::snprintf(buf, sizeof buf, "%.2f ms", s * 1e3);
    return buf;
  }
  static std::string ratio(double slow, double fast) {
    if (slow < 0 || fast <= 0) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f x", slow / fast);
    if (slow / fast < 10) std::snprintf(buf, sizeof buf, "%.2f x", slow / fast);
    return buf;
  }
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  for (const bench_case& c : cases()) {
    for (unsigned threads : {1u, 2u, 0u}) {
      const std::string name = std::string(c.name) + "/fast/threads:" +
                               (threads == 0 ? std::string("all") : std::to_string(threads));
      benchmark::RegisterBenchmark(
          name.c_str(),
          [&c, threads](benchmark::State& state) {
            toothset::search_options options;
            options.threads = threads;
            run_case(state, c,
                     [&](const gear_list& g, const run_settings& s, int k,
                         toothset::train_sink& sink, const toothset::key_test& stop) {
                       return toothset::search_trains_with(g, s, k, sink, stop, options);
                     });
          })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->MeasureProcessCPUTime();
    }
    if (c.literal) {
      // Once: it takes from seconds to minutes.
      benchmark::RegisterBenchmark(
          (std::string(c.name) + "/literal").c_str(),
          [&c](benchmark::State& state) { run_case(state, c, toothset::search_trains_literal); })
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
