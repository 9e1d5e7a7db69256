// The split search on several threads: the drivers of a large table cut
// into runs that workers take in turn, each into a kept list of its own,
// the lists then merged into one, the same as one thread would keep.
#ifndef TOOTHSET_FRONTEND_CORE_SPLIT_SPLIT_WORKERS_H_
#define TOOTHSET_FRONTEND_CORE_SPLIT_SPLIT_WORKERS_H_

#include <cstddef>

#include "frontend/core/split/split_kept.h"
#include "frontend/core/split/split_search.h"
#include "frontend/core/split/split_ticker.h"
#include "frontend/core/split/train_rank.h"
#include "util/worker_pool.h"

namespace frontend::split_detail {

/// The fewest driver sets of a table that are worth more than one thread.
inline constexpr std::size_t kEntriesForThreads = std::size_t{1} << 17;

/// Searches size `k` (a table) on the calling thread and up to `threads` - 1
/// worker threads into `kept`, with the outcome of `sweep_table` over the
/// whole table on one thread. The calling thread's walk asks `tk` as one
/// thread's does, the workers' work counted on it, and stops the workers
/// when it says stop. When no thread can be started, the calling thread
/// searches alone. The workers are lent by `pool` (as many of its as it
/// has, up to `threads` - 1), or, when it is null, started for this search
/// alone. An exception of a worker is thrown here once all have ended. The
/// filter of `kept` is called from the threads at once.
void sweep_table_on_threads(const split_tables& t, const rank_target& target, int k,
                            kept_trains& kept, ticker& tk, unsigned threads,
                            util::worker_pool* pool);

}  // namespace frontend::split_detail

#endif  // TOOTHSET_FRONTEND_CORE_SPLIT_SPLIT_WORKERS_H_
