// `toothset buy`: which gear (or two) to buy, so that more threads of a
// chart come within the accuracy.
#ifndef TOOTHSET_FRONTEND_COMMANDS_BUY_COMMAND_H_
#define TOOTHSET_FRONTEND_COMMANDS_BUY_COMMAND_H_

#include "frontend/commands/job.h"
#include "frontend/commands/options.h"
#include "frontend/commands/report.h"

namespace frontend {

/// Runs `buy` for the options `o` on `j`, which must have a leadscrew: the
/// threads as `chart` takes them (kDefaultChartSeries when `o` names
/// neither series nor threads, which the report names), charted with the gears at hand and with
/// each candidate of `o.buy_from` to `o.buy_to` teeth (one gear, or two
/// with `o.buy_count` 2) added, through `search.buy` (find_gears_to_buy on
/// the calling thread when it is empty); the best `o.best` candidates that
/// help, ranked, each with the names of the threads it brings within, the
/// counts of those it makes better otherwise, and how many of each gear's
/// tooth count the gear list already holds.
/// `progress` gets the share of the work done. Fails with a usage error
/// for a thread whose ratio is out of range, with the input failure of
/// searchable_teeth for teeth the search does not take, and as stopped when
/// the search was stopped.
command_outcome<buy_report> run_buy(const options& o, const job& j, const search_functions& search,
                                    const progress_fn& progress);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_COMMANDS_BUY_COMMAND_H_
