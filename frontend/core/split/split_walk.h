// What the three ways of searching one size share: the state of a search
// of k pairs (the drivers and driven chosen so far, as value indices), the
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
  /// Ready to search size `k`, no value among the drivers.
  size_walk(const split_tables& tables, const rank_target& goal, int size, kept_trains& list,
            ticker& pulse)
      : t(tables), target(goal), k(size), kept(list), tk(pulse), used(tables.values.size(), 0) {}

  const split_tables& t;
  const rank_target& target;
  const int k;
  kept_trains& kept;
  ticker& tk;
  std::vector<char> used;  ///< per value: among the drivers
  /// The value indices of the drivers and driven, the first `k` of each.
  std::array<int, common::kMaxPairs> d{}, v{};
  double pd = 0;  ///< the drivers' product

  /// Offers the train of `d` over `v` to the kept list.
  void offer() {
    std::array<int, common::kMaxPairs> dt{}, vt{};
    for (int n = 0; n < k; ++n) {
      dt[n] = t.values[d[n]];
      vt[n] = t.values[v[n]];
    }
    kept.offer(dt, vt, k);
  }

  /// Walks a sorted list outward from `up` (the first at or above where the
  /// train would be exact) and the one below it, the nearer first, as long
  /// as the estimated |error| (`error_of` an element) can still beat the
  /// kept trains; hands each element to `take`.
  template <class E, class Error, class Take>
  void walk(const std::vector<E>& list, std::size_t up, Error error_of, Take take) {
    std::size_t dn = up;  // the next one down is dn - 1
    while (!tk.stopped()) {
      const double eu = up < list.size() ? error_of(list[up]) : kInf;
      const double ed = dn > 0 ? error_of(list[dn - 1]) : kInf;
      const bool take_up = eu <= ed;
      const double est = take_up ? eu : ed;
      if (est == kInf || kept.beyond(est)) return;
      const E& e = take_up ? list[up] : list[dn - 1];
      if (take_up)
        ++up;
      else
        --dn;
      tk.tick();
      take(e);
    }
  }
};

/// The table way: the driver sets of entries `from` to `to` of the table
/// of size `w.k`, in table order, each with the driven sets around it.
void sweep_table(size_walk& w, std::size_t from, std::size_t to);

/// The halves way, for the whole size `w.k`.
void search_halves(size_walk& w);

/// The branch and bound way, for the whole size `w.k`.
void search_branch_and_bound(size_walk& w);

}  // namespace frontend::split_detail

#endif  // TOOTHSET_FRONTEND_CORE_SPLIT_SPLIT_WALK_H_
