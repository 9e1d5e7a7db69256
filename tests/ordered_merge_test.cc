// The ordered merge with a synthetic producer: every item of every piece
// arrives once, in piece order, whatever the threads and limits; waiting
// stays bounded; a stop or a refusing consumer ends it with a prefix of the
// items; threads that cannot start or that fail leave their work to the
// others.
#include "util/ordered_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace classic {
namespace {

// Piece p holds items_in(p) items "p.j\n"; some pieces are empty.
int items_in(int piece) { return piece % 5 == 3 ? 0 : 1 + (piece * 7) % 23; }

std::string item(int piece, int j) {
  return std::to_string(piece) + "." + std::to_string(j) + "\n";
}

std::string all_items(int pieces) {
  std::string s;
  for (int p = 0; p < pieces; ++p)
    for (int j = 0; j < items_in(p); ++j) s += item(p, j);
  return s;
}

struct result {
  util::merge_end end;
  std::string text;
  std::uint64_t count = 0;
  int calls = 0;
  bool batches_whole = true;  // every batch whole items, `count` of them
};

// Runs a merge of the synthetic pieces. `each_item` is called by the
// producer before every item (on whatever thread), `consume_hook` by the
// consumer before it keeps a batch (false refuses it).
result merge(
    const util::merge_options& options, const std::function<void(int, int)>& each_item = {},
    const std::function<bool(int call, std::size_t bytes)>& consume_hook = {},
    const std::function<bool()>& poll = [] { return false; }) {
  result r;
  const util::piece_producer produce = [&](int piece, util::chunk_writer& out) {
    for (int j = 0; j < items_in(piece); ++j) {
      if (each_item) each_item(piece, j);
      out.text() += item(piece, j);
      if (!out.counted() || !out.beat()) return false;
    }
    return true;
  };
  const util::chunk_consumer consume = [&](std::string_view bytes, std::uint64_t count) {
    const int call = r.calls++;
    if (consume_hook && !consume_hook(call, bytes.size())) return false;
    if (count == 0 || bytes.empty() || bytes.back() != '\n' ||
        static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), '\n')) != count)
      r.batches_whole = false;
    r.text.append(bytes);
    r.count += count;
    return true;
  };
  r.end = util::ordered_merge(options, produce, consume, poll);
  return r;
}

util::merge_options options_of(int pieces, unsigned threads, int window, std::size_t chunk,
                               std::size_t waiting) {
  util::merge_options o;
  o.pieces = pieces;
  o.threads = threads;
  o.window = window;
  o.chunk_bytes = chunk;
  o.waiting_bytes = waiting;
  return o;
}

void expect_prefix(const result& r, int pieces) {
  const std::string want = all_items(pieces);
  ASSERT_LE(r.text.size(), want.size());
  EXPECT_EQ(r.text, want.substr(0, r.text.size()));
  EXPECT_TRUE(r.batches_whole);
}

TEST(OrderedMerge, HandsOnEveryItemInPieceOrder) {
  const struct {
    const char* name;
    util::merge_options options;
  } cases[] = {
      {"calling thread alone", options_of(40, 1, 1, 1 << 16, 1 << 24)},
      {"no threads asked for", options_of(40, 0, 4, 8, 1 << 24)},
      {"two threads, an item per chunk", options_of(40, 2, 8, 1, 1 << 24)},
      {"four threads, window of one, no room to wait", options_of(40, 4, 1, 1, 1)},
      {"eight threads, small chunks, little room", options_of(200, 8, 3, 10, 30)},
      {"more threads than pieces", options_of(3, 8, 32, 5, 50)},
      {"one piece", options_of(1, 4, 4, 5, 5)},
  };
  for (const auto& c : cases) {
    const result r = merge(c.options);
    EXPECT_EQ(r.end, util::merge_end::finished) << c.name;
    EXPECT_EQ(r.text, all_items(c.options.pieces)) << c.name;
    EXPECT_TRUE(r.batches_whole) << c.name;
  }
  EXPECT_EQ(merge(options_of(0, 4, 4, 5, 5)).calls, 0);
}

// Items produced but not yet consumed stay within the limits, however slow
// the consumer: the head's room, that again behind it, and a chunk in
// every writer's hands.
TEST(OrderedMerge, WaitingIsBounded) {
  constexpr std::size_t kChunk = 64, kWaiting = 256;
  constexpr unsigned kThreads = 6;
  std::atomic<std::size_t> produced{0};
  std::size_t consumed = 0, most = 0;
  const result r = merge(
      options_of(120, kThreads, 12, kChunk, kWaiting),
      [&](int piece, int j) { produced += item(piece, j).size(); },
      [&](int, std::size_t bytes) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        most = std::max(most, produced.load() - consumed);
        consumed += bytes;
        return true;
      });
  EXPECT_EQ(r.text, all_items(120));
  EXPECT_LE(most, 2 * kWaiting + kThreads * (kChunk + 16));
}

TEST(OrderedMerge, StopInTheMiddleHandsOnAPrefix) {
  for (unsigned threads : {1u, 2u, 5u}) {
    int polls = 0;
    std::atomic<bool> returned{false}, produced_after{false};
    util::merge_options o = options_of(300, threads, 6, 4, 64);
    o.poll_every = std::chrono::microseconds(0);
    const result r = merge(
        o,
        [&](int, int) {
          if (returned) produced_after = true;
        },
        {}, [&] { return ++polls == 40; });
    returned = true;
    EXPECT_EQ(r.end, util::merge_end::stopped) << threads;
    EXPECT_EQ(polls, 40) << threads;
    EXPECT_LT(r.text.size(), all_items(300).size()) << threads;
    expect_prefix(r, 300);
    EXPECT_FALSE(produced_after) << threads;
  }
}

TEST(OrderedMerge, RefusingConsumerEndsIt) {
  for (unsigned threads : {1u, 3u}) {
    for (int refuse : {0, 1, 7}) {
      int calls_after = 0;
      bool refused = false;
      const result r = merge(options_of(60, threads, 4, 6, 40), {}, [&](int call, std::size_t) {
        if (refused) ++calls_after;
        if (call == refuse) refused = true;
        return call != refuse;
      });
      EXPECT_EQ(r.end, util::merge_end::refused);
      EXPECT_EQ(r.calls, refuse + 1);
      EXPECT_EQ(calls_after, 0);
      expect_prefix(r, 60);
    }
  }
}

// A starter that fails from its `fail_from`-th call on (counted from 0).
util::thread_starter failing_starter(int fail_from, std::atomic<int>& started) {
  return [fail_from, &started](std::function<void()> body) {
    if (started.fetch_add(1) >= fail_from)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::thread(std::move(body));
  };
}

TEST(OrderedMerge, ThreadsThatCannotStartLeaveTheirWorkToTheOthers) {
  for (int fail_from : {0, 1, 2}) {
    std::atomic<int> started{0};
    util::merge_options o = options_of(50, 4, 8, 8, 64);
    o.start_thread = failing_starter(fail_from, started);
    const result r = merge(o);
    EXPECT_EQ(r.end, util::merge_end::finished) << fail_from;
    EXPECT_EQ(r.text, all_items(50)) << fail_from;
  }
}

// A producer that throws on a worker after some of its piece is handed on:
// the piece is done again on the calling thread from where it stopped.
TEST(OrderedMerge, WorkerThatThrowsLosesNothing) {
  const std::thread::id caller = std::this_thread::get_id();
  for (unsigned threads : {2u, 4u}) {
    for (int at_item : {0, 5}) {
      std::mutex m;
      std::vector<int> thrown;  // pieces whose worker threw
      const result r = merge(options_of(40, threads, 4, 6, 1 << 20), [&](int piece, int j) {
        if (std::this_thread::get_id() == caller || j != at_item || piece % 4 != 1) return;
        std::lock_guard lock(m);
        thrown.push_back(piece);
        throw std::bad_alloc();
      });
      EXPECT_EQ(r.end, util::merge_end::finished);
      EXPECT_EQ(r.text, all_items(40)) << threads << " threads, item " << at_item;
      EXPECT_TRUE(r.batches_whole);
    }
  }
}

// The calling thread does a failed worker's piece again while it is in the
// middle of a piece of its own (it waits for that head to move before it
// can hand on): the piece done again gets a slot of its own, so that a
// producer's state for each slot is never in two pieces at once. The
// worker throws only once the calling thread is in a later piece, which
// then waits for the throw.
TEST(OrderedMerge, APieceDoneAgainInsideAnotherHasASlotOfItsOwn) {
  constexpr unsigned kThreads = 2;
  constexpr int kPieces = 12;
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> worker_piece{-1}, caller_piece{-1};
  std::atomic<bool> thrown{false};
  std::atomic<int> busy[kThreads + 1] = {};
  std::atomic<bool> shared_slot{false}, slot_out_of_range{false};
  std::string want;
  const util::piece_producer produce = [&](int piece, util::chunk_writer& out) {
    const int slot = out.thread_slot();
    if (slot < 0 || slot > static_cast<int>(kThreads)) {
      slot_out_of_range = true;
      return false;
    }
    if (busy[slot].fetch_add(1) != 0) shared_slot = true;
    struct leave {
      std::atomic<int>& b;
      ~leave() { --b; }
    } left{busy[slot]};
    if (std::this_thread::get_id() != caller) {
      int none = -1;
      if (!thrown && worker_piece.compare_exchange_strong(none, piece)) {
        while (caller_piece.load() <= piece) std::this_thread::yield();
        thrown = true;
        throw std::bad_alloc();
      }
    } else if (slot == 0) {
      caller_piece = piece;
      while (worker_piece.load() < 0) std::this_thread::yield();
      if (worker_piece.load() < piece)
        while (!thrown) std::this_thread::yield();
    }
    for (int j = 0; j < 6; ++j) {
      out.text() += item(piece, j);
      if (!out.counted() || !out.beat()) return false;
    }
    return true;
  };
  for (int p = 0; p < kPieces; ++p)
    for (int j = 0; j < 6; ++j) want += item(p, j);
  std::string got;
  const util::chunk_consumer consume = [&](std::string_view bytes, std::uint64_t) {
    got.append(bytes);
    return true;
  };
  const util::merge_end end = util::ordered_merge(options_of(kPieces, kThreads, 8, 1, 1 << 20),
                                                  produce, consume, [] { return false; });
  EXPECT_EQ(end, util::merge_end::finished);
  EXPECT_TRUE(thrown);
  EXPECT_FALSE(shared_slot);
  EXPECT_FALSE(slot_out_of_range);
  EXPECT_EQ(got, want);
}

TEST(OrderedMerge, ThrowOnTheCallingThreadGoesToTheCaller) {
  // The workers wait until the calling thread has taken a piece of its own
  // and thrown, so that it surely does while they run.
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> thrown{false};
  EXPECT_THROW(merge(options_of(30, 3, 4, 6, 64),
                     [&](int, int) {
                       if (std::this_thread::get_id() == caller) {
                         thrown = true;
                         throw std::bad_alloc();
                       }
                       while (!thrown) std::this_thread::yield();
                     }),
               std::bad_alloc);
  EXPECT_THROW(merge(options_of(30, 1, 4, 6, 64),
                     [](int piece, int) {
                       if (piece == 2) throw std::bad_alloc();
                     }),
               std::bad_alloc);
}

}  // namespace
}  // namespace classic
