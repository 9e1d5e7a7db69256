// `toothset dial`: for each thread, where the half nut may close, by the
// lathe's thread dial.
#ifndef TOOTHSET_FRONTEND_COMMANDS_DIAL_COMMAND_H_
#define TOOTHSET_FRONTEND_COMMANDS_DIAL_COMMAND_H_

#include "frontend/commands/job.h"
#include "frontend/commands/options.h"
#include "frontend/commands/report.h"

namespace frontend {

/// Runs `dial` for the options `o` on `j`, which must have a leadscrew and
/// a dial: a row for the thread of `o.thread` (its lead of `o.starts`
/// starts), then one for each thread of its series and threads as chart
/// takes them (the default series where `o` names no thread at all), each
/// with where the half nut may close (dial_verdict_for).
command_outcome<dial_report> run_dial(const options& o, const job& j);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_COMMANDS_DIAL_COMMAND_H_
