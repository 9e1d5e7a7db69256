// A train of change gears as the front end finds it, and whether it is
// within an accuracy. A train is held in these forms outside the lathe's
// own (train_layout.h):
// - `train`: a train found, as every command hands it on: its gears, its
//   ratio and its error;
// - `train_gears`: its gears alone in arrays, as the search holds a train
//   without allocating and its filter sees and may change it;
// - `scored_train` (split/train_rank.h): `train_gears` with the products
//   and the error that ranking compares, while the search runs;
// - `misfit_train` (commands/report.h): a train with the layout that
//   comes nearest to fitting, for a report.
#ifndef TOOTHSET_FRONTEND_CORE_TRAIN_H_
#define TOOTHSET_FRONTEND_CORE_TRAIN_H_

#include <array>
#include <limits>
#include <vector>

#include "common/accuracy.h"
#include "common/limits.h"

namespace frontend {

/// One distinct train: k driving and k driven gears, no tooth count on both
/// sides. Its ratio is the product of the drivers' teeth over the product
/// of the driven ones'.
struct train {
  std::vector<int> drivers;  ///< ascending tooth counts
  std::vector<int> driven;   ///< ascending tooth counts, as many as drivers
  double ratio = 0.0;        ///< the train's ratio, correctly rounded
  /// Signed error against the target in percent of it, from the exact
  /// difference; exactly 0 only when the train gives an exact target
  /// exactly. For an inexact target it is `common::percent_error` of
  /// `ratio`.
  double error_percent = 0.0;
  bool exact = false;  ///< the train gives the target exactly
};

/// The room of a train no filter measured: more than any lathe leaves.
inline constexpr int kUnmeasuredRoom = std::numeric_limits<int>::max();

/// A train's gears: the first `pairs` of each array, ascending, the rest 0;
/// and what a filter may say of it as it goes on, for the ranking of trains
/// of equal error and pairs: the idlers it takes and its room in tenths of
/// a millimetre (as they come, every train alike).
struct train_gears {
  int pairs = 0;
  std::array<int, common::kMaxPairs> drivers{};
  std::array<int, common::kMaxPairs> driven{};
  int idlers = 0;
  int room_tenths = kUnmeasuredRoom;
};

/// Whether `t` is within `accuracy_percent`: exact, or |error| at most
/// that (common::within_accuracy).
inline bool within(const train& t, double accuracy_percent) {
  return t.exact || common::within_accuracy(t.error_percent, accuracy_percent);
}

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_TRAIN_H_
