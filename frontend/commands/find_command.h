// `toothset find`: the best distinct trains for one target.
#ifndef TOOTHSET_FRONTEND_COMMANDS_FIND_COMMAND_H_
#define TOOTHSET_FRONTEND_COMMANDS_FIND_COMMAND_H_

#include "frontend/commands/job.h"
#include "frontend/commands/options.h"
#include "frontend/commands/report.h"

namespace frontend {

/// The target of `o` (its thread, which needs `j.leadscrew`, or its ratio)
/// behind `j.fixed`.
target_ratio find_target(const options& o, const job& j);

/// Runs `find` for the options `o` on `j`: asks `search` for the best
/// `o.best` trains and reports them, those beyond `o.accuracy` left out
/// (or, when none is within, the nearest one, `none_within` set). A thread
/// target needs `j.leadscrew`. `progress` is handed to the search. Fails
/// with a usage error for a target whose ratio is out of range, with the
/// input failure of searchable_teeth for teeth the search does not take,
/// and as stopped when the search was stopped.
command_outcome<find_report> run_find(const options& o, const job& j,
                                      const search_functions& search, const progress_fn& progress);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_COMMANDS_FIND_COMMAND_H_
