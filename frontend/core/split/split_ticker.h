// The split search's pulse: how much of the work is done, and whether to
// stop. On the calling thread it asks the search's progress now and then;
// on a worker it only publishes its work and reads a stop that the calling
// thread sets.
#ifndef TOOTHSET_FRONTEND_CORE_SPLIT_SPLIT_TICKER_H_
#define TOOTHSET_FRONTEND_CORE_SPLIT_SPLIT_TICKER_H_

#include <atomic>
#include <chrono>
#include <cstddef>
#include <vector>

#include "frontend/core/split/split_search.h"
#include "util/piece_sort.h"

namespace frontend::split_detail {

/// Counts the work of a search in units and asks whether to stop.
class ticker {
 public:
  /// On the calling thread: asks `progress` (which must outlive it) with
  /// the share of `total` units done mapped onto `lo` to `hi`.
  ticker(const progress_fn& progress, double lo, double hi, double total);
  /// On a worker: never asks a progress; stores its units done in `done`
  /// and stops once `stop` is set, each at every poll.
  ticker(const std::atomic<bool>& stop, std::atomic<double>& done);

  /// Asks the progress once, at once (a worker: reads the stop); false once
  /// stopped.
  bool ask();
  /// Counts one small step of work; false once stopped. Polls every 256
  /// steps.
  bool tick() {
    if ((++ticks_ & 255u) != 0) return !stopped_;
    return poll();
  }
  /// Asks the progress when 20 ms have passed since the last time (a
  /// worker: publishes its units and reads the stop); false once stopped.
  bool poll();
  /// Adds `units` to the work done.
  void add_done(double units) { done_ += units; }
  /// The units done so far.
  double done() const { return done_; }
  /// Whether the progress (or the calling thread) has stopped the search.
  bool stopped() const { return stopped_; }
  /// Stops it from here on.
  void stop() { stopped_ = true; }

 private:
  double share() const;

  const progress_fn* progress_ = nullptr;
  const std::atomic<bool>* stop_flag_ = nullptr;
  std::atomic<double>* published_ = nullptr;
  double lo_ = 0.0, hi_ = 1.0, total_ = 0.0;
  double done_ = 0.0;
  unsigned ticks_ = 0;
  bool stopped_ = false;
  std::chrono::steady_clock::time_point last_;
};

/// Sorts a table or a shape in pieces, polling `tk` in between; counts
/// each element sorted as done when `count` is set. False when stopped.
template <class T, class Less>
bool sort_asking(std::vector<T>& v, Less less, ticker& tk, bool count) {
  return util::sort_in_pieces(v, less, [&](std::size_t sorted) {
    if (count) tk.add_done(static_cast<double>(sorted));
    return tk.poll();
  });
}

}  // namespace frontend::split_detail

#endif  // TOOTHSET_FRONTEND_CORE_SPLIT_SPLIT_TICKER_H_
