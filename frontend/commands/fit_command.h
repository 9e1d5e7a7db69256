// `toothset fit` and `toothset draw`: one arrangement of a train placed on
// the lathe, with every check, its ratio and the pitch it cuts.
#ifndef TOOTHSET_FRONTEND_COMMANDS_FIT_COMMAND_H_
#define TOOTHSET_FRONTEND_COMMANDS_FIT_COMMAND_H_

#include "frontend/commands/job.h"
#include "frontend/commands/options.h"
#include "frontend/commands/report.h"

namespace frontend {

/// Places the train `o.train_text` as written on `profile`, its gears taken
/// from `j.teeth` (and the profile's axle gear), every idler counted. A
/// 1-pair train written without its idler takes the one `find` gives it
/// (best_arrangement), else, as it comes nearest, the spare gear of the
/// most room; `given` then holds it as written. Fails with a usage error
/// for a train that cannot be read, that names a gear the list does not
/// hold, or that has more pairs than a layout places; with does_not_fit for
/// a 1-pair train with no gear left to be its idler.
/// With no `profile` (a gearbox profile that describes no banjo) the train
/// is taken as written and not placed: the report tells what it cuts, at
/// --levers or, without, at each lever position (`banjo` false).
command_outcome<fit_report> run_fit(const options& o, const job& j, const lathe_profile* profile);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_COMMANDS_FIT_COMMAND_H_
