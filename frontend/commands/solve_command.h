// `toothset solve`: from one known setting (a train, a lever position and
// the thread it cut) the leadscrew's pitch or the gearbox's ratio there.
#ifndef TOOTHSET_FRONTEND_COMMANDS_SOLVE_COMMAND_H_
#define TOOTHSET_FRONTEND_COMMANDS_SOLVE_COMMAND_H_

#include "frontend/commands/job.h"
#include "frontend/commands/options.h"
#include "frontend/commands/report.h"

namespace frontend {

/// Works out, from the train `o.train_text` that cut `o.cut`:
/// - without --levers, on a lathe without a box, the leadscrew's pitch:
///   lead / (train ratio x fixed gearing);
/// - with --levers at a position the box gives by its ratio alone
///   ("gearbox-ratio:"), the leadscrew's pitch through that ratio;
/// - with --levers elsewhere (a position the plate prints, or one it does
///   not have), the box's ratio there on the job's leadscrew: lead /
///   (leadscrew lead x fixed x train ratio), beside the plate's where it has
///   the position.
/// Fails with a usage error for a train that cannot be read, --levers on a
/// lathe without a box where no leadscrew is known, or a gearbox lathe
/// without --levers.
command_outcome<solve_report> run_solve(const options& o, const job& j);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_COMMANDS_SOLVE_COMMAND_H_
