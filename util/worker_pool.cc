#include "util/worker_pool.h"

#include <system_error>
#include <utility>

namespace util {

worker_pool::worker_pool(unsigned workers, thread_starter start)
    : wanted_(workers), start_(std::move(start)) {}

worker_pool::~worker_pool() {
  {
    const std::lock_guard<std::mutex> l(m_);
    quit_ = true;
  }
  offered_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void worker_pool::begin(unsigned slots, const std::function<void(unsigned)>* body) {
  {
    const std::lock_guard<std::mutex> l(m_);
    body_ = body;
    slots_ = slots;
    taken_ = 0;
    ++job_;
  }
  if (!started_) {
    // Each takes a slot as soon as it runs.
    started_ = true;
    threads_.reserve(wanted_);
    for (unsigned i = 0; i < wanted_; ++i) {
      try {
        threads_.push_back(start_([this] { serve(); }));
      } catch (const std::system_error&) {
        break;  // the jobs run on fewer; end() withdraws the slots left
      }
    }
    return;
  }
  if (slots == 1)
    offered_.notify_one();
  else if (slots > 1)
    offered_.notify_all();
}

bool worker_pool::end(std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> l(m_);
  // A worker that wakes only now finds nothing offered: the work it was
  // to share is done or taken by those already at it.
  slots_ = taken_;
  if (!ended_.wait_for(l, wait, [&] { return running_ == 0; })) return false;
  body_ = nullptr;
  return true;
}

unsigned worker_pool::taken() const {
  const std::lock_guard<std::mutex> l(m_);
  return taken_;
}

void worker_pool::serve() {
  std::unique_lock<std::mutex> l(m_);
  std::uint64_t served = 0;  // the last job this worker took a slot of
  for (;;) {
    offered_.wait(l, [&] { return quit_ || (taken_ < slots_ && job_ != served); });
    if (quit_) return;
    served = job_;
    const unsigned slot = taken_++;
    ++running_;
    const std::function<void(unsigned)>* body = body_;
    l.unlock();
    (*body)(slot);
    l.lock();
    if (--running_ == 0) ended_.notify_one();
  }
}

}  // namespace util
