// The split search's entry points: the checks, the preparation and the
// search of one size after the other into one kept list.
#include "frontend/core/split/split_search.h"

#include <algorithm>
#include <stdexcept>

#include "frontend/core/split/split_kept.h"
#include "frontend/core/split/split_prepare.h"
#include "frontend/core/split/split_ticker.h"
#include "frontend/core/split/split_walk.h"
#include "frontend/core/split/split_workers.h"
#include "frontend/core/split/train_rank.h"

namespace frontend {
namespace {

using split_detail::kept_trains;
using split_detail::ticker;

// Adds the trains of `k` pairs to `kept`.
void search_size(const split_tables& t, const rank_target& target, int k, kept_trains& kept,
                 ticker& tk, const split_rules& rules, unsigned threads, util::worker_pool* pool) {
  // A train of k pairs takes 2k separate gears, so with 5 gears k = 3 returns here and leaves
  // `kept` as it was.
  if (2 * k > t.gears) return;
  split_detail::size_walk w(t, target, k, kept, tk);
  switch (t.way[k]) {
    case split_way::table:
      // Below kEntriesForThreads entries the table is swept here whatever `threads` says. The
      // threaded branch leaves `w` idle, since each thread builds a walk of its own.
      if (threads > 1 && t.tables[k].size() >= split_detail::kEntriesForThreads)
        split_detail::sweep_table_on_threads(t, target, k, kept, tk, threads, pool);
      else
        split_detail::sweep_table(w, 0, t.tables[k].size());
      break;
    case split_way::halves:
      split_detail::search_halves(w);
      break;
    case split_way::branch_and_bound:
      split_detail::search_branch_and_bound(w);
      break;
  }
  if (k == 1 && rules.equal_pair) {
    // The table sweep rejects a driven value that is among the drivers, so d:d has to be offered
    // separately. Teeth 20, 20, 30 give counts 2 and 1, so only 20:20 is offered.
    for (std::size_t i = 0; i < t.values.size(); ++i) {
      if (t.counts[i] < 2) continue;
      w.drivers[0] = w.driven[0] = static_cast<int>(i);
      w.offer();
    }
  }
}

void check_prepared(const split_tables& tables, int max_pairs) {
  split_detail::check_pairs(max_pairs);
  if (max_pairs > tables.max_pairs)
    throw std::invalid_argument("split search: more pairs than prepared");
}

void check_best(std::size_t best) {
  if (best == 0) throw std::invalid_argument("split search: no trains asked for");
}

// The share of a combined preparation and search spent preparing.
double preparation_share(const split_tables& t, int max_pairs) {
  // Units of 300 for the tables and 700 for the search give 0.3. When both are zero the share is 0
  // rather than the NaN of 0/0.
  const double a = split_detail::table_units(t);
  const double b = split_detail::search_units(t, max_pairs);
  return a + b > 0 ? a / (a + b) : 0.0;
}

}  // namespace

status searchable_teeth(const std::vector<int>& teeth) {
  for (int t : teeth)
    if (t < 1 || t > common::kMaxTeeth)
      return status::input("split search: a tooth count out of range");
  return status::done();
}

std::optional<split_tables> prepare_split(const std::vector<int>& teeth, int max_pairs,
                                          const progress_fn& progress, const split_limits& limits) {
  split_detail::check_teeth(teeth);
  split_detail::check_pairs(max_pairs);
  split_tables t = split_detail::survey(teeth, max_pairs, limits);
  ticker tk(progress, 0.0, 1.0, split_detail::table_units(t));
  return split_detail::build_tables(std::move(t), tk);
}

split_result find_trains_prepared(const split_tables& tables, const target_ratio& target,
                                  const split_query& query, const progress_fn& progress,
                                  const split_rules& rules) {
  check_prepared(tables, query.max_pairs);
  check_best(query.best);
  const rank_target rt = make_rank_target(target);
  split_result result;
  ticker tk(progress, 0.0, 1.0, split_detail::search_units(tables, query.max_pairs));
  // Asks once before the kept list is made, so a caller can stop at share 0 and gets an empty
  // result.
  if (!tk.ask()) {
    result.stopped = true;
    return result;
  }
  kept_trains kept(rt, std::min(query.best, kMaxBestTrains), rules);
  // Once the kept trains are all exact, a longer train ranks after each.
  for (int k = 1; k <= query.max_pairs && !tk.stopped() && !kept.settled(); ++k)
    search_size(tables, rt, k, kept, tk, rules, query.threads, query.pool);
  // A stop can fall in the middle of a size, with better trains still unseen, so the kept trains
  // are dropped rather than returned as the best.
  if (tk.stopped()) {
    result.stopped = true;
    return result;
  }
  for (const scored_train& st : kept.ranked()) result.trains.push_back(to_train(rt, st));
  return result;
}

split_result find_trains(const std::vector<int>& teeth, const target_ratio& target,
                         const split_query& query, const progress_fn& progress,
                         const split_rules& rules) {
  // Every argument is checked before any work.
  split_detail::check_teeth(teeth);
  split_detail::check_pairs(query.max_pairs);
  // Called only for what it throws on a bad target; the search below builds the one it uses.
  make_rank_target(target);
  check_best(query.best);
  split_tables t = split_detail::survey(teeth, query.max_pairs, {});
  // Taken from the survey, before the tables exist, because the ticker needs its upper end at
  // construction.
  const double w = preparation_share(t, query.max_pairs);
  ticker tk(progress, 0.0, w, split_detail::table_units(t));
  std::optional<split_tables> ready = split_detail::build_tables(std::move(t), tk);
  if (!ready) return {{}, true};
  // Maps the search's own 0 to 1 onto what the preparation left: with w = 0.3, s = 0.5 is reported
  // as 0.65. The wrapper itself is never empty, so it tests `progress` before calling it.
  const progress_fn rest = [&progress, w](double s) {
    return progress && progress(w + (1 - w) * s);
  };
  return find_trains_prepared(*ready, target, query, rest, rules);
}

chart_pick pick_for_chart_prepared(const split_tables& tables, const target_ratio& target,
                                   int max_pairs, double accuracy_percent,
                                   const progress_fn& progress, const split_rules& rules,
                                   unsigned threads, util::worker_pool* pool) {
  check_prepared(tables, max_pairs);
  const rank_target rt = make_rank_target(target);
  chart_pick result;
  ticker tk(progress, 0.0, 1.0, split_detail::search_units(tables, max_pairs));
  if (!tk.ask()) {
    result.stopped = true;
    return result;
  }
  // One list of one train serves all sizes, so a longer train displaces a shorter one only by
  // ranking ahead of it.
  kept_trains kept(rt, 1, rules);
  for (int k = 1; k <= max_pairs; ++k) {
    search_size(tables, rt, k, kept, tk, rules, threads, pool);
    if (tk.stopped()) {
      result.stopped = true;
      return result;
    }
    const std::vector<scored_train> best = kept.ranked();
    if (!best.empty()) {
      train first = to_train(rt, best.front());
      // Earlier sizes left nothing within, so a train within here came from this size, and longer
      // ones are not searched. With 0.5 percent asked, a best of 0.8 at one pair and 0.3 at two
      // returns at k = 2, even if three pairs could come nearer.
      if (within(first, accuracy_percent)) {
        result.pick = std::move(first);
        result.within = true;
        return result;
      }
    }
  }
  const std::vector<scored_train> best = kept.ranked();
  if (!best.empty()) result.pick = to_train(rt, best.front());
  return result;
}

}  // namespace frontend
