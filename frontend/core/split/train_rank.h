// How trains are scored against a target and ranked: exactly where the
// target is exact, so that equal errors are true ties, and in double where
// it is not (module and DP pitches).
#ifndef TOOTHSET_FRONTEND_CORE_SPLIT_TRAIN_RANK_H_
#define TOOTHSET_FRONTEND_CORE_SPLIT_TRAIN_RANK_H_

#include <array>

#include "common/limits.h"
#include "frontend/core/split/split_search.h"
#include "frontend/core/threads/target.h"
#include "frontend/core/train.h"
#include "frontend/core/wide_uint.h"

namespace frontend {

/// A target prepared for scoring. Throws std::invalid_argument for an exact
/// target with a zero term or an inexact one that is not a finite positive
/// number.
struct rank_target {
  bool exact = false;
  wide_uint num, den;  ///< the exact terms (exact targets)
  double value = 0.0;  ///< the ratio as a double
};
rank_target make_rank_target(const target_ratio& target);

/// A train's gears with what ranking needs of them.
struct scored_train : train_gears {
  int teeth_total = 0;  ///< of all 2 * `pairs` gears
  wide_uint pd, pv;     ///< the products of drivers and driven
  /// Exact targets: |pd * den - num * pv|, the error being gap / (num * pv).
  wide_uint gap;
  bool below = false;  ///< exact targets: the ratio is below the target
  /// Inexact targets: the percent error of the correctly rounded ratio,
  /// as `common::percent_error` gives it.
  double error_percent = 0.0;
  /// |error| as a fraction of the target, correctly rounded (exact
  /// targets) or from `error_percent`; set by `score_train` for inexact
  /// targets and by `settle_error` for exact ones.
  double abs_error = 0.0;
};

/// Scores the train of `pairs` pairs (1 to common::kMaxPairs) with the given
/// ascending tooth counts. For exact targets `abs_error` is left for
/// `settle_error`, which costs a division.
scored_train score_train(const rank_target& target, const int* drivers, const int* driven,
                         int pairs);
/// Fills `abs_error` of an exactly scored train.
void settle_error(const rank_target& target, scored_train& t);

/// The ranking: whether `a` comes before `b`: the smaller |error| (compared
/// exactly for exact targets, as doubles of `error_percent` otherwise), then
/// fewer pairs, then fewer idlers, then more room, then the smaller total of
/// teeth, then the drivers' tooth counts compared lexicographically, then
/// the driven ones'. Two different trains are never tied.
bool ranks_before(const rank_target& target, const scored_train& a, const scored_train& b);

/// The train as the search hands it on.
train to_train(const rank_target& target, const scored_train& t);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_SPLIT_TRAIN_RANK_H_
