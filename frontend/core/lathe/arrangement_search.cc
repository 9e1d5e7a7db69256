#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "frontend/core/lathe/layout_checks.h"
#include "frontend/core/lathe/stud_places.h"
#include "frontend/core/lathe/train_chain.h"
#include "frontend/core/lathe/train_layout.h"

namespace frontend {
namespace {

// At most kMaxLayoutPairs values: an insertion sort, which also keeps g++
// from warning of std::sort's unrolled reach past so short an array.
void sort_few(int* v, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i)
    for (std::size_t j = i; j > 0 && v[j] < v[j - 1]; --j) std::swap(v[j], v[j - 1]);
}

constexpr double kAny = std::numeric_limits<double>::infinity();

// The gears of a train to arrange: the drivers (the axle gear first, when
// there is one) and the driven, `fixed_first` drivers kept in place.
struct train_gear_sets {
  std::array<int, kMaxLayoutPairs> dr{}, dn{};
  std::size_t pairs = 0, fixed_first = 0;
};

// The order of `g` and its idlers with the most room, when at least
// `floor`: each order of the drivers and of the driven, and for each the
// idler places `places` gives ({stud 1's, stud 2's} idlers). `best` holds
// the best so far and is raised.
struct order_search {
  const lathe_profile& p;
  double room = kNoBound;
  train_arrangement best;

  void try_orders(train_gear_sets g, std::span<const std::array<int, 2>> places, double floor) {
    const auto dr_first = g.dr.begin() + static_cast<std::ptrdiff_t>(g.fixed_first);
    const auto dr_end = g.dr.begin() + static_cast<std::ptrdiff_t>(g.pairs);
    const auto dn_end = g.dn.begin() + static_cast<std::ptrdiff_t>(g.pairs);
    sort_few(g.dr.data() + g.fixed_first, g.pairs - g.fixed_first);
    do {
      sort_few(g.dn.data(), g.pairs);
      do {
        for (const std::array<int, 2>& idlers : places) {
          const double at_least = room == kNoBound ? floor : room;
          const train_shape s{g.dr.data(), g.dn.data(), static_cast<int>(g.pairs), idlers[0],
                              idlers[1]};
          const double r = shape_room(p, s, *layout_of(s), at_least, kAny);
          if (within_limit(r - at_least) && (room == kNoBound || r > room)) {
            room = r;
            best.drivers.assign(g.dr.begin(), dr_end);
            best.driven.assign(g.dn.begin(), dn_end);
            best.idler = idlers[0];
            best.stud2_idler = idlers[1];
          }
        }
      } while (std::next_permutation(g.dn.begin(), dn_end));
    } while (std::next_permutation(dr_first, dr_end));
  }
};

// The distinct tooth counts of `spare` (ascending), each with how many.
std::vector<std::pair<int, int>> counted(std::span<const int> spare) {
  std::vector<std::pair<int, int>> c;
  for (int z : spare) {
    if (z <= 0) continue;
    if (!c.empty() && c.back().first == z)
      ++c.back().second;
    else
      c.push_back({z, 1});
  }
  return c;
}

// A 1-pair train on two studs, A, idler, idler, D: the two spare idlers of
// fewest teeth in all that fit, then the fewer on stud 1.
std::optional<train_arrangement> two_idlers(const lathe_profile& p, int driver, int driven,
                                            std::span<const int> spare) {
  const std::vector<std::pair<int, int>> counts = counted(spare);
  std::vector<std::array<int, 2>> pairs;
  for (const auto& [x, nx] : counts)
    for (const auto& [y, ny] : counts)
      if (x != y || nx >= 2) pairs.push_back({x, y});
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a[0] + a[1] < b[0] + b[1]; });
  for (const std::array<int, 2>& idlers : pairs) {
    // The leadscrew's idler stands its pitches from the leadscrew.
    if (pitch_mm(p, driven) + pitch_mm(p, idlers[1]) > p.reach_max_mm) continue;
    const train_shape s{&driver, &driven, 1, idlers[0], idlers[1]};
    if (within_limit(shape_room(p, s, *layout_of(s), -kLimitToleranceMm, 0.0)))
      return train_arrangement{{driver}, {driven}, idlers[0], idlers[1]};
  }
  return std::nullopt;
}

// A 2-pair train on two studs with an idler before or after its compound:
// the spare idler of fewest teeth that fits in some order and place, and
// of those the most room.
std::optional<train_arrangement> one_idler(const lathe_profile& p, const train_gear_sets& g,
                                           std::span<const int> spare) {
  for (const auto& [z, n] : counted(spare)) {
    (void)n;
    const std::array<std::array<int, 2>, 2> places = {{{z, 0}, {0, z}}};
    order_search search{p, kNoBound, {}};
    search.try_orders(g, places, -kLimitToleranceMm);
    if (search.room != kNoBound) return search.best;
  }
  return std::nullopt;
}

}  // namespace

std::optional<train_arrangement> best_arrangement(const lathe_profile& p,
                                                  std::span<const int> drivers,
                                                  std::span<const int> driven,
                                                  std::span<const int> spare) {
  const std::size_t k = driven.size();
  const std::size_t fixed_first = p.axle_gear > 0 ? 1 : 0;
  if (k < 1 || k > static_cast<std::size_t>(kMaxLayoutPairs) || drivers.size() + fixed_first != k ||
      p.module_mm <= 0 || p.centres_mm <= 0)
    return std::nullopt;
  if (k == 3 && p.studs < 2) return std::nullopt;
  train_gear_sets g;
  g.pairs = k;
  g.fixed_first = fixed_first;
  if (fixed_first) g.dr[0] = p.axle_gear;
  for (std::size_t i = 0; i < drivers.size(); ++i) g.dr[i + fixed_first] = drivers[i];
  for (std::size_t i = 0; i < k; ++i) g.dn[i] = driven[i];
  for (std::size_t i = 0; i < k; ++i)
    if (g.dr[i] <= 0 || g.dn[i] <= 0 || !under_cover(p, g.dr[i]) || !under_cover(p, g.dn[i]))
      return std::nullopt;
  // An idler too goes under the cover.
  std::vector<int> idlers;
  for (int z : spare)
    if (under_cover(p, z)) idlers.push_back(z);

  if (k == 1) {
    for (const auto& [idler, n] : counted(idlers)) {
      (void)n;
      // Ascending idlers only stand farther from the leadscrew.
      if (pitch_mm(p, g.dn[0]) + pitch_mm(p, idler) > p.reach_max_mm) break;
      const train_shape s{g.dr.data(), g.dn.data(), 1, idler, 0};
      if (within_limit(shape_room(p, s, *layout_of(s), -kLimitToleranceMm, 0.0)))
        return train_arrangement{{g.dr[0]}, {g.dn[0]}, idler, 0};
    }
    if (p.studs < 2) return std::nullopt;
    return two_idlers(p, g.dr[0], g.dn[0], idlers);
  }
  // Every order, lexicographic in the drivers then the driven; the first of
  // equal room is kept.
  order_search search{p, kNoBound, {}};
  const std::array<std::array<int, 2>, 1> no_idlers = {{{0, 0}}};
  search.try_orders(g, no_idlers, -kLimitToleranceMm);
  if (search.room != kNoBound) return search.best;
  if (k == 2 && p.studs >= 2) return one_idler(p, g, idlers);
  return std::nullopt;
}

}  // namespace frontend
