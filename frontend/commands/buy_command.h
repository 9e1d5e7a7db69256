// `toothset buy`: which gear (or two) to buy, so that more threads of a
// chart come within the accuracy.
#ifndef TOOTHSET_FRONTEND_COMMANDS_BUY_COMMAND_H_
#define TOOTHSET_FRONTEND_COMMANDS_BUY_COMMAND_H_

#include "frontend/commands/job.h"
#include "frontend/commands/options.h"
#include "frontend/commands/report.h"

namespace frontend {

/// Runs `buy` on `j`, which has a leadscrew: charts the threads as `chart`
/// does, with the gears at hand and then with each candidate of
/// `o.buy_from` to `o.buy_to` teeth added (one gear, or two for
/// `o.buy_count` 2), through `search.buy` (find_gears_to_buy on this
/// thread when it is empty), and reports the best `o.best` candidates that
/// help: the threads each brings within, how many it betters otherwise,
/// and how many of its tooth count the list holds already. Fails as
/// run_chart does.
command_outcome<buy_report> run_buy(const options& o, const job& j, const search_functions& search,
                                    const progress_fn& progress);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_COMMANDS_BUY_COMMAND_H_
