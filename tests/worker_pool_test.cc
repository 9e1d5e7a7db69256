#include "util/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Ends the job under way, waiting as long as it takes.
void end_job(util::worker_pool& pool) {
  while (!pool.end(20ms)) {
  }
}

TEST(WorkerPool, EachSlotTakenOnceJobAfterJob) {
  util::worker_pool pool(4);
  ASSERT_EQ(pool.size(), 4u);
  for (unsigned slots : {4u, 2u, 1u, 4u, 3u}) {
    std::mutex m;
    std::multiset<unsigned> seen;
    std::atomic<unsigned> waiting{0};
    // Each body waits until all offered have begun, so that none is left
    // to the withdrawal: every slot offered is taken.
    const std::function<void(unsigned)> body = [&](unsigned slot) {
      ++waiting;
      while (waiting.load() < slots) std::this_thread::yield();
      const std::lock_guard<std::mutex> l(m);
      seen.insert(slot);
    };
    pool.begin(slots, &body);
    while (waiting.load() < slots) std::this_thread::yield();
    end_job(pool);
    EXPECT_EQ(pool.taken(), slots);
    std::multiset<unsigned> want;
    for (unsigned s = 0; s < slots; ++s) want.insert(s);
    EXPECT_EQ(seen, want) << slots << " slots";
  }
}

TEST(WorkerPool, EndingWithdrawsTheSlotsNotYetTaken) {
  util::worker_pool pool(3);
  std::atomic<bool> release{false};
  std::atomic<unsigned> calls{0};
  const std::function<void(unsigned)> hold = [&](unsigned) {
    ++calls;
    while (!release.load()) std::this_thread::yield();
  };
  // More slots than workers: the workers hold theirs while the job ends.
  pool.begin(10, &hold);
  while (calls.load() < 3) std::this_thread::yield();
  EXPECT_FALSE(pool.end(1ms));  // bodies still running
  release = true;
  end_job(pool);
  EXPECT_EQ(pool.taken(), 3u);
  EXPECT_EQ(calls.load(), 3u);
  // Nothing of the ended job runs afterwards.
  std::this_thread::sleep_for(5ms);
  EXPECT_EQ(calls.load(), 3u);
}

TEST(WorkerPool, AJobEndedBeforeTheWorkersWokeIsOver) {
  util::worker_pool pool(3);
  for (int i = 0; i < 300; ++i) {
    // Ended at once, mostly before a worker wakes: a worker waking late
    // must not call the body, gone by then, nor count a slot.
    std::atomic<unsigned> calls{0};
    const std::function<void(unsigned)> count = [&calls](unsigned) { ++calls; };
    pool.begin(3, &count);
    end_job(pool);
    ASSERT_EQ(calls.load(), pool.taken()) << "job " << i;
  }
}

TEST(WorkerPool, RunsOnTheThreadsThatCouldBeStarted) {
  int started = 0;
  const util::thread_starter two = [&started](std::function<void()> body) {
    if (started == 2)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    ++started;
    return std::thread(std::move(body));
  };
  util::worker_pool pool(5, two);
  EXPECT_EQ(started, 0);  // none before the first job
  EXPECT_EQ(pool.size(), 5u);
  for (int job = 0; job < 2; ++job) {
    std::atomic<unsigned> calls{0};
    std::atomic<unsigned> waiting{0};
    const std::function<void(unsigned)> body = [&](unsigned) {
      ++waiting;
      while (waiting.load() < 2) std::this_thread::yield();
      ++calls;
    };
    pool.begin(5, &body);
    EXPECT_EQ(pool.size(), 2u);
    while (waiting.load() < 2) std::this_thread::yield();
    end_job(pool);
    EXPECT_EQ(pool.taken(), 2u);  // the slots beyond the workers withdrawn
    EXPECT_EQ(calls.load(), 2u);
  }
  EXPECT_EQ(started, 2);

  util::worker_pool none(0);
  EXPECT_EQ(none.size(), 0u);
  const std::function<void(unsigned)> never = [](unsigned) { ADD_FAILURE(); };
  none.begin(0, &never);
  EXPECT_TRUE(none.end(0ms));
  EXPECT_EQ(none.taken(), 0u);
}

}  // namespace
