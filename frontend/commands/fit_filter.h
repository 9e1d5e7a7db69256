// The search's filters of the lathe: trains that take the axle's fixed
// gear, and trains that fit. They tie the lathe to the split search, so
// they stand here, above both.
#ifndef TOOTHSET_FRONTEND_COMMANDS_FIT_FILTER_H_
#define TOOTHSET_FRONTEND_COMMANDS_FIT_FILTER_H_

#include <vector>

#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_layout.h"
#include "frontend/core/split/split_search.h"

namespace frontend {

/// The search's filter with an axle gear (`axle_gear` teeth, above 0) and
/// no `--fit`, whether or not the lathe's profile is whole: keeps a train
/// whose drivers hold the axle gear, and one that takes it as a mesh
/// (takes_axle_mesh), widened by that pair, when it then has at most
/// `max_pairs` pairs.
train_filter axle_gear_filter(int axle_gear, const std::vector<int>& teeth, int max_pairs);

/// The search's filter for `--fit`: keeps a train when fitting_arrangement
/// finds one, widened as it says. `teeth` must hold the axle gear when the
/// profile has one; an idler that is a compound part's gear goes on with
/// its partner (`partners`, idle_partners). Pure, so several threads may
/// call it at once.
train_filter fit_filter(const lathe_profile& p, const std::vector<int>& teeth,
                        std::vector<idle_partner> partners = {});

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_COMMANDS_FIT_FILTER_H_
