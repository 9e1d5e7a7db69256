// The 3-pair placement's speed (place_train: the fitter's sweep and every
// check at its best place) against a plain fine sweep of stud 2's angle
// (0.01 degrees, both places of stud 1 at each), on the same trains in the
// same run, and the search's filter (best_arrangement over every order) on
// them, on the lathe's shafts in three planes, which the plain sweep knows.
// Then the filter in two planes against three on the same trains, and a
// 2-pair train's filter on two studs (its idler layouts tried where it
// does not go on as it is) against one. At the end a table gives the
// times per train and the speed-ups.
//
//   build-bench/bench/layout_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/example_lathe.h"
#include "bench/table_cells.h"
#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_layout.h"

namespace {

using frontend::lathe_profile;
using frontend::train_arrangement;

// The two-stud bench lathe of examples/profiles/, with a 56 fixed on its
// axle, its shafts holding `planes` gear planes.
lathe_profile bench_lathe(int planes = 3) {
  static const lathe_profile p =
      bench_support::read_example_lathe("bench-lathe.profile", "axle-gear: 56\n").profile;
  lathe_profile q = p;
  q.planes = planes;
  q.axle_planes = q.leadscrew_planes = frontend::every_plane(planes);
  return q;
}

const std::vector<int> kGears = {20, 24, 30, 36, 40, 44, 48, 50, 52, 60, 66, 72, 80};

std::vector<train_arrangement> trains() {
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::size_t> pick(0, kGears.size() - 1);
  std::vector<train_arrangement> all;
  for (int i = 0; i < 256; ++i) {
    train_arrangement a;
    a.drivers = {56, kGears[pick(rng)], kGears[pick(rng)]};
    a.driven = {kGears[pick(rng)], kGears[pick(rng)], kGears[pick(rng)]};
    all.push_back(a);
  }
  return all;
}

// The plain sweep: every check of a 3-pair train written out at each angle.
double plain_room(const lathe_profile& p, const train_arrangement& a) {
  const double m = p.module_mm, c = p.centres_mm, cl = p.clearance_mm;
  auto tip = [m](int z) { return m * (z + 2) / 2; };
  const double r1 = m * (a.drivers[0] + a.driven[0]) / 2;
  const double r2 = m * (a.drivers[1] + a.driven[1]) / 2;
  const double r3 = m * (a.drivers[2] + a.driven[2]) / 2;
  const double ax = p.axle_shaft_mm / 2, ls = p.leadscrew_shaft_mm / 2, st = p.stud_shaft_mm / 2;
  const double deg = std::numbers::pi / 180;
  double best = -1e300;
  for (int i = 0; i < 36000; ++i) {
    const double t = (-180 + i * 0.01) * deg;
    const double s2x = -r3 * std::sin(t), s2y = r3 * std::cos(t);
    const double dx = s2x, dy = s2y - c, d = std::sqrt(dx * dx + dy * dy);
    if (d > r1 + r2 || d < std::fabs(r1 - r2)) continue;
    const double along = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, r1 * r1 - along * along));
    for (int side : {1, -1}) {
      const double s1x = along * dx / d - side * h * dy / d;
      const double s1y = c + along * dy / d + side * h * dx / d;
      const double rs1 = std::sqrt(s1x * s1x + s1y * s1y);
      const double a1 = std::atan2(-s1x, s1y);
      const double v = std::min(
          {r3 - p.reach_min_mm, p.reach_max_mm - r3, rs1 - p.reach_min_mm, p.reach_max_mm - rs1,
           r3 * std::min(t - p.angle_min_deg * deg, p.angle_max_deg * deg - t),
           rs1 * std::min(a1 - p.angle_min_deg * deg, p.angle_max_deg * deg - a1),
           d - (tip(a.drivers[0]) + st + cl), c - (tip(a.drivers[0]) + ls + cl),
           r2 - (tip(a.driven[0]) + st + cl), rs1 - (tip(a.driven[0]) + ls + cl),
           r1 - (tip(a.drivers[1]) + ax + cl), rs1 - (tip(a.drivers[1]) + ls + cl),
           d - (tip(a.driven[1]) + ax + cl), r3 - (tip(a.driven[1]) + ls + cl),
           d - (tip(a.drivers[2]) + ax + cl), r2 - (tip(a.drivers[2]) + st + cl),
           c - (tip(a.driven[2]) + ax + cl), rs1 - (tip(a.driven[2]) + st + cl)});
      best = std::max(best, v);
    }
  }
  return best;
}

void run_place_train(benchmark::State& state) {
  const lathe_profile p = bench_lathe();
  const std::vector<train_arrangement> all = trains();
  int fit = 0;
  for (auto _ : state) {
    fit = 0;
    for (const train_arrangement& a : all) {
      const frontend::train_layout l = frontend::place_train(p, a);
      fit += l.fits ? 1 : 0;
      benchmark::DoNotOptimize(l);
    }
  }
  state.counters["fit"] = fit;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * all.size()));
}

void run_sweep(benchmark::State& state) {
  const lathe_profile p = bench_lathe();
  const std::vector<train_arrangement> all = trains();
  int fit = 0;
  double worst = 0;  // the placement's room below the sweep's, at worst
  for (auto _ : state) {
    fit = 0;
    for (const train_arrangement& a : all) {
      const double r = plain_room(p, a);
      fit += r >= 0 ? 1 : 0;
      benchmark::DoNotOptimize(r);
    }
  }
  for (const train_arrangement& a : all) {
    const double r = plain_room(p, a);
    const frontend::train_layout l = frontend::place_train(p, a);
    if (r > -1e299 && l.placed) worst = std::max(worst, r - l.room_mm);
  }
  state.counters["fit"] = fit;
  state.counters["placed_short_mm"] = worst;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * all.size()));
}

// The search's filter on `all` on `p`, the axle's 56 left out of the
// drivers, the gears of kGears spare.
void filter_trains(benchmark::State& state, const lathe_profile& p,
                   const std::vector<train_arrangement>& all) {
  int fit = 0;
  for (auto _ : state) {
    fit = 0;
    for (const train_arrangement& a : all) {
      const std::vector<int> drivers(a.drivers.begin() + 1, a.drivers.end());
      const auto best = frontend::best_arrangement(p, drivers, a.driven, kGears);
      fit += best ? 1 : 0;
      benchmark::DoNotOptimize(best);
    }
  }
  state.counters["fit"] = fit;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * all.size()));
}

void run_filter(benchmark::State& state) { filter_trains(state, bench_lathe(3), trains()); }
void run_filter_two_planes(benchmark::State& state) {
  filter_trains(state, bench_lathe(2), trains());
}

// 2-pair trains of the same gears: 56:a-b:c.
std::vector<train_arrangement> two_pair_trains() {
  std::vector<train_arrangement> all = trains();
  for (train_arrangement& a : all) {
    a.drivers.pop_back();
    a.driven.pop_back();
  }
  return all;
}

void run_two_pairs_one_stud(benchmark::State& state) {
  lathe_profile p = bench_lathe(2);
  p.studs = 1;
  filter_trains(state, p, two_pair_trains());
}
void run_two_pairs_two_studs(benchmark::State& state) {
  filter_trains(state, bench_lathe(2), two_pair_trains());
}

class speedup_reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred)
        seconds_[r.benchmark_name()] =
            r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) / 256;
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double sweep = seconds_["layout/3 pairs/plain sweep"];
    const double placing = seconds_["layout/3 pairs/place_train"];
    const double filter = seconds_["layout/3 pairs/best_arrangement (12 orders)"];
    const double two_planes = seconds_["layout/3 pairs/best_arrangement, 2 planes"];
    const double one_stud = seconds_["layout/2 pairs/best_arrangement, 1 stud"];
    const double two_studs = seconds_["layout/2 pairs/best_arrangement, 2 studs and idlers"];
    std::printf(
        "\n| per train | plain sweep | place_train | sweep / place_train | best_arrangement |\n");
    std::printf(
        "|---|---|---|---|---|\n| 3 pairs, bench lathe | %.1f us | %.2f us | %s | %.2f us |\n",
        sweep * 1e6, placing * 1e6, bench_support::speedup_cell(sweep, placing).c_str(),
        filter * 1e6);
    std::printf("\n| the filter per train | before | now | now / before |\n|---|---|---|---|\n");
    std::printf("| 3 pairs: 3 planes, then 2 | %.2f us | %.2f us | %.2fx |\n", filter * 1e6,
                two_planes * 1e6, two_planes / filter);
    std::printf("| 2 pairs: 1 stud, then 2 with idlers | %.2f us | %.2f us | %.2fx |\n",
                one_stud * 1e6, two_studs * 1e6, two_studs / one_stud);
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("layout/3 pairs/place_train", run_place_train)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("layout/3 pairs/plain sweep", run_sweep)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("layout/3 pairs/best_arrangement (12 orders)", run_filter)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("layout/3 pairs/best_arrangement, 2 planes", run_filter_two_planes)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("layout/2 pairs/best_arrangement, 1 stud", run_two_pairs_one_stud)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("layout/2 pairs/best_arrangement, 2 studs and idlers",
                               run_two_pairs_two_studs)
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  speedup_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
