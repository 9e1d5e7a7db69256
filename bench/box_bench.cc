// A gearbox lathe's chart and find against the same on a lathe without a
// box: every thread of every series (155) on a box of 36 lever positions
// (the 14x40's plate with each of its nine columns a position of its own)
// and a set of 17 change gears with the 127/120 compound, up to 2 pairs, on
// the program's search with as many threads as the affinity mask allows.
// At the end a table gives the times and how many times the box costs.
//
//   build-bench/bench/box_bench
//   taskset -c 0,1 build-bench/bench/box_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/table_cells.h"
#include "bench/timing_reporter.h"
#include "frontend/cli/chart_pick.h"
#include "frontend/cli/command_line.h"
#include "frontend/commands/chart_command.h"
#include "frontend/commands/find_command.h"
#include "frontend/commands/list_file.h"
#include "frontend/core/threads/thread_series.h"
#include "platform/cpus.h"
#include "util/worker_pool.h"

namespace {

using namespace frontend;

constexpr const char* kGears =
    "20\n25\n30\n35\n40\n45\n50\n55\n57\n60\n65\n69\n70\n75\n80\n90\n127/120\n";

// The box: nine columns of shifters by four ranges, each entry a position.
std::string box_lines() {
  const char* rows[][2] = {{"A-D", "3 3-1/4 4 4-1/2 4-3/4 5 5-1/2 5-3/4 7"},
                           {"B-D", "6 6-1/2 8 9 9-1/2 10 11 11-1/2 14"},
                           {"A-C", "12 13 16 18 19 20 22 23 28"},
                           {"B-C", "24 26 32 36 38 40 44 46 56"}};
  std::string s = "leadscrew: 4 tpi\nstandard-gears: 30:127:60\n";
  for (const auto& r : rows) {
    std::string tpi = r[1];
    for (int c = 1; !tpi.empty(); ++c) {
      const std::size_t blank = tpi.find(' ');
      s += "gearbox: C" + std::to_string(c) + " " + r[0] + " " + tpi.substr(0, blank) + " tpi\n";
      tpi = blank == std::string::npos ? "" : tpi.substr(blank + 1);
    }
  }
  return s;
}

list_file read(const std::string& text, bool headers) {
  gear_file_rules rules;
  rules.headers_only = headers;
  list_file_reading r = parse_list_file(text, "bench", rules);
  if (!r.file) {
    std::fprintf(stderr, "%s\n", r.file.error().message.c_str());
    std::exit(1);
  }
  return *r.file;
}

search_functions program_like_search() {
  const unsigned threads = platform::usable_cpu_count();
  auto pool = std::make_shared<util::worker_pool>(threads > 1 ? threads - 1 : 0);
  search_functions s;
  s.find = [threads, pool](const std::vector<int>& teeth, const target_ratio& t,
                           const split_query& q, const progress_fn& p, const split_rules& r) {
    split_query on_all = q;
    on_all.threads = threads;
    on_all.pool = pool.get();
    return find_trains(teeth, t, on_all, p, r);
  };
  s.pick = chart_pick_prepared_once(threads, pool);
  return s;
}

struct setup {
  options o;
  job j;
};

setup setup_of(std::vector<std::string> args, bool box) {
  setup s;
  s.o = *parse_command_line(args);
  const std::string profile = box ? box_lines() : std::string("leadscrew: 4 tpi\n");
  outcome<job> j = make_job(s.o, {args[0], false, args[0] == "chart", true},
                            read(std::string(kGears), false), read(profile, true), "");
  if (!j) {
    std::fprintf(stderr, "%s\n", j.error().message.c_str());
    std::exit(1);
  }
  s.j = *j;
  return s;
}

std::vector<std::string> chart_args() {
  std::string series;
  for (const thread_series& s : all_series())
    series += (series.empty() ? "" : ",") + std::string(s.name);
  return {"chart", "-s", series};
}

void run_chart_on(benchmark::State& state, bool box) {
  const setup s = setup_of(chart_args(), box);
  std::size_t rows = 0, within = 0;
  for (auto _ : state) {
    // A chart prepares its tables at its first row, as the program does.
    const command_outcome<chart_report> r = run_chart(s.o, s.j, program_like_search(), {});
    rows = r.value.rows.size();
    within = 0;
    for (const chart_row& row : r.value.rows) within += row.within ? 1 : 0;
  }
  state.counters["threads"] = static_cast<double>(rows);
  state.counters["within"] = static_cast<double>(within);
}

void run_find_on(benchmark::State& state, bool box) {
  const setup s = setup_of({"find", "-t", "1.25mm"}, box);
  const search_functions search = program_like_search();
  for (auto _ : state) benchmark::DoNotOptimize(run_find(s.o, s.j, search, {}).value.rows.size());
}

class box_reporter : public bench_support::timing_reporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf(
        "\n| on %u CPUs | no box | box of 36 positions | box / no box |\n|---|---|---|---|\n",
        platform::usable_cpu_count());
    for (const char* n : {"chart", "find"}) {
      const double plain = seconds(std::string(n) + "/no-box"),
                   box = seconds(std::string(n) + "/box");
      std::printf("| %s | %s | %s | %s |\n", n, bench_support::seconds_cell(plain).c_str(),
                  bench_support::seconds_cell(box).c_str(),
                  bench_support::speedup_cell(box, plain).c_str());
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  for (bool box : {false, true}) {
    const std::string which = box ? "/box" : "/no-box";
    benchmark::RegisterBenchmark(("chart" + which).c_str(),
                                 [box](benchmark::State& s) { run_chart_on(s, box); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("find" + which).c_str(),
                                 [box](benchmark::State& s) { run_find_on(s, box); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  box_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
