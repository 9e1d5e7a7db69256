// The program's search. It writes exactly what the literal search writes,
// in the same order, by doing the same floating-point operations on every
// train it accepts, but it does far less work to find them:
//
// - The running product of a train depends only on its earlier pairs, so
//   it is carried down a depth-first walk over the levels instead of being
//   formed afresh for every train; a pair that shares a gear with an
//   earlier level, or that can never mesh (a gear of no teeth, a ratio of
//   exactly 1), cuts off everything below it at once (app/search_walk).
// - The accepted train ratios, the pair tables and the pairs sorted by
//   ratio are worked out once per search (app/search_plan).
// - With several cores, pieces of the first level are shared out between
//   threads and their lines handed on in order (app/ordered_merge). Each
//   piece may hold only so much waiting, so memory stays flat however many
//   trains are accepted.
#include "classic/fast_search.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "classic/search_plan.h"
#include "classic/search_walk.h"
#include "platform/cpus.h"

namespace classic {
namespace {

// A search with automatic threads that is smaller than this runs on the
// calling thread: starting threads would cost more than it saves.
constexpr double kSmallSearch = 200000;
// A piece of work for a thread should be at least this big, so that
// handing it over costs little beside it, and there should be this many
// pieces per thread, so that the threads finish together.
constexpr double kSmallPiece = 100000;
constexpr int kPiecesPerThread = 16;

// First-level pairs per piece of work.
int pairs_per_piece(const search_plan& plan, const search_options& options, unsigned threads) {
  if (threads <= 1 || plan.k == 1) return std::max(plan.pairs, 1);
  int per_piece = options.first_pairs_per_item;
  if (per_piece > 0) return per_piece;
  const int nthreads = static_cast<int>(threads);
  per_piece = (plan.pairs + nthreads * kPiecesPerThread - 1) / (nthreads * kPiecesPerThread);
  const double per_first_pair = work_below_first(plan);
  if (per_piece * per_first_pair < kSmallPiece) {
    const int enough = static_cast<int>(std::min(1e9, std::ceil(kSmallPiece / per_first_pair)));
    per_piece = std::min(enough, (plan.pairs + nthreads - 1) / nthreads);
  }
  return std::max(per_piece, 1);
}

}  // namespace

search_end search_trains_with(const gear_list& gears, const run_settings& settings, int k,
                              train_sink& sink, const stop_poll& stop,
                              const search_options& options) {
  if (gears.count < 2 || k < 1 || k > common::kMaxPairs) return search_end::finished;
  if (stop()) return search_end::key;
  if (accepts_nothing(settings)) return search_end::finished;

  search_plan plan = make_plan(gears, settings, k, options.bisect);
  if (plan.low_ratio > plan.high_ratio) return search_end::finished;  // no ratio is accepted
  unsigned threads = options.threads;
  if (threads == 0) {
    threads = options.cpus > 0 ? options.cpus : platform::usable_cpu_count();
    if (k < 2 || work_below_first(plan) * static_cast<double>(plan.live_pairs) < kSmallSearch)
      threads = 1;
  }
  if (k == 1 || plan.pairs < 2) threads = 1;
  if (!plan_meeting(plan, options.meet, threads, stop, &gears, options.memo))
    return search_end::key;

  const int per_piece = pairs_per_piece(plan, options, threads);
  util::merge_options merge;
  merge.pieces = (plan.pairs + per_piece - 1) / per_piece;
  merge.threads = std::min(threads, static_cast<unsigned>(merge.pieces));
  merge.window = options.window > 0 ? options.window : static_cast<int>(merge.threads * 4);
  merge.chunk_bytes = std::max<std::size_t>(options.chunk_bytes, 1);
  merge.waiting_bytes = std::max<std::size_t>(options.waiting_bytes, 1);
  merge.start_thread = options.start_thread ? options.start_thread : util::start_std_thread;

  // One walk for each thread slot, kept from piece to piece; each is used
  // only by its own slot (the last one for a failed piece done again on
  // the calling thread in the middle of its own).
  std::vector<std::unique_ptr<train_walk>> walks(std::max(merge.threads, 1u) + 1);
  const util::merge_end end = util::ordered_merge(
      merge,
      [&](int piece, util::chunk_writer& out) {
        std::unique_ptr<train_walk>& walk = walks[static_cast<std::size_t>(out.thread_slot())];
        if (!walk) walk = std::make_unique<train_walk>(plan);
        const int begin = piece * per_piece;
        return walk->run(begin, std::min(plan.pairs, begin + per_piece), out);
      },
      [&](std::string_view lines, std::uint64_t count) { return sink.accept(lines, count); }, stop);
  if (options.memo) keep_suffixes(plan, gears, *options.memo);
  switch (end) {
    case util::merge_end::finished:
      return search_end::finished;
    case util::merge_end::stopped:
      return search_end::key;
    case util::merge_end::refused:
      break;
  }
  return search_end::sink_failed;
}

search_end search_trains(const gear_list& gears, const run_settings& settings, int k,
                         train_sink& sink, const stop_poll& stop) {
  return search_trains_with(gears, settings, k, sink, stop, search_options{});
}

search_end search_run::operator()(const gear_list& gears, const run_settings& settings, int k,
                                  train_sink& sink, const stop_poll& stop) {
  search_options options = options_;
  options.memo = &memo_;
  return search_trains_with(gears, settings, k, sink, stop, options);
}

}  // namespace classic
