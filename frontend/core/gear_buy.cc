/*
 * Ranks gears to buy by how much they improve the trains picked for a set of targets. The picks
 * for the gears at hand come first and serve as the base; then a pool of threads adds each
 * candidate to the list, picks again and scores the result against that base. Workers share a
 * counter that deals out candidates, a stop flag and one failure slot. Ranking waits until they
 * have joined, and a stop along the way gives it up.
 */
#include "frontend/core/gear_buy.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "common/limits.h"

namespace frontend {
namespace {

// Keeps of a pick just what the comparisons need. Without a train, `any` stays false and the other
// fields are not to be compared.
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
  // Pairs outrank error only within the accuracy: 2 pairs at 0.04% beat 3 pairs at 0%, but when
  // neither is within, the smaller error wins whatever the pairs.
  if (now.within != before.within) return now.within;
  if (now.within && now.pairs != before.pairs) return now.pairs < before.pairs;
  return now.abs_error_percent < before.abs_error_percent;
}

// Every candidate, in the order of its tooth counts.
std::vector<std::vector<int>> candidates_of(const buy_query& q) {
  std::vector<std::vector<int>> all;
  for (int a = q.from; a <= q.to; ++a) {
    if (q.count == 1) {
      all.push_back({a});
      continue;
    }
    // `b` starts at `a`, so a pair comes once, ascending, and two equal gears are allowed: 20 to
    // 22 gives 20+20, 20+21, 20+22, 21+21, 21+22 and 22+22.
    for (int b = a; b <= q.to; ++b) all.push_back({a, b});
  }
  return all;
}

void check(const buy_query& q) {
  if (q.count != 1 && q.count != 2) throw std::invalid_argument("gear buy: count is 1 or 2");
  if (q.from < 1 || q.to > common::kMaxTeeth || q.from > q.to)
    throw std::invalid_argument("gear buy: candidates out of range");
  if (q.best == 0) throw std::invalid_argument("gear buy: no candidates asked for");
  if (q.max_pairs < 1 || q.max_pairs > common::kMaxPairs)
    throw std::invalid_argument("gear buy: pairs out of range");
}

// Each worker prepares tables of its own, so the limits are divided among them, but never down to
// 0: 1000 entries over 3 threads are 333 each.
split_limits shared_limits(const split_limits& limits, unsigned threads) {
  const std::size_t n = std::max(1u, threads);
  return {std::max<std::size_t>(1, limits.table_entries / n),
          std::max<std::size_t>(1, limits.half_entries / n)};
}

}  // namespace

std::optional<std::vector<buy_pick>> chart_picks(const std::vector<int>& teeth,
                                                 const std::vector<target_ratio>& targets,
                                                 int max_pairs, double accuracy_percent,
                                                 const split_rules& rules,
                                                 const progress_fn& progress,
                                                 const split_limits& limits) {
  // One preparation serves every target. A stop here or in a pick drops the picks made so far, so
  // a caller gets one per target or nothing.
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
  // `base` and `picks` go by target index and must match. One better target is enough for a row,
  // even where the error sum comes out worse.
  for (std::size_t i = 0; i < picks.size(); ++i) {
    const buy_pick& p = picks[i];
    helps = helps || better(p, base[i]);
    if (p.within) {
      ++c.within;
      c.pairs_sum += p.pairs;
      if (!base[i].within) c.gained.push_back(i);
    }
    if (p.any) c.error_sum += p.abs_error_percent;
  }
  if (!helps) return std::nullopt;
  return c;
}

bool buy_ranks_before(const buy_candidate& a, const buy_candidate& b) {
  if (a.within != b.within) return a.within > b.within;
  // Compared at equal `within`, so both pair sums cover as many threads. The tooth counts settle
  // what is left, which keeps the order the same from run to run.
  if (a.pairs_sum != b.pairs_sum) return a.pairs_sum < b.pairs_sum;
  if (a.error_sum != b.error_sum) return a.error_sum < b.error_sum;
  return a.teeth < b.teeth;
}

buy_result find_gears_to_buy(const buy_query& q, const rules_for_list& rules,
                             const progress_fn& progress, const split_limits& limits) {
  check(q);
  buy_result result;
  const std::vector<std::vector<int>> candidates = candidates_of(q);
  // The base chart counts as one more candidate: with 9 candidates the total is 10, and after 4 of
  // them the share is (1 + 4) / 10 = 0.5.
  const double total = static_cast<double>(candidates.size()) + 1;
  const progress_fn base_progress = [&](double share) {
    return progress && progress(share / total);
  };
  std::optional<std::vector<buy_pick>> base = chart_picks(
      q.teeth, q.targets, q.max_pairs, q.accuracy_percent, rules(q.teeth), base_progress, limits);
  if (!base) {
    result.stopped = true;
    return result;
  }
  result.base = std::move(*base);
  for (const buy_pick& p : result.base) result.within_before += p.within ? 1 : 0;

  const unsigned threads =
      std::max(1u, std::min<unsigned>(q.threads, static_cast<unsigned>(candidates.size())));
  const split_limits each = shared_limits(limits, threads);
  std::vector<std::optional<buy_candidate>> rows(candidates.size());
  std::atomic<std::size_t> next{0}, done{0};
  std::atomic<bool> stop{false};
  std::mutex failure_lock;
  std::exception_ptr failure;

  // Takes candidates in turn until none is left; `asks` on the calling
  // thread, which alone asks the progress.
  auto work = [&](bool asks) {
    const progress_fn poll = [&](double) {
      if (asks && progress &&
          progress((1 + static_cast<double>(done.load(std::memory_order_relaxed))) / total))
        stop.store(true);
      return stop.load(std::memory_order_relaxed);
    };
    try {
      for (;;) {
        // The counter hands an index to one worker alone, so `rows` needs no lock.
        const std::size_t at = next.fetch_add(1);
        if (at >= candidates.size() || stop.load()) return;
        std::vector<int> teeth = q.teeth;
        for (int t : candidates[at])
          teeth.insert(std::upper_bound(teeth.begin(), teeth.end(), t), t);
        // Called from several workers at once, so `rules` must bear that; it sees the list with
        // the candidate's gears in it.
        const split_rules r = rules(teeth);
        const std::optional<split_tables> tables = prepare_split(teeth, q.max_pairs, poll, each);
        if (!tables) return;
        // Targets skipped below keep their base pick and so still count in the candidate's sums.
        std::vector<buy_pick> picks = result.base;
        for (std::size_t i = 0; i < q.targets.size(); ++i) {
          const buy_pick& b = result.base[i];
          // Nothing beats an exact train of one pair.
          if (b.within && b.pairs == 1 && b.abs_error_percent == 0.0) continue;
          // A list with more gears is within at as few pairs or fewer.
          const int up_to = b.within ? std::min(b.pairs, q.max_pairs) : q.max_pairs;
          const chart_pick p =
              pick_for_chart_prepared(*tables, q.targets[i], up_to, q.accuracy_percent, poll, r);
          if (p.stopped) return;
          picks[i] = pick_of(p);
        }
        rows[at] = score_candidate(candidates[at], result.base, picks);
        done.fetch_add(1, std::memory_order_relaxed);
        if (asks) poll(0.0);
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failure_lock);
      if (!failure) failure = std::current_exception();
      stop.store(true);
    }
  };
  std::vector<std::thread> workers;
  for (unsigned n = 1; n < threads; ++n) workers.emplace_back(work, false);
  work(true);
  for (std::thread& w : workers) w.join();
  // Tested before the stop, since a failure sets `stop` too and would otherwise pass for a stop
  // the caller asked for.
  if (failure) std::rethrow_exception(failure);
  if (stop.load()) {
    result.stopped = true;
    return result;
  }
  for (std::optional<buy_candidate>& row : rows)
    if (row) result.ranked.push_back(std::move(*row));
  const std::size_t keep = std::min(q.best, result.ranked.size());
  std::partial_sort(result.ranked.begin(), result.ranked.begin() + static_cast<long>(keep),
                    result.ranked.end(), buy_ranks_before);
  result.ranked.resize(keep);
  return result;
}

}  // namespace frontend
