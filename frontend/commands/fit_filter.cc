/*
 * Builds two predicates that test a candidate train and may widen it in place. Each closure holds
 * its own copies of the gear list and settings, so it can outlive the builder's arguments. A
 * caller must read `g` again after true, since `pairs` and both sides may have changed; after
 * false, `g` is as it was.
 */
#include "frontend/commands/fit_filter.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "common/limits.h"
#include "frontend/core/lathe/train_fit.h"

namespace frontend {
namespace {

// `g` widened by the pair axle:axle, its sides ascending.
void add_axle_pair(int axle, train_gears& g) {
  // The count before the increment is also the new gear's index, so the sorts below end at `pairs
  // + 1`: drivers 30, 60 with axle 40 become 30, 40, 60.
  const auto pairs = static_cast<std::ptrdiff_t>(g.pairs);
  g.drivers[static_cast<std::size_t>(g.pairs)] = axle;
  g.driven[static_cast<std::size_t>(g.pairs)] = axle;
  ++g.pairs;
  std::sort(g.drivers.begin(), g.drivers.begin() + pairs + 1);
  std::sort(g.driven.begin(), g.driven.begin() + pairs + 1);
}

}  // namespace

train_filter axle_gear_filter(int axle_gear, const std::vector<int>& teeth, int max_pairs) {
  return [axle_gear, teeth, max_pairs](train_gears& g) {
    const auto end = g.drivers.begin() + g.pairs;
    if (std::find(g.drivers.begin(), end, axle_gear) != end) return true;
    // Widening needs a free slot: with `max_pairs` 2, a 2-pair train lacking the axle gear is
    // refused.
    if (g.pairs >= std::min(max_pairs, common::kMaxPairs)) return false;
    const std::span<const int> drivers(g.drivers.data(), static_cast<size_t>(g.pairs));
    const std::span<const int> driven(g.driven.data(), static_cast<size_t>(g.pairs));
    if (!takes_axle_mesh(axle_gear, teeth, drivers, driven)) return false;
    add_axle_pair(axle_gear, g);
    return true;
  };
}

train_filter fit_filter(const lathe_profile& p, const std::vector<int>& teeth,
                        std::vector<idle_partner> partners) {
  // `repeated` depends on `teeth` alone, so it is computed once here, not for each train.
  return [p, teeth, repeated = repeated_counts(teeth),
          partners = std::move(partners)](train_gears& g) {
    if (g.pairs > kMaxLayoutPairs) return false;
    const std::span<const int> drivers(g.drivers.data(), static_cast<size_t>(g.pairs));
    const std::span<const int> driven(g.driven.data(), static_cast<size_t>(g.pairs));
    const std::optional<train_arrangement> a =
        first_fitting_arrangement(p, teeth, repeated, drivers, driven, partners);
    if (!a) return false;
    std::vector<int> d = a->drivers, n = a->driven;
    if (static_cast<int>(n.size()) == g.pairs) return true;  // as it is
    // Sorted copies put a widened train back in ascending order, whatever order the arrangement
    // has.
    std::sort(d.begin(), d.end());
    std::sort(n.begin(), n.end());
    g.pairs = static_cast<int>(n.size());
    std::copy(d.begin(), d.end(), g.drivers.begin());
    std::copy(n.begin(), n.end(), g.driven.begin());
    return true;
  };
}

}  // namespace frontend
