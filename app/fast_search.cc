// The program's search. It writes exactly what the literal search writes,
// in the same order, by doing the same floating-point operations on every
// train it accepts, but it does far less work to find them:
//
// - The running product of a train depends only on its earlier pairs, so
//   it is carried down a depth-first walk over the levels instead of being
//   formed afresh for every train; a pair that shares a gear with an
//   earlier level, or that can never mesh (a gear of no teeth, a ratio of
//   exactly 1), cuts off everything below it at once.
// - At the last level the train's error is a monotone function of the last
//   pair's ratio on each sign of that ratio: the product is multiplied or
//   divided by it, then the required ratio is subtracted, the difference
//   multiplied by 100 and divided by the required ratio, and IEEE rounding
//   keeps each of these steps monotone. So the accepted last pairs form a
//   run of the pairs sorted by ratio; a bisection with the very same
//   arithmetic finds where it begins, a walk with the acceptance test
//   itself finds where it ends, and the pairs of the run are then written
//   in pair number order.
// - With several cores, pieces of the first level go to worker threads;
//   each gathers its lines in its own buffer, and the calling thread hands
//   them on in order, polls the key test and feeds the sink. Each piece
//   may hold only so much waiting, so memory stays flat however many
//   trains are accepted.
#include "app/fast_search.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/result_line.h"

namespace toothset {
namespace {

using clock_type = std::chrono::steady_clock;

// How often the calling thread asks the key test (and shows progress).
constexpr auto kPollEvery = std::chrono::milliseconds(1);
// How long a worker keeps found lines before handing them on.
constexpr auto kWorkerFlushEvery = std::chrono::milliseconds(2);
// Units of work (about one floating-point evaluation each) between two
// looks at the clock or the cancel mark.
constexpr unsigned kBeat = 1024;
// Rough units of work that one last level costs.
constexpr double kLastLevelWork = 30;
// A search with automatic threads that is smaller than this runs on the
// calling thread: starting threads would cost more than it saves.
constexpr double kSmallSearch = 200000;
// A piece of work for a thread should be at least this big, so that
// handing it over costs little beside it, and there should be this many
// pieces per thread, so that the threads finish together.
constexpr double kSmallPiece = 100000;
constexpr int kPiecesPerThread = 16;
// Up to this many accepted last pairs of one prefix are put in pair order
// by insertion; more are put in order through a bit set.
constexpr std::size_t kFewCandidates = 32;

// One gear pair, by pair number.
struct pair_entry {
  std::int16_t first, second;  // gear indices, first < second
  std::int16_t t1, t2;         // their tooth counts
  double ratio;                // t1 / t2
  bool live;                   // false: no train holding it is accepted
};

// A live pair among the pairs sorted by ratio.
struct sorted_entry {
  double ratio;
  std::int16_t pair, first, second;
};

// Everything the walk needs, worked out once per search and read-only
// afterwards (the threads share it).
struct search_plan {
  int n = 0;
  int k = 0;
  int pairs = 0;
  double required = 0;
  double accuracy = 0;
  bool bisect = true;
  // The train ratios that are accepted: exactly those from low_ratio to
  // high_ratio (none when low_ratio > high_ratio).
  double low_ratio = 0;
  double high_ratio = 0;
  std::vector<pair_entry> pair;  // by pair number
  std::vector<int> row_base;     // pair number of (a, b) is row_base[a] + b
  std::vector<sorted_entry> sorted;
  std::size_t negative_end = 0;  // sorted[0, negative_end) have ratio < 0
  std::size_t live_pairs = 0;
  // Where to begin looking for a positive ratio x: the place in `sorted`
  // of the first positive ratio whose bucket_key is at least x's, by
  // bucket_key(x) - first_bucket; a bucket is a 1/2048 of a binade.
  std::uint64_t first_bucket = 0;
  std::vector<std::uint32_t> bucket_start;
};

// The doubles in their order, as integers: -0.0 and 0.0 are both 0.
std::int64_t place_of(double x) {
  const auto bits = std::bit_cast<std::int64_t>(x);
  return bits >= 0 ? bits : -(bits & std::numeric_limits<std::int64_t>::max());
}

double double_at(std::int64_t place) {
  if (place >= 0) return std::bit_cast<double>(place);
  return std::bit_cast<double>(static_cast<std::uint64_t>(-place) | (std::uint64_t{1} << 63));
}

// The finite train ratios that a search accepts, from `low` to `high`.
//
// The percent error is a monotone function of the train's ratio: it
// subtracts the required ratio, multiplies by 100 and divides by the
// required ratio, and rounding keeps each step monotone. An accepted error
// lies between -accuracy and accuracy, so the accepted ratios are one run
// of the doubles in their order; its ends are found by bisection over all
// finite doubles with the acceptance test itself. So a ratio x is accepted
// exactly when low <= x <= high. Needs a finite required ratio that is
// not 0, and an accuracy that is not a NaN.
void accepted_ratios(double required, double accuracy, double& low, double& high) {
  const double lowest = -accuracy;  // below this an error is too low
  // -1 below the accepted ratios, 0 among them, 1 above; never falls.
  const auto where = [&](std::int64_t place) {
    const double e = percent_error(double_at(place), required);
    const int side = e < lowest ? -1 : within_accuracy(e, accuracy) ? 0 : 1;
    return required > 0 ? side : -side;
  };
  // The first place from which `where` is at least `side`.
  const auto first = [&](int side) {
    std::int64_t lo = place_of(-std::numeric_limits<double>::max());
    std::int64_t hi = place_of(std::numeric_limits<double>::max()) + 1;
    while (lo < hi) {
      const std::int64_t mid =
          lo + static_cast<std::int64_t>(
                   (static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo)) / 2);
      if (where(mid) < side)
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  };
  const std::int64_t from = first(0), to = first(1) - 1;
  low = double_at(from);
  high = from <= to ? double_at(to) : -std::numeric_limits<double>::infinity();
}

// For positive doubles: a key that never falls as the value rises.
std::uint64_t bucket_key(double x) { return std::bit_cast<std::uint64_t>(x) >> 41; }

search_plan make_plan(const gear_list& gears, const run_settings& settings, int k, bool bisect) {
  search_plan plan;
  plan.n = gears.count;
  plan.k = k;
  plan.pairs = pair_count(gears);
  plan.required = settings.required_ratio;
  plan.accuracy = settings.accuracy;
  plan.bisect = bisect;
  accepted_ratios(plan.required, plan.accuracy, plan.low_ratio, plan.high_ratio);
  plan.pair.reserve(static_cast<std::size_t>(plan.pairs));
  plan.row_base.resize(static_cast<std::size_t>(plan.n));
  int number = 0;
  for (int a = 0; a < plan.n; ++a) {
    plan.row_base[static_cast<std::size_t>(a)] = number - a - 1;
    for (int b = a + 1; b < plan.n; ++b, ++number) {
      pair_entry e;
      e.first = static_cast<std::int16_t>(a);
      e.second = static_cast<std::int16_t>(b);
      e.t1 = gears.teeth[a];
      e.t2 = gears.teeth[b];
      e.live = e.t1 != 0 && e.t2 != 0;
      e.ratio = e.live ? static_cast<double>(e.t1) / static_cast<double>(e.t2) : 0.0;
      if (e.ratio == 1.0) e.live = false;
      plan.pair.push_back(e);
      if (e.live) {
        plan.sorted.push_back({e.ratio, static_cast<std::int16_t>(number), e.first, e.second});
        ++plan.live_pairs;
      }
    }
  }
  std::sort(plan.sorted.begin(), plan.sorted.end(),
            [](const sorted_entry& x, const sorted_entry& y) { return x.ratio < y.ratio; });
  plan.negative_end = static_cast<std::size_t>(
      std::partition_point(plan.sorted.begin(), plan.sorted.end(),
                           [](const sorted_entry& e) { return e.ratio < 0; }) -
      plan.sorted.begin());
  if (plan.negative_end < plan.sorted.size()) {
    plan.first_bucket = bucket_key(plan.sorted[plan.negative_end].ratio);
    const std::uint64_t buckets = bucket_key(plan.sorted.back().ratio) - plan.first_bucket + 1;
    plan.bucket_start.reserve(buckets);
    std::size_t i = plan.negative_end;
    for (std::uint64_t b = 0; b < buckets; ++b) {
      while (bucket_key(plan.sorted[i].ratio) - plan.first_bucket < b) ++i;
      plan.bucket_start.push_back(static_cast<std::uint32_t>(i));
    }
  }
  return plan;
}

// The first place in `plan.sorted`, from `from` on, whose ratio is not
// below the positive `x`.
std::size_t first_not_below(const search_plan& plan, std::size_t from, double x) {
  const std::uint64_t key = bucket_key(x);
  std::size_t i;
  if (key < plan.first_bucket)
    i = from;
  else if (key - plan.first_bucket >= plan.bucket_start.size())
    i = plan.sorted.size();
  else
    i = plan.bucket_start[key - plan.first_bucket];
  while (i < plan.sorted.size() && plan.sorted[i].ratio < x) ++i;
  return i;
}

// Whether no train can be accepted whatever its ratio. Every product of
// pair ratios is finite and not 0 (tooth counts are 16-bit), so with a
// required ratio of 0, infinite or not a number the error is never finite,
// and a negative or not-a-number accuracy is never met.
bool accepts_nothing(const run_settings& s) {
  return !std::isfinite(s.required_ratio) || s.required_ratio == 0.0 || !(s.accuracy >= 0.0);
}

// Walks the trains whose first pair lies in a range, depth first, and
// gives every accepted one to `Out`:
//   bool add(const int16_t* left, const int16_t* right, int k, double ratio, double error)
//   bool beat()  -- called every kBeat units of work
// Either returns false to stop the walk.
template <class Out>
class walker {
 public:
  walker(const search_plan& plan, Out& out) : plan_(plan), out_(out) {
    used_.assign(static_cast<std::size_t>(plan.n), 0);
    if (plan.bisect) marks_.assign((static_cast<std::size_t>(plan.pairs) + 63) / 64, 0);
    found_.reserve(plan.sorted.size());
  }

  // The trains whose first pair number lies in [begin, end). False when
  // `Out` stopped the walk.
  bool run(int begin, int end) {
    if (plan_.k == 1) return last(1.0);
    for (int p = begin; p < end; ++p) {
      if (!descend(0, p, 1.0)) return false;
    }
    return true;
  }

 private:
  bool spend(unsigned units) {
    work_ += units;
    if (work_ < kBeat) return true;
    work_ = 0;
    return out_.beat();
  }

  // Puts pair `p` at level j, below a running product `product`, and walks
  // the levels after it.
  bool descend(int j, int p, double product) {
    const pair_entry& e = plan_.pair[static_cast<std::size_t>(p)];
    if (!e.live || used_[e.first] || used_[e.second]) return true;
    double next;
    if (product > plan_.required) {
      next = product * e.ratio;
      left_[j] = e.t1;
      right_[j] = e.t2;
    } else {
      next = product / e.ratio;
      left_[j] = e.t2;
      right_[j] = e.t1;
    }
    used_[e.first] = used_[e.second] = 1;
    const bool go_on = j + 2 == plan_.k ? last(next) : level(j + 1, next);
    used_[e.first] = used_[e.second] = 0;
    return go_on && spend(1);
  }

  // Calls `visit` with the pair number of every pair of two gears that no
  // earlier level holds, in pair number order, until it returns false.
  template <class Visit>
  bool each_free_pair(Visit&& visit) const {
    const int n = plan_.n;
    for (int a = 0; a + 1 < n; ++a) {
      if (used_[a]) continue;
      const int base = plan_.row_base[static_cast<std::size_t>(a)];
      for (int b = a + 1; b < n; ++b) {
        if (!used_[b] && !visit(base + b)) return false;
      }
    }
    return true;
  }

  // Every pair of free gears at level j, in pair number order.
  bool level(int j, double product) {
    return each_free_pair([&](int p) { return descend(j, p, product); });
  }

  // The train's ratio and error with pair `ratio` last, as the literal
  // search forms them.
  double ratio_with(double product, bool straight, double ratio) const {
    return straight ? product * ratio : product / ratio;
  }

  bool write(int p, double product, bool straight) {
    const pair_entry& e = plan_.pair[static_cast<std::size_t>(p)];
    const int j = plan_.k - 1;
    left_[j] = straight ? e.t1 : e.t2;
    right_[j] = straight ? e.t2 : e.t1;
    const double ratio = ratio_with(product, straight, e.ratio);
    const double error = percent_error(ratio, plan_.required);
    // Always true for a train found through the accepted ratios; the test
    // is the one every train is judged by, and costs nothing beside the
    // line.
    if (!within_accuracy(error, plan_.accuracy)) return true;
    return out_.add(left_, right_, plan_.k, ratio, error);
  }

  // The last level, below a running product `product`.
  bool last(double product) {
    const bool straight = product > plan_.required;
    if (!plan_.bisect || !std::isfinite(product) || product == 0.0) return scan(product, straight);

    // Whether the train's ratio rises with the last pair's ratio, on
    // either sign of that.
    const int rising = straight == (product > 0) ? 1 : -1;
    // Where a pair stands against the accepted run, by its place in the
    // ratio order: -1 before it, 0 in it, 1 after it. Never falls as the
    // place rises, as the train's ratio is monotone in the pair's ratio
    // on each sign.
    const auto side = [&](std::size_t i) {
      const double x = ratio_with(product, straight, plan_.sorted[i].ratio);
      return x < plan_.low_ratio ? -rising : x > plan_.high_ratio ? rising : 0;
    };
    // The ratio that gives the required ratio exactly, and the lowest ratio
    // that can come near enough: only a hint of where to begin looking,
    // checked before it is trusted.
    const double a = plan_.accuracy / 100.0;
    const double target = straight ? plan_.required / product : product / plan_.required;
    const bool hinted = a < 0.5 && std::isfinite(target) && target != 0.0;
    double hint_low = straight ? std::min(target * (1 - a), target * (1 + a))
                               : std::min(target / (1 + a), target / (1 - a));
    hint_low -= std::fabs(hint_low) * 1e-6;

    found_.clear();
    unsigned units = 1;
    const std::size_t bounds[3] = {0, plan_.negative_end, plan_.sorted.size()};
    for (int s = 0; s < 2; ++s) {
      const std::size_t from = bounds[s], to = bounds[s + 1];
      if (from == to) continue;
      // The run begins at the first place that is not before it: found by
      // bisection between lo and hi, or by a walk from lo when the hint
      // is seen to fall before it.
      std::size_t lo = from, hi = to;
      if (hinted && (target < 0) == (s == 0)) {
        std::size_t h;
        if (s == 1) {
          h = first_not_below(plan_, from, hint_low);
        } else {
          const auto begin = plan_.sorted.begin();
          h = static_cast<std::size_t>(
              std::partition_point(begin + static_cast<std::ptrdiff_t>(from),
                                   begin + static_cast<std::ptrdiff_t>(to),
                                   [&](const sorted_entry& e) { return e.ratio < hint_low; }) -
              begin);
        }
        ++units;
        if (h == from || side(h - 1) < 0)
          lo = hi = h;
        else
          hi = h;
      }
      while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (side(mid) < 0)
          lo = mid + 1;
        else
          hi = mid;
        ++units;
      }
      for (std::size_t i = lo; i < to; ++i) {
        ++units;
        const int where = side(i);
        if (where < 0) continue;  // a hint that fell short
        if (where > 0) break;
        const sorted_entry& c = plan_.sorted[i];
        if (used_[c.first] || used_[c.second]) continue;
        found_.push_back(c.pair);
      }
    }
    if (found_.size() <= kFewCandidates) {
      // Insertion sort: the few found are in ratio order.
      for (std::size_t i = 1; i < found_.size(); ++i) {
        const std::int16_t v = found_[i];
        std::size_t h = i;
        for (; h > 0 && found_[h - 1] > v; --h) found_[h] = found_[h - 1];
        found_[h] = v;
      }
      for (std::int16_t p : found_) {
        if (!write(p, product, straight)) return false;
      }
    } else {
      for (std::int16_t p : found_)
        marks_[static_cast<std::size_t>(p) >> 6] |= std::uint64_t{1} << (p & 63);
      bool go_on = true;
      for (std::size_t w = 0; w < marks_.size(); ++w) {
        std::uint64_t bits = marks_[w];
        marks_[w] = 0;
        while (bits != 0 && go_on) {
          const int bit = std::countr_zero(bits);
          bits &= bits - 1;
          go_on = write(static_cast<int>(w * 64) + bit, product, straight);
        }
      }
      if (!go_on) return false;
      units += static_cast<unsigned>(marks_.size());
    }
    return spend(units + static_cast<unsigned>(found_.size()));
  }

  // The last level by trying every pair of free gears in pair number order.
  bool scan(double product, bool straight) {
    const bool go_on = each_free_pair([&](int p) {
      const pair_entry& e = plan_.pair[static_cast<std::size_t>(p)];
      if (!e.live) return true;
      const double ratio = ratio_with(product, straight, e.ratio);
      return !within_accuracy(percent_error(ratio, plan_.required), plan_.accuracy) ||
             write(p, product, straight);
    });
    return go_on && spend(static_cast<unsigned>(plan_.pairs) + 1);
  }

  const search_plan& plan_;
  Out& out_;
  unsigned work_ = 0;
  std::vector<unsigned char> used_;  // by gear index: held by an earlier level
  std::vector<std::uint64_t> marks_;
  std::vector<std::int16_t> found_;
  std::int16_t left_[kMaxTrainPairs] = {};
  std::int16_t right_[kMaxTrainPairs] = {};
};

// On the calling thread: lines go to the sink in pieces, and the key test
// is asked every kPollEvery.
class direct_out {
 public:
  direct_out(train_sink& sink, const key_test& stop, std::size_t chunk)
      : sink_(sink), stop_(stop), chunk_(chunk), last_poll_(clock_type::now()) {}

  bool add(const std::int16_t* left, const std::int16_t* right, int k, double ratio, double error) {
    append_result_line(lines_, left, right, k, ratio, error);
    ++count_;
    return lines_.size() < chunk_ || flush();
  }

  bool beat() {
    const auto now = clock_type::now();
    if (now - last_poll_ < kPollEvery) return true;
    if (!flush()) return false;
    last_poll_ = now;
    if (stop_()) {
      end_ = search_end::key;
      return false;
    }
    return true;
  }

  /// Hands on what is gathered; false when the sink refused it.
  bool flush() {
    if (count_ == 0) return true;
    const bool kept = sink_.accept(lines_, count_);
    lines_.clear();
    count_ = 0;
    if (!kept) end_ = search_end::sink_failed;
    return kept;
  }

  search_end end() const { return end_; }

 private:
  train_sink& sink_;
  const key_test& stop_;
  std::size_t chunk_;
  std::string lines_;
  std::uint64_t count_ = 0;
  clock_type::time_point last_poll_;
  search_end end_ = search_end::finished;
};

// What the threads of one search share. A piece of work is a range of
// first-level pair numbers; its lines wait in its slot of a ring until the
// calling thread has handed on every piece before it.
struct piece {
  std::deque<std::pair<std::string, std::uint64_t>> chunks;
  std::size_t bytes = 0;
  bool done = false;
};

struct shared_work {
  shared_work(const search_plan& plan_, int pieces_, int per_piece_, int window_,
              std::size_t chunk_bytes_, std::size_t waiting_bytes_)
      : plan(plan_),
        pieces(pieces_),
        per_piece(per_piece_),
        window(window_),
        chunk_bytes(chunk_bytes_),
        waiting_bytes(waiting_bytes_),
        ring(static_cast<std::size_t>(window_)) {}

  const search_plan& plan;
  const int pieces;
  const int per_piece;
  const int window;
  const std::size_t chunk_bytes;
  const std::size_t waiting_bytes;

  std::mutex mutex;
  std::condition_variable to_merger;   // a chunk or a finished piece
  std::condition_variable to_workers;  // room in a piece or in the window
  std::vector<piece> ring;
  int head = 0;             // the piece being handed on
  std::size_t waiting = 0;  // bytes in all the slots
  int sleepers = 0;         // workers waiting on to_workers
  int next = 0;             // the next piece to start
  std::atomic<bool> cancel{false};
  std::exception_ptr failure;
};

// In a worker thread: gathers the lines of one piece and moves them into
// its slot, waiting while the slot is full.
class worker_out {
 public:
  worker_out(shared_work& work, int index)
      : work_(work),
        index_(index),
        slot_(work.ring[static_cast<std::size_t>(index % work.window)]),
        last_flush_(clock_type::now()) {}

  bool add(const std::int16_t* left, const std::int16_t* right, int k, double ratio, double error) {
    append_result_line(lines_, left, right, k, ratio, error);
    ++count_;
    return lines_.size() < work_.chunk_bytes || flush();
  }

  bool beat() {
    if (work_.cancel.load(std::memory_order_relaxed)) return false;
    if (count_ != 0 && clock_type::now() - last_flush_ >= kWorkerFlushEvery) return flush();
    return true;
  }

  /// Moves what is gathered into the slot; false when the search ends.
  bool flush() {
    last_flush_ = clock_type::now();
    if (count_ == 0) return !work_.cancel.load();
    bool wake;
    {
      std::unique_lock lock(work_.mutex);
      // The piece being handed on only waits for the merger to take its
      // lines; the pieces behind it wait for all of them together, so that
      // none can keep it from going on.
      const auto room = [&] {
        if (work_.cancel.load()) return true;
        if (index_ == work_.head) return slot_.bytes < work_.waiting_bytes;
        const piece& head = work_.ring[static_cast<std::size_t>(work_.head % work_.window)];
        return work_.waiting - head.bytes < work_.waiting_bytes;
      };
      if (!room()) {
        ++work_.sleepers;
        work_.to_workers.wait(lock, room);
        --work_.sleepers;
      }
      if (work_.cancel.load()) return false;
      slot_.bytes += lines_.size();
      work_.waiting += lines_.size();
      slot_.chunks.emplace_back(std::move(lines_), count_);
      // Only the piece being handed on is awaited; the merger looks at the
      // next one by itself when it gets there.
      wake = index_ == work_.head;
    }
    if (wake) work_.to_merger.notify_one();
    lines_ = std::string();
    lines_.reserve(work_.chunk_bytes + 512);
    count_ = 0;
    return true;
  }

  /// Marks the piece done after its last lines.
  void finish() {
    if (!flush()) return;
    bool wake;
    {
      std::lock_guard lock(work_.mutex);
      slot_.done = true;
      wake = index_ == work_.head;
    }
    if (wake) work_.to_merger.notify_one();
  }

 private:
  shared_work& work_;
  const int index_;
  piece& slot_;
  std::string lines_;
  std::uint64_t count_ = 0;
  clock_type::time_point last_flush_;
};

void work_loop(shared_work& work) {
  try {
    for (;;) {
      int index;
      {
        std::unique_lock lock(work.mutex);
        const auto ready = [&] {
          return work.cancel.load() || work.next >= work.pieces ||
                 work.next < work.head + work.window;
        };
        if (!ready()) {
          ++work.sleepers;
          work.to_workers.wait(lock, ready);
          --work.sleepers;
        }
        if (work.cancel.load() || work.next >= work.pieces) return;
        index = work.next++;
      }
      worker_out out(work, index);
      walker<worker_out> walk(work.plan, out);
      const int begin = index * work.per_piece;
      const int end = std::min(work.plan.pairs, begin + work.per_piece);
      if (!walk.run(begin, end)) return;
      out.finish();
    }
  } catch (...) {
    std::lock_guard lock(work.mutex);
    if (!work.failure) work.failure = std::current_exception();
    work.cancel.store(true);
    work.to_merger.notify_all();
    work.to_workers.notify_all();
  }
}

// Stops and joins the workers on every way out of the merging loop.
class worker_crew {
 public:
  explicit worker_crew(shared_work& work) : work_(work) {}
  ~worker_crew() {
    {
      std::lock_guard lock(work_.mutex);
      work_.cancel.store(true);
    }
    work_.to_workers.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  worker_crew(const worker_crew&) = delete;
  worker_crew& operator=(const worker_crew&) = delete;
  void start(unsigned count) {
    for (unsigned i = 0; i < count; ++i) threads_.emplace_back(work_loop, std::ref(work_));
  }

 private:
  shared_work& work_;
  std::vector<std::thread> threads_;
};

// Rough units of work below one first-level pair.
double work_below_first(const search_plan& plan) {
  return std::pow(static_cast<double>(plan.live_pairs), plan.k - 2) * kLastLevelWork;
}

search_end search_threaded(const search_plan& plan, train_sink& sink, const key_test& stop,
                           const fast_search_tuning& tuning, unsigned threads) {
  int per_piece = tuning.first_pairs_per_item;
  if (per_piece <= 0) {
    const int nthreads = static_cast<int>(threads);
    per_piece = (plan.pairs + nthreads * kPiecesPerThread - 1) / (nthreads * kPiecesPerThread);
    const double per_first_pair = work_below_first(plan);
    if (per_piece * per_first_pair < kSmallPiece) {
      const int enough = static_cast<int>(std::min(1e9, std::ceil(kSmallPiece / per_first_pair)));
      per_piece = std::min(enough, (plan.pairs + nthreads - 1) / nthreads);
    }
    per_piece = std::max(per_piece, 1);
  }
  const int pieces = (plan.pairs + per_piece - 1) / per_piece;
  threads = std::min(threads, static_cast<unsigned>(pieces));
  const int window = tuning.window > 0 ? tuning.window : static_cast<int>(threads * 4);
  shared_work work(plan, pieces, per_piece, window, std::max<std::size_t>(tuning.chunk_bytes, 1),
                   std::max<std::size_t>(tuning.waiting_bytes, 1));

  worker_crew crew(work);
  crew.start(threads);
  auto last_poll = clock_type::now();
  for (;;) {
    std::pair<std::string, std::uint64_t> chunk;
    bool have = false, all_done = false, wake = false;
    {
      std::unique_lock lock(work.mutex);
      work.to_merger.wait_until(lock, last_poll + kPollEvery, [&] {
        if (work.failure || work.head >= work.pieces) return true;
        const piece& p = work.ring[static_cast<std::size_t>(work.head % window)];
        return !p.chunks.empty() || p.done;
      });
      if (work.failure) std::rethrow_exception(work.failure);
      if (work.head >= work.pieces) {
        all_done = true;
      } else {
        piece& p = work.ring[static_cast<std::size_t>(work.head % window)];
        if (!p.chunks.empty()) {
          chunk = std::move(p.chunks.front());
          p.chunks.pop_front();
          p.bytes -= chunk.first.size();
          work.waiting -= chunk.first.size();
          have = true;
          wake = work.sleepers > 0;
        } else if (p.done) {
          p.done = false;
          p.bytes = 0;
          ++work.head;
          wake = work.sleepers > 0;
        }
      }
    }
    if (wake) work.to_workers.notify_all();
    if (have && !sink.accept(chunk.first, chunk.second)) return search_end::sink_failed;
    if (all_done) return search_end::finished;
    const auto now = clock_type::now();
    if (now - last_poll >= kPollEvery) {
      last_poll = now;
      if (stop()) return search_end::key;
    }
  }
}

}  // namespace

search_end search_trains_tuned(const gear_list& gears, const run_settings& settings, int k,
                               train_sink& sink, const key_test& stop,
                               const fast_search_tuning& tuning) {
  if (gears.count < 2 || k < 1 || k > kMaxTrainPairs) return search_end::finished;
  if (stop()) return search_end::key;
  if (accepts_nothing(settings)) return search_end::finished;

  const search_plan plan = make_plan(gears, settings, k, tuning.bisect);
  if (plan.low_ratio > plan.high_ratio) return search_end::finished;  // no ratio is accepted
  unsigned threads = tuning.threads;
  if (threads == 0) {
    threads = std::max(1u, std::thread::hardware_concurrency());
    if (k < 2 || work_below_first(plan) * static_cast<double>(plan.live_pairs) < kSmallSearch)
      threads = 1;
  }
  if (threads > 1 && k > 1 && plan.pairs > 1)
    return search_threaded(plan, sink, stop, tuning, threads);

  direct_out out(sink, stop, std::max<std::size_t>(tuning.chunk_bytes, 1));
  walker<direct_out> walk(plan, out);
  if (!walk.run(0, plan.pairs)) return out.end();
  return out.flush() ? search_end::finished : search_end::sink_failed;
}

search_end search_trains(const gear_list& gears, const run_settings& settings, int k,
                         train_sink& sink, const key_test& stop, const search_options& options) {
  fast_search_tuning tuning;
  tuning.threads = options.threads;
  return search_trains_tuned(gears, settings, k, sink, stop, tuning);
}

}  // namespace toothset
