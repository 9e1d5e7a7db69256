// Trains that do not fit on the lathe, placed as near as they come: the
// train a search without --fit would have given, to show what the fit
// costs and what would help.
#ifndef TOOTHSET_FRONTEND_COMMANDS_NEAR_MISS_H_
#define TOOTHSET_FRONTEND_COMMANDS_NEAR_MISS_H_

#include <optional>

#include "frontend/commands/job.h"
#include "frontend/commands/options.h"
#include "frontend/commands/report.h"
#include "frontend/core/lathe/train_layout.h"
#include "frontend/core/train.h"

namespace frontend {

/// The most a train may miss the fit by, in mm, for a chart or `find
/// --fit` to name it as a near miss.
inline constexpr double kNearMissMm = 2.0;

/// `t` as near as it comes to fitting on `j.profile`, when no arrangement
/// of it fits; a 1-pair train with no spare gear to be its idler as
/// `no_idler`; nothing when one fits, or when it cannot be placed at all
/// otherwise (the axle gear missing from its drivers).
std::optional<misfit_train> misfit_of(const job& j, const train& t);

/// The same, only when it misses by less than kNearMissMm: every check that
/// fails is short by less than that, and the banjo carries its studs.
std::optional<misfit_train> near_miss_of(const job& j, const train& t);

/// The rules of the search of `o` on `j` as without --fit: the trains a
/// user would have been given.
split_rules rules_without_fit(const options& o, const job& j);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_COMMANDS_NEAR_MISS_H_
