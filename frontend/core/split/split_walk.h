// What the three ways of searching one size share: the state of a search
// of one size (the drivers and driven chosen so far, as value indices), the
// walk outward through a sorted list, and the ways themselves.
#ifndef TOOTHSET_FRONTEND_CORE_SPLIT_SPLIT_WALK_H_
#define TOOTHSET_FRONTEND_CORE_SPLIT_SPLIT_WALK_H_

#include <array>
#include <cstddef>
#include <vector>

#include "common/limits.h"
#include "frontend/core/split/split_kept.h"
#include "frontend/core/split/split_search.h"
#include "frontend/core/split/split_ticker.h"
#include "frontend/core/split/train_rank.h"

namespace frontend::split_detail {

/// A search of the trains of `k` pairs on prepared tables into a kept list,
/// on one thread. Everything it refers to must outlive it.
struct size_walk {
  /// Ready to search the trains of `size` pairs, no value among the drivers.
  size_walk(const split_tables& prepared, const rank_target& goal, int size, kept_trains& list,
            ticker& ticks)
      : tables(prepared),
        target(goal),
        pairs(size),
        kept(list),
        pulse(ticks),
        used(prepared.values.size(), 0) {}

  const split_tables& tables;
  const rank_target& target;
  const int pairs;  ///< the size searched: trains of this many pairs
  kept_trains& kept;
  ticker& pulse;           ///< counts the work, and tells when to stop
  std::vector<char> used;  ///< per value: among the drivers
  /// The value indices of the drivers and of the driven, the first `pairs`
  /// of each.
  std::array<int, common::kMaxPairs> drivers{}, driven{};
  double drivers_product = 0;  ///< the product of the drivers' values

  /// Offers the train of `drivers` over `driven` to the kept list.
  void offer() {
    std::array<int, common::kMaxPairs> driver_teeth{}, driven_teeth{};
    for (int n = 0; n < pairs; ++n) {
      driver_teeth[n] = tables.values[drivers[n]];
      driven_teeth[n] = tables.values[driven[n]];
    }
    kept.offer(driver_teeth, driven_teeth, pairs);
  }

  /// Walks a sorted list outward from `up` (the first at or above where the
  /// train would be exact) and the one below it, the nearer first, as long
  /// as the estimated |error| (`error_of` an element) can still beat the
  /// kept trains; hands each element to `take`.
  template <class E, class Error, class Take>
  void walk(const std::vector<E>& list, std::size_t up, Error error_of, Take take) {
    std::size_t down = up;  // the next one down is down - 1
    while (!pulse.stopped()) {
      const double error_up = up < list.size() ? error_of(list[up]) : kInf;
      const double error_down = down > 0 ? error_of(list[down - 1]) : kInf;
      const bool take_up = error_up <= error_down;
      const double nearest = take_up ? error_up : error_down;
      if (nearest == kInf || kept.beyond(nearest)) return;
      const E& e = take_up ? list[up] : list[down - 1];
      if (take_up)
        ++up;
      else
        --down;
      pulse.tick();
      take(e);
    }
  }
};

/// The table way: the driver sets of entries `from` to `to` of the table
/// of size `w.pairs`, in table order, each with the driven sets around it.
void sweep_table(size_walk& w, std::size_t from, std::size_t to);

/// The halves way, for the whole size `w.pairs`.
void search_halves(size_walk& w);

/// The branch and bound way, for the whole size `w.pairs`.
void search_branch_and_bound(size_walk& w);

}  // namespace frontend::split_detail

#endif  // TOOTHSET_FRONTEND_CORE_SPLIT_SPLIT_WALK_H_
