#include "frontend/core/lathe/arrangement_search.h"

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

// The gears of a train to arrange: the drivers (the axle gear first, when
// there is one) and the driven, `fixed_first` drivers kept in place. A
// fixed-size copy that the search permutes without allocating.
struct train_gear_sets {
  std::array<int, kMaxLayoutPairs> dr{}, dn{};
  std::size_t pairs = 0, fixed_first = 0;
};

// The number of idlers a layout takes.
int idlers_of(const layout_row& row) { return idler_on(row, 0) + idler_on(row, 1); }

// The tooth counts of `spare` (ascending, none below 1), each with how many.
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

// The idlers to try for `n` idlers, the first of a layout's idler studs
// first: none; each count; each two counts the spare gears hold, the fewest
// teeth in all first, then the fewer on the first.
std::vector<std::array<int, 2>> idler_choices(int n, std::span<const int> spare) {
  if (n == 0) return {{0, 0}};
  const std::vector<std::pair<int, int>> counts = counted(spare);
  std::vector<std::array<int, 2>> out;
  for (const auto& [x, nx] : counts) {
    if (n == 1) {
      out.push_back({x, 0});
      continue;
    }
    for (const auto& [y, ny] : counts)
      if (x != y || nx >= 2) out.push_back({x, y});
  }
  if (n == 2)
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a[0] + a[1] < b[0] + b[1]; });
  return out;
}

// The idle partner of the idler `z` among `idlers` (on its two studs):
// where more of them are of its count than the loose spare gears of it.
int partner_of(std::span<const idle_partner> partners, int z, std::array<int, 2> idlers) {
  if (z == 0) return 0;
  for (const idle_partner& q : partners)
    if (q.teeth == z) return (idlers[0] == z) + (idlers[1] == z) > q.loose ? q.partner : 0;
  return 0;
}

// The arrangement with the most room so far, or with `any`, the first that
// fits. Of equal room the one offered first: the fewer idler teeth, then
// the earlier order.
struct arrangement_search {
  const lathe_profile& p;
  bool any;
  std::span<const idle_partner> partners;
  double room = kNoBound;
  train_arrangement best;

  bool found() const { return room != kNoBound; }

  // Every order of `g` (std::next_permutation from ascending drivers, and
  // for each the driven from ascending) in layout `row` with `idlers` on
  // its idler studs.
  void try_orders(train_gear_sets g, const layout_row& row, std::array<int, 2> idlers) {
    const int on_stud1 = idler_on(row, 0) ? idlers[0] : 0;
    const int on_stud2 = idler_on(row, 1) ? (idler_on(row, 0) ? idlers[1] : idlers[0]) : 0;
    const int partner1 = partner_of(partners, on_stud1, {on_stud1, on_stud2});
    const int partner2 = partner_of(partners, on_stud2, {on_stud1, on_stud2});
    const auto dr_first = g.dr.begin() + static_cast<std::ptrdiff_t>(g.fixed_first);
    const auto dr_end = g.dr.begin() + static_cast<std::ptrdiff_t>(g.pairs);
    const auto dn_end = g.dn.begin() + static_cast<std::ptrdiff_t>(g.pairs);
    sort_few(g.dr.data() + g.fixed_first, g.pairs - g.fixed_first);
    do {
      sort_few(g.dn.data(), g.pairs);
      do {
        const double floor = found() ? room : -kLimitToleranceMm;
        const train_shape s{g.dr.data(), g.dn.data(), static_cast<int>(g.pairs), on_stud1, on_stud2,
                            partner1,    partner2};
        const double r =
            shape_room(p, s, row, floor, any ? 0.0 : std::numeric_limits<double>::infinity());
        if (!within_limit(r - floor) || (found() && r <= room + kLimitToleranceMm)) continue;
        room = r;
        best.drivers.assign(g.dr.begin(), dr_end);
        best.driven.assign(g.dn.begin(), dn_end);
        best.idler = on_stud1;
        best.stud2_idler = on_stud2;
        best.idler_partner = partner1;
        best.stud2_idler_partner = partner2;
        if (any) return;
      } while (std::next_permutation(g.dn.begin(), dn_end));
    } while (std::next_permutation(dr_first, dr_end));
  }
};

// Whether some order of `g` puts every gear on a shaft it clears: in every
// layout the first driver stands on the axle (but a fixed axle gear, which
// its maker fits), the last driven on the leadscrew and the rest on studs.
// A train that fails here fails in every layout and with every idler, and
// is refused before they are tried.
bool bores_allow(const lathe_profile& p, const train_gear_sets& g) {
  const double axle = shaft_radius_mm(p, 0), stud = shaft_radius_mm(p, 1),
               lead = shaft_radius_mm(p, kLeadscrew);
  const std::size_t k = g.pairs;
  for (std::size_t a = 0; a < k; ++a) {
    if (g.fixed_first ? a != 0 : !clears_bore(p, g.dr[a], axle)) continue;
    for (std::size_t d = 0; d < k; ++d) {
      if (!clears_bore(p, g.dn[d], lead)) continue;
      bool rest = true;
      for (std::size_t i = 0; i < k && rest; ++i)
        rest =
            (i == a || clears_bore(p, g.dr[i], stud)) && (i == d || clears_bore(p, g.dn[i], stud));
      if (rest) return true;
    }
  }
  return false;
}

// The gear sets of a train, or nothing when a gear is not a gear or goes
// not under the cover.
std::optional<train_gear_sets> gear_sets(const lathe_profile& p, std::span<const int> drivers,
                                         std::span<const int> driven) {
  const std::size_t k = driven.size();
  const std::size_t fixed_first = p.axle_gear > 0 ? 1 : 0;
  if (k < 1 || k > static_cast<std::size_t>(kMaxLayoutPairs) || drivers.size() + fixed_first != k ||
      p.module_mm <= 0 || p.centres_mm <= 0)
    return std::nullopt;
  train_gear_sets g;
  g.pairs = k;
  g.fixed_first = fixed_first;
  if (fixed_first) g.dr[0] = p.axle_gear;
  for (std::size_t i = 0; i < drivers.size(); ++i) g.dr[i + fixed_first] = drivers[i];
  for (std::size_t i = 0; i < k; ++i) g.dn[i] = driven[i];
  for (std::size_t i = 0; i < k; ++i)
    if (g.dr[i] <= 0 || g.dn[i] <= 0 || !under_cover(p, g.dr[i]) || !under_cover(p, g.dn[i]))
      return std::nullopt;
  if (!bores_allow(p, g)) return std::nullopt;
  return g;
}

std::optional<train_arrangement> search_arrangement(
    const lathe_profile& p, std::span<const int> drivers, std::span<const int> driven,
    std::span<const int> spare, std::span<const idle_partner> partners, bool any) {
  const std::optional<train_gear_sets> g = gear_sets(p, drivers, driven);
  if (!g) return std::nullopt;
  // An idler too goes under the cover, and on a stud.
  std::vector<int> idlers;
  for (int z : spare)
    if (under_cover(p, z) && clears_bore(p, z, shaft_radius_mm(p, 1))) idlers.push_back(z);
  arrangement_search search{p, any, partners, kNoBound, {}};
  // The layouts of fewest gears first; of one count of idlers, each choice
  // of idlers in every layout that takes it.
  for (int n = 0; n <= 2; ++n) {
    std::vector<const layout_row*> rows;
    for (const layout_row& row : kLayouts)
      if (row.pairs == static_cast<int>(g->pairs) && row.studs <= p.studs && idlers_of(row) == n)
        rows.push_back(&row);
    if (rows.empty()) continue;
    for (const std::array<int, 2>& choice : idler_choices(n, idlers)) {
      for (const layout_row* row : rows) {
        search.try_orders(*g, *row, choice);
        if (any && search.found()) return search.best;
      }
    }
    if (search.found()) return search.best;
  }
  return std::nullopt;
}

}  // namespace

std::optional<train_arrangement> best_arrangement(const lathe_profile& p,
                                                  std::span<const int> drivers,
                                                  std::span<const int> driven,
                                                  std::span<const int> spare,
                                                  std::span<const idle_partner> partners) {
  return search_arrangement(p, drivers, driven, spare, partners, false);
}

std::optional<train_arrangement> first_arrangement(const lathe_profile& p,
                                                   std::span<const int> drivers,
                                                   std::span<const int> driven,
                                                   std::span<const int> spare,
                                                   std::span<const idle_partner> partners) {
  return search_arrangement(p, drivers, driven, spare, partners, true);
}

}  // namespace frontend
