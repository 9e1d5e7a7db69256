// The trains a split search keeps: the best so far, ranked as
// `ranks_before` ranks them, each asked of the search's filter before it is
// kept; and the |error| that a train still has to beat to get in.
#ifndef TOOTHSET_FRONTEND_CORE_SPLIT_SPLIT_KEPT_H_
#define TOOTHSET_FRONTEND_CORE_SPLIT_SPLIT_KEPT_H_

#include <array>
#include <atomic>
#include <cstddef>
#include <limits>
#include <vector>

#include "common/limits.h"
#include "frontend/core/split/split_search.h"
#include "frontend/core/split/train_rank.h"

namespace frontend::split_detail {

inline constexpr double kInf = std::numeric_limits<double>::infinity();
/// Relative slack on every double estimate of a product or an error: far
/// above their rounding (a few 1e-15), far below any error worth a walk.
inline constexpr double kSlack = 1e-12;

/// The |error| to beat shared by several kept lists searching one size on
/// as many threads: the least of their full lists' last kept |error|, only
/// ever lowered. On a cache line of its own, since every walk reads it.
struct alignas(64) shared_bound {
  std::atomic<double> value{kInf};
};

/// The best `best` trains offered so far. The list and the filter are
/// referred to, not copied: both must outlive it.
class kept_trains {
 public:
  kept_trains(const rank_target& target, std::size_t best, const split_rules& rules);

  /// The |error| to beat: the last kept train's once the list is full,
  /// else infinity; with a shared bound, the lesser of that and the bound.
  double threshold() const {
    const double own = kept_.size() < best_ ? kInf : kept_.front().abs_error;
    if (!shared_) return own;
    const double other = shared_->value.load(std::memory_order_relaxed);
    return other < own ? other : own;
  }
  /// From now on also prunes by `bound` (which must outlive the list or be
  /// unset with nullptr), and lowers it to this list's own threshold
  /// whenever that falls below it. A train beyond the bound cannot enter
  /// the best `best` of all the lists together: some list holds `best`
  /// trains better than it. The list kept by a thread that prunes so may
  /// hold trains the others beat, but every train of the best of all the
  /// lists, as absorb() gathers them.
  void share(shared_bound* bound);
  /// Whether an estimated |error| is surely worse than every kept train.
  bool beyond(double est) const { return est > threshold() + kSlack * (1 + est); }

  /// Keeps the train of these ascending tooth counts (the first `pairs` of
  /// each) if it ranks among the best: first against the kept ones, then
  /// through the filter (which may leave it out, or change it, the changed
  /// train then ranked again), dropping the last kept train when full.
  void offer(const std::array<int, common::kMaxPairs>& drivers,
             const std::array<int, common::kMaxPairs>& driven, int pairs);

  /// Whether no train of more pairs than every kept one can enter: the list
  /// is full and its last train gives the target exactly.
  bool settled() const;

  /// Takes in the trains of `other` (kept for the same target and count):
  /// afterwards this holds the best of both, each train once, as if every
  /// train had been offered here.
  void absorb(const kept_trains& other);

  /// The kept trains, best first.
  std::vector<scored_train> ranked() const;

 private:
  struct rank_order {
    const rank_target* target;
    bool operator()(const scored_train& a, const scored_train& b) const {
      return ranks_before(*target, a, b);
    }
  };

  const rank_target* target_;
  std::size_t best_;
  const split_rules* rules_;
  shared_bound* shared_ = nullptr;
  std::vector<scored_train> kept_;  // a heap, the last in rank on top

  // Lowers the shared bound to this list's own threshold.
  void publish();
};

}  // namespace frontend::split_detail

#endif  // TOOTHSET_FRONTEND_CORE_SPLIT_SPLIT_KEPT_H_
