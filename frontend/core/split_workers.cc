#include "frontend/core/split_workers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "frontend/core/split_walk.h"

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
                            kept_trains& kept, ticker& tk, unsigned threads) {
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
  std::condition_variable ended;
  unsigned finished = 0;
  std::exception_ptr error;

  const auto body = [&](unsigned slot) {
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
    const std::lock_guard<std::mutex> l(m);
    ++finished;
    ended.notify_one();
  };

  std::vector<std::thread> workers;
  for (unsigned slot = 0; slot < helpers; ++slot) {
    try {
      workers.emplace_back(body, slot);
    } catch (const std::system_error&) {
      break;  // the others take its runs
    }
  }

  // The calling thread takes runs too, from the start: on a busy machine a
  // thread started may wait milliseconds for a CPU, and the last of
  // fifteen often began when the work was done. Its ticker asks the
  // progress, the workers' work counted in at the end of each run.
  double counted = 0;
  const auto count_workers = [&] {
    double sum = 0;
    for (std::size_t i = 0; i < workers.size(); ++i) sum += slots[i]->done.load();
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
  for (;;) {
    std::unique_lock<std::mutex> l(m);
    if (ended.wait_for(l, std::chrono::milliseconds(20),
                       [&] { return finished == workers.size(); }))
      break;
    l.unlock();
    count_workers();
    if (!tk.ask()) stop = true;
  }
  for (std::thread& w : workers) w.join();
  if (error) std::rethrow_exception(error);
  count_workers();
  if (tk.stopped()) return;
  own.share(nullptr);
  kept.absorb(own);
  for (std::size_t i = 0; i < workers.size(); ++i) {
    slots[i]->kept.share(nullptr);
    kept.absorb(slots[i]->kept);
  }
}

}  // namespace frontend::split_detail
