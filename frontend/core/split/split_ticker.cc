/*
 * Turns counted work into a reported share and a lasting stop: once `stopped_` is set, no later
 * call clears it or asks the progress again.
 */
#include "frontend/core/split/split_ticker.h"

#include <algorithm>

namespace frontend::split_detail {

ticker::ticker(const progress_fn& progress, double lo, double hi, double total)
    : progress_(&progress),
      lo_(lo),
      hi_(hi),
      total_(total),
      last_(std::chrono::steady_clock::now()) {}

ticker::ticker(const std::atomic<bool>& stop, std::atomic<double>& done)
    : stop_flag_(&stop), published_(&done) {}

bool ticker::ask() {
  if (stopped_) return false;
  if (stop_flag_) {
    published_->store(done_, std::memory_order_relaxed);
    if (stop_flag_->load(std::memory_order_relaxed)) stopped_ = true;
    return !stopped_;
  }
  if (*progress_ && (*progress_)(share())) stopped_ = true;
  // Read after the callback, so a slow progress does not use up the next 20 ms.
  last_ = std::chrono::steady_clock::now();
  return !stopped_;
}

bool ticker::poll() {
  if (stopped_) return false;
  if (stop_flag_) return ask();
  if (std::chrono::steady_clock::now() - last_ < std::chrono::milliseconds(20)) return true;
  return ask();
}

double ticker::share() const {
  // Capped in case more units are counted than `total_` foresaw.
  const double s = total_ > 0 ? std::min(1.0, done_ / total_) : 0.0;
  return lo_ + (hi_ - lo_) * s;
}

}  // namespace frontend::split_detail
