// The search over every split of chosen gears into drivers and driven:
// the best distinct trains for a target, and the best train of each size.
//
// A train of k pairs is k driving and k driven gears of the list, no gear
// used twice; trains with the same tooth counts on each side are one train,
// and a train with one tooth count on both sides is left out (it gives the
// ratio of a shorter train). The search meets in the middle, in one of three
// ways per size, the first that fits the memory bound:
// - table: the distinct k-multisets of tooth counts sorted by product
//   (`split_tables`); the drivers are taken in that order and, for each, the
//   driven sets nearest to the drivers' product over the target are walked
//   outward as long as the error can still beat the trains kept so far;
// - halves: the tooth counts split into a low and a high half; a train is a
//   low half-train (drivers and driven among the low counts) and a high one;
//   the high half-trains of each shape are sorted by ratio, and for each low
//   half-train those nearest to what it leaves of the target are walked;
// - branch and bound over the driven sets for each set of drivers, ending
//   in the largest table below the size, in memory that does not grow with
//   the size.
// With the default limits the tables and a shape take at most about 200 MB
// each (30 gears at 10 pairs: about 170 MB in all; at 4 pairs: a few MB).
// Errors are compared exactly for exact targets, as doubles of
// `error_percent` for inexact ones. A prepared `split_tables` is only read
// by the searches, so that several may share it at once.
#ifndef TOOTHSET_FRONTEND_CORE_SPLIT_SPLIT_SEARCH_H_
#define TOOTHSET_FRONTEND_CORE_SPLIT_SPLIT_SEARCH_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "common/limits.h"
#include "frontend/core/status.h"
#include "frontend/core/threads/target.h"
#include "frontend/core/train.h"

namespace util {
class worker_pool;
}  // namespace util

namespace frontend {

/// Called now and then during a search (at least every few tens of
/// milliseconds of work) with the share of the work done, 0 to 1; returns
/// true to stop the search, which then ends promptly. May be empty.
using progress_fn = std::function<bool(double share_done)>;

/// The most trains `find_trains` returns: each kept train takes about a
/// third of a kilobyte while the search runs.
inline constexpr std::size_t kMaxBestTrains = 100000;

/// Looks at a train the search would keep: false leaves it out; true keeps
/// it, as it is or as the filter changed it (to a train of the same ratio
/// with more pairs, say, which is then ranked as such).
using train_filter = std::function<bool(train_gears& gears)>;

/// What the search counts as a train, beyond the trains of distinct tooth
/// counts on each side.
struct split_rules {
  /// Also the 1-pair trains d:d of two gears of one tooth count (1:1).
  bool equal_pair = false;
  /// Asked of each train before it is kept; empty keeps every train. With
  /// more than one thread it is called from several threads at once, so it
  /// must be safe for that (a pure function of its train is).
  train_filter filter;
};

/// What `find_trains` is asked for.
struct split_query {
  int max_pairs = 2;  ///< trains of 1 to this many pairs, 1 to 10
  /// How many trains to return, at least 1; more than kMaxBestTrains are
  /// taken as kMaxBestTrains.
  std::size_t best = 10;
  /// The threads to search on, the calling thread's work counted in: 0 or
  /// 1 searches on the calling thread alone; more searches a large size
  /// (a table of many driver sets) on that many worker threads while the
  /// calling thread asks the progress. Every count gives the same trains in
  /// the same order.
  unsigned threads = 1;
  /// Where the worker threads come from: a pool the caller keeps for many
  /// searches (it must outlive the search, and no other job may run on it
  /// meanwhile), so that they are started once; null starts them for the
  /// search alone. At most `threads` - 1 of its workers are used.
  util::worker_pool* pool = nullptr;
};

/// How the trains of one size are searched (see the top of this file).
enum class split_way { table, halves, branch_and_bound };

/// The gear list prepared for searching trains of up to `max_pairs` pairs:
/// its distinct tooth counts and, for each size that fits the memory bound,
/// every multiset of that many tooth counts sorted by product. Build it once
/// with `prepare_split` to search many targets (a chart) on one list.
struct split_tables {
  /// One multiset of a table: its product, rounded, and its value indices,
  /// `code_bits` bits each, least significant first.
  struct entry {
    double key;
    std::uint64_t code;
  };
  std::vector<int> values;  ///< the distinct tooth counts, ascending
  int code_bits = 8;        ///< the bits of one value index in a table's code
  std::vector<int> counts;  ///< how many gears of each
  int gears = 0;            ///< the number of gears
  int max_pairs = 0;        ///< the largest size prepared
  /// tables[k]: the k-multisets sorted by (key, code) when size k is searched
  /// by table, else empty. Index 0 unused.
  std::vector<std::vector<entry>> tables;
  std::vector<split_way> way;  ///< per size (index 0 unused)
  /// Per size: the number of k-multisets (saturating), for the progress.
  std::vector<double> multisets;
  /// min_product[i][r], max_product[i][r]: the least and greatest product
  /// of r tooth counts among the values from index i on (0 when there are
  /// not r of them; 1 for r = 0), as doubles, for the bounds.
  std::vector<std::vector<double>> min_product, max_product;
  /// The halves: values below index `split_at` are the low half.
  int split_at = 0;
  /// half_trains[h][c][d]: the number of half-trains of c drivers and d
  /// driven among the values of half h (0 low, 1 high).
  std::vector<std::vector<double>> half_trains[2];
};

/// The memory bounds of a preparation and a search.
struct split_limits {
  /// The most table entries kept, over all sizes together (16 bytes each).
  std::size_t table_entries = std::size_t{12} << 20;
  /// The most half-trains of one shape held at once (24 bytes each), and of
  /// multisets of one half and size.
  std::size_t half_entries = std::size_t{12} << 20;
};

/// Whether the search takes `teeth`: done when each is a tooth count from
/// 1 to common::kMaxTeeth, else failure::input ("split search: a tooth
/// count out of range"). The searches below take such teeth only: another
/// is a caller's broken promise, a programmer's error they throw for. A
/// caller whose teeth the user may have set beyond the range (a profile's
/// axle gear is bounded only by the ints) checks them here first and
/// passes the status on.
status searchable_teeth(const std::vector<int>& teeth);

/// Prepares `teeth` (tooth counts 1 to 32767, each entry one gear) for
/// trains of up to `max_pairs` (1 to 10) pairs, with tables for the sizes
/// from 1 up as long as they fit `limits.table_entries` together (up to
/// size 8 for at most 256 distinct tooth counts, else up to size 2),
/// halves for the sizes after those whose shapes fit
/// `limits.half_entries`, and branch and bound for the rest. Returns
/// nothing when `progress` stopped it. Throws std::invalid_argument for
/// inputs out of those ranges (see searchable_teeth).
std::optional<split_tables> prepare_split(const std::vector<int>& teeth, int max_pairs,
                                          const progress_fn& progress,
                                          const split_limits& limits = {});

/// What a search found: its trains, best first.
struct split_result {
  std::vector<train> trains;
  bool stopped = false;  ///< the progress stopped it
};

/// The best `query.best` distinct trains of up to `query.max_pairs` pairs
/// from `teeth` (positive tooth counts, each entry one gear), ranked by
/// |error|, then fewer pairs, then fewer idlers and more room (as the
/// filter says them, train_gears), then the smaller total of teeth, then the
/// drivers' tooth counts compared lexicographically, then the driven ones'
/// (errors compared exactly for exact targets). Sizes after one that fills
/// the list with trains giving the target exactly are not searched: no
/// longer train can rank among them. Empty when `progress` stopped the
/// search or no train can be made. Throws std::invalid_argument for teeth
/// outside 1 to 32767 (see searchable_teeth), max_pairs outside 1 to 10,
/// best 0 or a target that is not a positive ratio.
split_result find_trains(const std::vector<int>& teeth, const target_ratio& target,
                         const split_query& query, const progress_fn& progress,
                         const split_rules& rules = {});
/// The same on a prepared list; `query.max_pairs` at most `tables.max_pairs`.
/// (A name of its own, so that `find_trains` stays one function.)
split_result find_trains_prepared(const split_tables& tables, const target_ratio& target,
                                  const split_query& query, const progress_fn& progress,
                                  const split_rules& rules = {});

/// The train a chart row shows.
struct chart_pick {
  std::optional<train> pick;  ///< none when no train can be made or it was stopped
  bool within = false;        ///< within the accuracy asked
  bool stopped = false;       ///< the progress stopped the search
};

/// For one chart row, on a prepared list: among the trains of the fewest
/// pairs whose |error| is within `accuracy_percent` (|error_percent| <=
/// it), the one with the least |error|; when no train of up to `max_pairs`
/// (at most `tables.max_pairs`) is within, the one with the least |error|
/// of all. Ties are broken as in `find_trains`; `threads` and `pool` as in
/// `split_query`.
chart_pick pick_for_chart_prepared(const split_tables& tables, const target_ratio& target,
                                   int max_pairs, double accuracy_percent,
                                   const progress_fn& progress, const split_rules& rules = {},
                                   unsigned threads = 1, util::worker_pool* pool = nullptr);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_SPLIT_SPLIT_SEARCH_H_
