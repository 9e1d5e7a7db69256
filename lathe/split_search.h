// The search over every split of chosen gears into drivers and driven:
// the best distinct trains for a target, and the best train of each size.
#ifndef TOOTHSET_LATHE_SPLIT_SEARCH_H_
#define TOOTHSET_LATHE_SPLIT_SEARCH_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "lathe/target.h"

namespace lathe {

/// One distinct train: k driving and k driven gears, no tooth count on both
/// sides. Its ratio is the product of the drivers' teeth over the product
/// of the driven ones'.
struct train {
  std::vector<int> drivers;  ///< ascending tooth counts
  std::vector<int> driven;   ///< ascending tooth counts, as many as drivers
  double ratio = 0.0;        ///< the train's ratio, correctly rounded
  /// Signed error against the target in percent of it, from the exact
  /// difference; exactly 0 only when the train gives an exact target
  /// exactly.
  double error_percent = 0.0;
  bool exact = false;  ///< the train gives the target exactly
};

/// Called now and then during a search with the share of the work done,
/// 0 to 1; returning false stops the search.
using progress_fn = std::function<bool(double share_done)>;

/// What `find_trains` is asked for.
struct split_query {
  int max_pairs = 2;      ///< trains of 1 to this many pairs, at most 10
  std::size_t best = 10;  ///< how many trains to return, at least 1
};

/// The best `query.best` distinct trains of up to `query.max_pairs` pairs
/// from `teeth` (positive tooth counts, each entry one gear), ranked by
/// |error|, then fewer pairs, then the tie-break documented for the
/// ranking. Empty when `progress` stopped the search (`stopped` then set) or
/// no train can be made.
struct split_result {
  std::vector<train> trains;
  bool stopped = false;
};
split_result find_trains(const std::vector<int>& teeth, const target_ratio& target,
                         const split_query& query, const progress_fn& progress);

/// For one chart row: among the trains of the fewest pairs whose |error| is
/// within `accuracy_percent`, the one with the least |error|; when no train
/// of up to `max_pairs` pairs is within, the one with the least |error| of
/// all, with `within` false. Empty `pick` when no train can be made.
struct chart_pick {
  std::optional<train> pick;
  bool within = false;
  bool stopped = false;
};
chart_pick pick_for_chart(const std::vector<int>& teeth, const target_ratio& target, int max_pairs,
                          double accuracy_percent, const progress_fn& progress);

}  // namespace lathe

#endif  // TOOTHSET_LATHE_SPLIT_SEARCH_H_
