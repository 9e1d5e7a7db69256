#include "frontend/core/stock/gear_buy.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "common/limits.h"

namespace frontend {
namespace {

buy_pick pick_of(const chart_pick& p) {
  buy_pick b;
  if (!p.pick) return b;
  b.any = true;
  b.within = p.within;
  b.pairs = static_cast<int>(p.pick->driven.size());
  b.abs_error_percent = std::fabs(p.pick->error_percent);
  return b;
}

// Whether `now` is a better row than `before`: a train where there was
// none, within where it was not, within at fewer pairs, or nearer at as
// many (a pick that is not within is the nearest of all).
bool better(const buy_pick& now, const buy_pick& before) {
  if (now.any != before.any) return now.any;
  if (!now.any) return false;
  if (now.within != before.within) return now.within;
  if (now.within && now.pairs != before.pairs) return now.pairs < before.pairs;
  return now.abs_error_percent < before.abs_error_percent;
}

bool same_ratio(const target_ratio& a, const target_ratio& b) {
  return a.exact == b.exact && a.num == b.num && a.den == b.den && a.value == b.value;
}

// The query's ranges, which the caller promises (find_gears_to_buy): one
// outside is a programmer's error.
void check(const buy_query& q) {
  if (q.count != 1 && q.count != 2) throw std::invalid_argument("gear buy: count is 1 or 2");
  if (q.from < 1 || q.to > common::kMaxTeeth || q.from > q.to)
    throw std::invalid_argument("gear buy: candidates out of range");
  if (q.best == 0) throw std::invalid_argument("gear buy: no candidates asked for");
  if (q.max_pairs < 1 || q.max_pairs > common::kMaxPairs)
    throw std::invalid_argument("gear buy: pairs out of range");
}

split_limits shared_limits(const split_limits& limits, unsigned threads) {
  const std::size_t n = std::max(1u, threads);
  return {std::max<std::size_t>(1, limits.table_entries / n),
          std::max<std::size_t>(1, limits.half_entries / n)};
}

}  // namespace

int candidates_end(int to, int largest_gear) {
  return largest_gear > 0 ? std::min(to, largest_gear) : to;
}

int candidates_begin(int from, int smallest_gear) { return std::max(from, smallest_gear); }

std::optional<std::vector<buy_pick>> chart_picks(const std::vector<int>& teeth,
                                                 const std::vector<target_ratio>& targets,
                                                 int max_pairs, double accuracy_percent,
                                                 const split_rules& rules,
                                                 const progress_fn& progress,
                                                 const split_limits& limits) {
  const std::optional<split_tables> tables = prepare_split(teeth, max_pairs, progress, limits);
  if (!tables) return std::nullopt;
  std::vector<buy_pick> picks;
  for (const target_ratio& t : targets) {
    const chart_pick p =
        pick_for_chart_prepared(*tables, t, max_pairs, accuracy_percent, progress, rules);
    if (p.stopped) return std::nullopt;
    picks.push_back(pick_of(p));
  }
  return picks;
}

std::optional<buy_candidate> score_candidate(std::vector<int> added,
                                             const std::vector<buy_pick>& base,
                                             const std::vector<buy_pick>& picks) {
  buy_candidate c;
  c.teeth = std::move(added);
  bool helps = false;
  for (std::size_t i = 0; i < picks.size(); ++i) {
    const buy_pick& p = picks[i];
    helps = helps || better(p, base[i]);
    if (p.within) {
      ++c.within;
      c.pairs_sum += p.pairs;
    }
    if (p.any) c.error_sum += p.abs_error_percent;
    if (!better(p, base[i])) continue;
    if (p.within && !base[i].within)
      c.gained.push_back(i);
    else if (p.within && p.pairs < base[i].pairs)
      ++c.fewer_pairs;
    else
      ++c.nearer;
  }
  if (!helps) return std::nullopt;
  return c;
}

bool adds_to(const std::vector<buy_pick>& with_both, const std::vector<buy_pick>& with_one) {
  for (std::size_t i = 0; i < with_both.size(); ++i)
    if (better(with_both[i], with_one[i])) return true;
  return false;
}

bool buy_ranks_before(const buy_candidate& a, const buy_candidate& b) {
  if (a.within != b.within) return a.within > b.within;
  if (a.pairs_sum != b.pairs_sum) return a.pairs_sum < b.pairs_sum;
  if (a.error_sum != b.error_sum) return a.error_sum < b.error_sum;
  return a.teeth < b.teeth;
}

namespace {

// One pass over a list of candidates on several threads: each candidate's
// chart, searched only as far as the floor (what a smaller list already
// gives: a row can only get better) leaves open.
class buy_pass {
 public:
  buy_pass(const buy_query& q, const rules_for_list& rules, const split_limits& limits,
           std::atomic<bool>& stop, std::atomic<std::size_t>& done)
      : q_(q), rules_(rules), limits_(limits), stop_(stop), done_(done) {}

  // The rows of `teeth` added to the list, each row at least as good as
  // `floor`'s; nothing when stopped. `poll` is asked now and then.
  std::optional<std::vector<buy_pick>> chart(const std::vector<int>& added,
                                             const std::vector<buy_pick>& floor,
                                             const progress_fn& poll) const {
    std::vector<int> teeth = q_.teeth;
    for (int t : added) teeth.insert(std::upper_bound(teeth.begin(), teeth.end(), t), t);
    const split_rules r = rules_(teeth);
    // Per target, the most pairs to search (0: none); the list is prepared
    // for the most of all alone, since tables of sizes never searched may
    // take longer to build than the searches.
    std::vector<int> up_to(q_.targets.size(), 0);
    for (std::size_t i = 0; i < q_.targets.size(); ++i) {
      const buy_pick& b = floor[i];
      // Nothing beats an exact train of one pair.
      if (b.within && b.pairs == 1 && b.abs_error_percent == 0.0) continue;
      // A list with more gears is within at as few pairs or fewer.
      up_to[i] = b.within ? std::min(b.pairs, q_.max_pairs) : q_.max_pairs;
    }
    const int most = up_to.empty() ? 0 : *std::max_element(up_to.begin(), up_to.end());
    if (most == 0) return floor;
    const std::optional<split_tables> tables = prepare_split(teeth, most, poll, limits_);
    if (!tables) return std::nullopt;
    std::vector<buy_pick> picks = floor;
    for (std::size_t i = 0; i < q_.targets.size(); ++i) {
      if (up_to[i] == 0) continue;
      const chart_pick p =
          pick_for_chart_prepared(*tables, q_.targets[i], up_to[i], q_.accuracy_percent, poll, r);
      if (p.stopped) return std::nullopt;
      picks[i] = pick_of(p);
    }
    return picks;
  }

  // Calls `each(at, poll)` for every index below `n` (which counts its work
  // done itself), on `threads` threads
  // (the calling thread, which alone asks `progress`, among them), until
  // done or stopped. Rethrows what a thread threw.
  template <class Each>
  void run(std::size_t n, unsigned threads, const progress_fn& progress, double total, Each each) {
    std::atomic<std::size_t> next{0};
    std::mutex failure_lock;
    std::exception_ptr failure;
    auto work = [&](bool asks) {
      const progress_fn poll = [&](double) {
        if (asks && progress &&
            progress((1 + static_cast<double>(done_.load(std::memory_order_relaxed))) / total))
          stop_.store(true);
        return stop_.load(std::memory_order_relaxed);
      };
      try {
        for (;;) {
          const std::size_t at = next.fetch_add(1);
          if (at >= n || stop_.load()) return;
          if (!each(at, poll)) {
            stop_.store(true);
            return;
          }
          if (asks) poll(0.0);
        }
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failure_lock);
        if (!failure) failure = std::current_exception();
        stop_.store(true);
      }
    };
    const unsigned count = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(n)));
    // The helpers come from the caller's pool, or else from one of this
    // pass's own; a thread that cannot be started (no memory for its stack)
    // leaves its share to the others, down to the calling thread alone.
    std::optional<util::worker_pool> own_pool;
    util::worker_pool* pool = q_.pool;
    if (!pool && count > 1) pool = &own_pool.emplace(count - 1);
    const unsigned offered = pool ? std::min(count - 1, pool->size()) : 0;
    const std::function<void(unsigned)> body = [&work](unsigned) { work(false); };
    if (offered > 0) pool->begin(offered, &body);
    work(true);
    while (offered > 0 && !pool->end(std::chrono::milliseconds(20))) {
    }
    if (failure) std::rethrow_exception(failure);
  }

 private:
  const buy_query& q_;
  const rules_for_list& rules_;
  const split_limits limits_;
  std::atomic<bool>& stop_;
  std::atomic<std::size_t>& done_;
};

// The best `best` candidates kept so far, best first.
void keep_best(std::vector<buy_candidate>& kept, buy_candidate c, std::size_t best) {
  if (kept.size() == best && !buy_ranks_before(c, kept.back())) return;
  kept.insert(std::upper_bound(kept.begin(), kept.end(), c, buy_ranks_before), std::move(c));
  if (kept.size() > best) kept.pop_back();
}

// For each thread, the better of two rows.
std::vector<buy_pick> better_of(const std::vector<buy_pick>& a, const std::vector<buy_pick>& b) {
  std::vector<buy_pick> r = a;
  for (std::size_t i = 0; i < r.size(); ++i)
    if (better(b[i], r[i])) r[i] = b[i];
  return r;
}

}  // namespace

buy_result find_gears_to_buy(const buy_query& asked, const rules_for_list& rules,
                             const progress_fn& progress, const split_limits& limits) {
  check(asked);
  buy_result result;
  // A chart's row depends on its ratio alone, and series share many
  // pitches: each ratio is searched once, its rows spread to its threads.
  buy_query q = asked;
  q.targets.clear();
  std::vector<std::size_t> of;  // per thread: its ratio in q.targets
  for (const target_ratio& t : asked.targets) {
    std::size_t i = 0;
    while (i < q.targets.size() && !same_ratio(q.targets[i], t)) ++i;
    if (i == q.targets.size()) q.targets.push_back(t);
    of.push_back(i);
  }
  const auto per_thread = [&of, &asked](const std::vector<buy_pick>& by_ratio) {
    std::vector<buy_pick> rows;
    if (asked.thread_of.empty()) {
      for (std::size_t i : of) rows.push_back(by_ratio[i]);
      return rows;
    }
    // A thread's row: the best of the ways of cutting it.
    for (std::size_t k = 0; k < of.size(); ++k) {
      const std::size_t t = asked.thread_of[k];
      if (t >= rows.size()) rows.resize(t + 1);
      if (better(by_ratio[of[k]], rows[t])) rows[t] = by_ratio[of[k]];
    }
    return rows;
  };
  // The candidates by their smallest tooth count, the pairs of each one
  // taken together, so that they need not all be held at once.
  const std::size_t counts = static_cast<std::size_t>(q.to - q.from + 1);
  const std::size_t singles = q.count == 2 ? counts : 0;
  const double candidates = q.count == 1
                                ? static_cast<double>(counts)
                                : static_cast<double>(counts) * static_cast<double>(counts + 1) / 2;
  const double total = static_cast<double>(singles) + candidates + 1;
  const progress_fn base_progress = [&](double share) {
    return progress && progress(share / total);
  };
  std::optional<std::vector<buy_pick>> base = chart_picks(
      q.teeth, q.targets, q.max_pairs, q.accuracy_percent, rules(q.teeth), base_progress, limits);
  if (!base) {
    result.stopped = true;
    return result;
  }
  result.base = per_thread(*base);
  for (const buy_pick& p : result.base) result.within_before += p.within ? 1 : 0;

  const unsigned threads = std::max(1u, q.threads);
  std::atomic<bool> stop{false};
  std::atomic<std::size_t> done{0};
  buy_pass pass(q, rules, shared_limits(limits, threads), stop, done);

  // Two gears: each one's chart alone first, the floor of every pair that
  // holds it.
  std::vector<std::vector<buy_pick>> alone(singles);
  pass.run(singles, threads, progress, total, [&](std::size_t at, const progress_fn& poll) {
    std::optional<std::vector<buy_pick>> picks =
        pass.chart({q.from + static_cast<int>(at)}, *base, poll);
    if (!picks) return false;
    alone[at] = std::move(*picks);
    done.fetch_add(1, std::memory_order_relaxed);
    return true;
  });

  std::mutex kept_lock;
  const auto alone_with = [&](int teeth) -> const std::vector<buy_pick>& {
    return alone[static_cast<std::size_t>(teeth - q.from)];
  };
  const auto try_candidate = [&](const std::vector<int>& added, const progress_fn& poll) {
    const std::vector<buy_pick> floor =
        q.count == 1 ? *base : better_of(alone_with(added[0]), alone_with(added[1]));
    std::optional<std::vector<buy_pick>> picks = pass.chart(added, floor, poll);
    if (!picks) return false;
    // Of two gears, each must add something over the other alone.
    const bool both_add = q.count == 1 || (adds_to(*picks, alone_with(added[0])) &&
                                           adds_to(*picks, alone_with(added[1])));
    std::optional<buy_candidate> row =
        both_add ? score_candidate(added, result.base, per_thread(*picks)) : std::nullopt;
    if (row) {
      const std::lock_guard<std::mutex> lock(kept_lock);
      keep_best(result.ranked, std::move(*row), q.best);
    }
    done.fetch_add(1, std::memory_order_relaxed);
    return true;
  };
  pass.run(counts, threads, progress, total, [&](std::size_t at, const progress_fn& poll) {
    const int a = q.from + static_cast<int>(at);
    if (q.count == 1) return try_candidate({a}, poll);
    for (int b = a; b <= q.to; ++b)
      if (!try_candidate({a, b}, poll)) return false;
    return true;
  });
  if (stop.load()) {
    result.stopped = true;
    result.ranked.clear();
  }
  return result;
}

}  // namespace frontend
