// How a whole chart is searched, in the program and in the web page alike:
// its rows all search the same gears for the same sizes, so the gears'
// tables are prepared once, at the first row, and kept for the others.
#ifndef TOOTHSET_FRONTEND_CLI_CHART_PICK_H_
#define TOOTHSET_FRONTEND_CLI_CHART_PICK_H_

#include <memory>

#include "frontend/commands/job.h"
#include "util/worker_pool.h"

namespace frontend {

/// The search of a chart's row, as search_functions::pick takes it.
using chart_pick_function = decltype(search_functions::pick);

/// A pick for the rows of one chart, on `threads` threads with `pool`'s
/// workers (null: on the calling thread alone), which it keeps alive. The
/// tables of a list of gears are prepared at the first row picked from it,
/// whose progress that counts as the start of; a stop during the
/// preparation is that row's stop.
chart_pick_function chart_pick_prepared_once(unsigned threads,
                                             std::shared_ptr<util::worker_pool> pool);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CLI_CHART_PICK_H_
