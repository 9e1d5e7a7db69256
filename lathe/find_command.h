// `toothset find`: the best distinct trains for one target, as a table or
// as CSV.
#ifndef TOOTHSET_LATHE_FIND_COMMAND_H_
#define TOOTHSET_LATHE_FIND_COMMAND_H_

#include "lathe/command_line.h"
#include "lathe/job.h"

namespace lathe {

/// The target of `o` (its thread, which needs `j.leadscrew`, or its ratio)
/// behind `j.fixed`.
target_ratio find_target(const options& o, const job& j);

/// Runs `find` for the options `o` on `j`: asks `search` for the best
/// `o.best` trains and writes them, those beyond `o.accuracy` left out (or,
/// when none is within, the nearest one with a note saying so). A thread
/// target needs `j.leadscrew`. `progress` is handed to the search.
command_result run_find(const options& o, const job& j, const search_functions& search,
                        const progress_fn& progress);

}  // namespace lathe

#endif  // TOOTHSET_LATHE_FIND_COMMAND_H_
