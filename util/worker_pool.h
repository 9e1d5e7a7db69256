// Worker threads started once and lent to one job after the other, so that
// a program that runs many short jobs on several threads (a search per row
// of a chart, say) starts its threads once, not once per job. Idle workers
// sleep on a condition variable. Nothing in it knows what the jobs do.
#ifndef TOOTHSET_UTIL_WORKER_POOL_H_
#define TOOTHSET_UTIL_WORKER_POOL_H_

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "util/ordered_merge.h"

namespace util {

/// A fixed set of worker threads that run one job at a time. A job is a
/// body called with a slot number on some of the workers, each slot on one
/// worker, while the thread that began it works on its own share. One
/// thread at a time begins and ends jobs; the pool must outlive them.
class worker_pool {
 public:
  /// A pool of `workers` threads, started through `start` when the first
  /// job begins (a program that never needs them starts none), so that
  /// the first workers take their slots while the others are started; as
  /// many as can be started when some cannot.
  explicit worker_pool(unsigned workers, thread_starter start = start_std_thread);
  /// Ends the workers (after the job under way, if any, has ended).
  ~worker_pool();
  worker_pool(const worker_pool&) = delete;
  worker_pool& operator=(const worker_pool&) = delete;

  /// The workers: those running once the first job has begun, as many as
  /// asked for before.
  unsigned size() const { return started_ ? static_cast<unsigned>(threads_.size()) : wanted_; }

  /// Offers `body` to up to `slots` workers: each worker that takes it,
  /// while it is still offered, calls `body` once, with the next slot
  /// number, 0 first. `body` must outlive the job (until end() returns) and must not
  /// throw. A job must be ended before the next begins.
  void begin(unsigned slots, const std::function<void(unsigned slot)>* body);
  /// Withdraws the offer and waits until every body called has returned,
  /// or until `wait` has passed; returns whether they all have. Once it
  /// returns true the job is over: no body of it runs, nor will.
  bool end(std::chrono::milliseconds wait);
  /// The slots taken by workers in the job begun last: slots 0 to
  /// taken() - 1. Read after end() returned true it is final.
  unsigned taken() const;

 private:
  void serve();

  mutable std::mutex m_;
  std::condition_variable offered_;  // to the workers: a job, or the end
  std::condition_variable ended_;    // to the caller: the last body returned
  const std::function<void(unsigned)>* body_ = nullptr;
  unsigned slots_ = 0;     // offered in the job under way
  unsigned taken_ = 0;     // of them, taken
  unsigned running_ = 0;   // bodies not yet returned
  std::uint64_t job_ = 0;  // the jobs begun
  bool quit_ = false;
  unsigned wanted_;
  thread_starter start_;
  bool started_ = false;  // threads_ is touched only by the thread of the jobs
  std::vector<std::thread> threads_;
};

}  // namespace util

#endif  // TOOTHSET_UTIL_WORKER_POOL_H_
