#include "frontend/core/split/split_workers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "frontend/core/split/split_walk.h"

namespace frontend::split_detail {
namespace {

// What one worker writes all along, on cache lines of its own: two workers
// writing one line slow each other down.
struct alignas(64) worker_slot {
  explicit worker_slot(const kept_trains& start) : kept(start) {}
  kept_trains kept;
  std::atomic<double> done{0.0};
};

}  // namespace

void sweep_table_on_threads(const split_tables& t, const rank_target& target, int k,
                            kept_trains& kept, ticker& tk, unsigned threads,
                            util::worker_pool* pool) {
  const std::size_t n = t.tables[k].size();
  // Runs short enough that the workers end together, long enough that
  // taking one costs nothing.
  const std::size_t run = std::max<std::size_t>(1024, n / (std::size_t{threads} * 64));
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  // Each worker, and the calling thread, starts from the trains kept so
  // far, and prunes by the best bound any of them has reached since, so
  // that each cuts what one thread would by its single list.
  shared_bound bound;
  kept_trains own = kept;
  own.share(&bound);
  const unsigned helpers = threads > 0 ? threads - 1 : 0;
  std::vector<std::unique_ptr<worker_slot>> slots;
  for (unsigned i = 0; i < helpers; ++i) {
    slots.push_back(std::make_unique<worker_slot>(kept));
    slots.back()->kept.share(&bound);
  }
  std::mutex m;
  std::exception_ptr error;

  const std::function<void(unsigned)> body = [&](unsigned slot) {
    try {
      ticker wt(stop, slots[slot]->done);
      size_walk w(t, target, k, slots[slot]->kept, wt);
      while (!wt.stopped()) {
        const std::size_t from = next.fetch_add(run);
        if (from >= n) break;
        sweep_table(w, from, std::min(n, from + run));
      }
      slots[slot]->done.store(wt.done());
    } catch (...) {
      const std::lock_guard<std::mutex> l(m);
      if (!error) error = std::current_exception();
      stop = true;
    }
  };

  // Without a pool of the caller's, one for this search alone.
  std::optional<util::worker_pool> own_pool;
  if (!pool && helpers > 0) pool = &own_pool.emplace(helpers);
  const unsigned offered = pool ? std::min(helpers, pool->size()) : 0;
  if (offered > 0) pool->begin(offered, &body);

  // The calling thread takes runs too, from the start: on a busy machine a
  // worker woken may wait milliseconds for a CPU, and the last of fifteen
  // often wakes when the work is done; the runs are then all taken, and
  // the job ends without it. Its ticker asks the progress, the workers'
  // work counted in at the end of each run.
  double counted = 0;
  const auto count_workers = [&] {
    double sum = 0;
    for (unsigned i = 0; i < offered; ++i) sum += slots[i]->done.load();
    tk.add_done(sum - counted);
    counted = sum;
  };
  try {
    size_walk w(t, target, k, own, tk);
    while (!tk.stopped() && !stop) {
      const std::size_t from = next.fetch_add(run);
      if (from >= n) break;
      sweep_table(w, from, std::min(n, from + run));
      count_workers();
    }
  } catch (...) {
    const std::lock_guard<std::mutex> l(m);
    if (!error) error = std::current_exception();
    stop = true;
  }
  if (tk.stopped()) stop = true;
  while (offered > 0 && !pool->end(std::chrono::milliseconds(20))) {
    count_workers();
    if (!tk.ask()) stop = true;
  }
  const unsigned taken = offered > 0 ? pool->taken() : 0;
  if (error) std::rethrow_exception(error);
  count_workers();
  if (tk.stopped()) return;
  own.share(nullptr);
  kept.absorb(own);
  for (unsigned i = 0; i < taken; ++i) {
    slots[i]->kept.share(nullptr);
    kept.absorb(slots[i]->kept);
  }
}

}  // namespace frontend::split_detail
