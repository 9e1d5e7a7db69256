// The fast gear train search with the knobs that the program leaves at
// their defaults and the tests turn to reach every path: how the work is
// cut up between threads, how much each may gather before it is merged,
// how the last pair is found, and how threads are started.
#ifndef TOOTHSET_CLASSIC_FAST_SEARCH_H_
#define TOOTHSET_CLASSIC_FAST_SEARCH_H_

#include <cstddef>

#include "classic/search_plan.h"
#include "classic/train_search.h"
#include "util/ordered_merge.h"

namespace classic {

/// How the fast search does its work. Every setting gives the same output;
/// they differ only in speed, memory and how early a stop is seen.
struct search_options {
  /// Threads in all, the calling thread included; 0 means one per CPU that
  /// the program may run on, and then a search too small to be worth them
  /// runs on the calling thread alone. 1 never starts a thread.
  unsigned threads = 0;
  /// The CPUs that automatic threads (0 above) are planned for; 0 means
  /// those that the program may run on.
  unsigned cpus = 0;
  /// First-level pairs in one piece of work; 0 lets the search choose from
  /// the pair count and the threads.
  int first_pairs_per_item = 0;
  /// Result bytes that a thread gathers before it hands them on.
  std::size_t chunk_bytes = std::size_t{1} << 16;
  /// Result bytes that may wait to be handed on: in all the pieces of work
  /// behind the one being handed on, and again in that one. A thread waits
  /// while its piece would hold more.
  std::size_t waiting_bytes = std::size_t{1} << 24;
  /// Pieces of work started but not yet handed on, at most; 0 means four
  /// per thread.
  int window = 0;
  /// Whether the last pair of a train is found by bisection over the pairs
  /// sorted by ratio (true) or by trying every pair (false).
  bool bisect = true;
  /// How the last two levels are found; met in the middle only for trains
  /// of 3 pairs or more, an accepted range of ratios that does not hold 0,
  /// and suffix lists within kMaxSuffixes.
  meet_mode meet = meet_mode::automatic;
  /// Starts the worker threads; a thread that cannot be started leaves its
  /// work to the others, down to the calling thread alone.
  util::thread_starter start_thread = util::start_std_thread;
  /// What the searches of one run share from one train size to the next,
  /// when given: the suffixes of the middle are sorted once for the gears.
  suffix_memo* memo = nullptr;
};

/// The fast search with explicit options: otherwise as `search_trains`.
search_end search_trains_with(const gear_list& gears, const run_settings& settings, int k,
                              train_sink& sink, const stop_poll& stop,
                              const search_options& options);

/// The searches of one run, train size after train size, each as
/// `search_trains`; the suffixes that one size sorts for a gear list serve
/// the next sizes of the same gears.
class search_run {
 public:
  search_run() = default;
  /// Every search of the run with `options` (their memo aside).
  explicit search_run(const search_options& options) : options_(options) {}

  search_end operator()(const gear_list& gears, const run_settings& settings, int k,
                        train_sink& sink, const stop_poll& stop);

 private:
  search_options options_;
  suffix_memo memo_;
};

}  // namespace classic

#endif  // TOOTHSET_CLASSIC_FAST_SEARCH_H_
