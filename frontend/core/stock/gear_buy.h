// Which gear to buy: for each candidate (one extra gear, or two), the chart
// of some threads worked out on the gear list with the candidate added,
// and the candidates ranked by what they bring.
//
// A chart's row is the pick of `pick_for_chart_prepared`. A larger list
// never makes a row worse, so each candidate starts from a floor: today's
// chart, worked out once, or for two gears the better of each gear's own
// chart. A thread whose floor is exact at one pair keeps it, and one within
// at p pairs is searched only up to p pairs. Threads of one ratio (series
// share many pitches) are searched once.
#ifndef TOOTHSET_FRONTEND_CORE_STOCK_GEAR_BUY_H_
#define TOOTHSET_FRONTEND_CORE_STOCK_GEAR_BUY_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "frontend/core/split/split_search.h"
#include "frontend/core/threads/target.h"
#include "util/worker_pool.h"

namespace frontend {

/// The candidates' tooth counts tried unless told otherwise.
inline constexpr int kDefaultCandidatesFrom = 18;
inline constexpr int kDefaultCandidatesTo = 130;
/// The last tooth count of candidates asked to end at `to` on a lathe whose
/// gear cover takes gears of at most `largest_gear` teeth (0: no limit):
/// no candidate is a gear that cannot go on.
int candidates_end(int to, int largest_gear);
/// The first tooth count of candidates asked to begin at `from` on a lathe
/// that takes no gear of fewer than `smallest_gear` teeth (0: no limit).
int candidates_begin(int from, int smallest_gear);

/// How many gears are bought at once unless told otherwise, and the most.
inline constexpr int kDefaultBuyCount = 1;
inline constexpr int kMaxBuyCount = 2;

/// What the search for a gear to buy is asked.
struct buy_query {
  std::vector<int> teeth;             ///< the gears at hand, one entry per gear
  std::vector<target_ratio> targets;  ///< the threads' ratios, in chart order
  /// Per target, the thread it is one way of cutting (a gearbox's lever
  /// positions give a thread several), ascending from 0, each thread's row
  /// then the best of its targets'; empty: each target a thread of its own.
  std::vector<std::size_t> thread_of;
  int max_pairs = 2;                  ///< trains of 1 to this many pairs
  double accuracy_percent = 0.1;      ///< as for the chart
  int from = kDefaultCandidatesFrom;  ///< the candidates' tooth counts, from <= to
  int to = kDefaultCandidatesTo;
  int count = kDefaultBuyCount;  ///< 1: one gear added; 2: two (a <= b)
  std::size_t best = 5;          ///< how many candidates to return, at least 1
  /// The threads to work on, the calling thread counted in (0 or 1: the
  /// calling thread alone). Every count gives the same result.
  unsigned threads = 1;
  /// Workers kept by the caller for its run, the others' threads taken
  /// from it; none: threads started for this search alone.
  util::worker_pool* pool = nullptr;
};

/// The rules of the search for a gear list: called once for the list at
/// hand and once per candidate's list (ascending tooth counts), on several
/// threads at once; what it returns must be safe to use from one thread.
using rules_for_list = std::function<split_rules(const std::vector<int>& teeth)>;

/// One thread's row of a chart, as the ranking sees it.
struct buy_pick {
  bool any = false;                ///< a train can be made
  bool within = false;             ///< the pick is within the accuracy
  int pairs = 0;                   ///< the pick's pairs
  double abs_error_percent = 0.0;  ///< |error| of the pick
};

/// A candidate and its chart.
struct buy_candidate {
  std::vector<int> teeth;           ///< the gear(s) added, ascending
  std::size_t within = 0;           ///< threads within the accuracy
  int pairs_sum = 0;                ///< pairs summed over the threads within
  double error_sum = 0.0;           ///< |error| percent summed over all threads
  std::vector<std::size_t> gained;  ///< the threads (indices) newly within, ascending
  /// Threads within before that come within at fewer pairs.
  std::size_t fewer_pairs = 0;
  /// Threads whose pick is otherwise better: within at as many pairs with
  /// a smaller |error|, or still not within but nearer (or a train where
  /// there was none).
  std::size_t nearer = 0;
};

/// The outcome: today's chart, and the best candidates that help, best
/// first.
struct buy_result {
  std::vector<buy_pick> base;  ///< per thread, the list as it is
  std::size_t within_before = 0;
  std::vector<buy_candidate> ranked;
  bool stopped = false;
};

/// Works out the chart of `q.targets` for the list at hand and for every
/// candidate, and returns the best `q.best` candidates that bring a thread
/// within or make a pick better (within at fewer pairs, or a smaller
/// |error| at as many); of two gears, only those in which each gear makes
/// some pick better than the other gear added alone does. Ranked by
/// buy_ranks_before. `progress` gets the share of the candidates done and is
/// asked only from the calling thread; true stops the search (`stopped` set,
/// nothing ranked). The rows are those of chart_picks on each candidate's
/// list. Each thread's tables are prepared within `limits` divided by the
/// thread count, so that all together take no more than one chart's.
///
/// The query within its ranges is the caller's promise: the command line
/// takes no count, candidates, pairs or best outside them, and the caller
/// checks `q.teeth` with searchable_teeth. One outside is a programmer's
/// error, thrown as std::invalid_argument: a tooth count out of range (in
/// `q.teeth` or `from` to `to`), pairs out of range, from > to, a count
/// other than 1 or 2, or best 0.
buy_result find_gears_to_buy(const buy_query& q, const rules_for_list& rules,
                             const progress_fn& progress, const split_limits& limits = {});

/// The chart row of each target on `teeth` as the plain loop works it out:
/// prepare_split once, then pick_for_chart_prepared per target. Nothing when
/// stopped. (The reference the tests and the benchmark compare against.)
std::optional<std::vector<buy_pick>> chart_picks(const std::vector<int>& teeth,
                                                 const std::vector<target_ratio>& targets,
                                                 int max_pairs, double accuracy_percent,
                                                 const split_rules& rules,
                                                 const progress_fn& progress,
                                                 const split_limits& limits = {});

/// Ranks one candidate's chart against the base: its row, or nothing when
/// it brings no thread within and makes no pick better.
std::optional<buy_candidate> score_candidate(std::vector<int> added,
                                             const std::vector<buy_pick>& base,
                                             const std::vector<buy_pick>& picks);

/// Whether the chart `with_both` makes some pick better than `with_one`,
/// row by row: the second gear of a pair adds something over the first.
bool adds_to(const std::vector<buy_pick>& with_both, const std::vector<buy_pick>& with_one);

/// Whether candidate `a` ranks before `b`: more threads within, then fewer
/// pairs summed over those, then a smaller sum of |error| over all threads
/// (summed in thread order), then the tooth counts compared in order.
bool buy_ranks_before(const buy_candidate& a, const buy_candidate& b);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_STOCK_GEAR_BUY_H_
