// Which arrangement of a train's gears fits on the lathe, and the search's
// filter that keeps only trains that fit.
#ifndef TOOTHSET_FRONTEND_CORE_LATHE_TRAIN_FIT_H_
#define TOOTHSET_FRONTEND_CORE_LATHE_TRAIN_FIT_H_

#include <optional>
#include <span>
#include <vector>

#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_layout.h"
#include "frontend/core/split/split_search.h"

namespace frontend {

/// The gears of `teeth` (ascending, each entry one gear) less those of the
/// train, ascending: what may serve as an idler or be added.
std::vector<int> spare_gears(const std::vector<int>& teeth, std::span<const int> drivers,
                             std::span<const int> driven);

/// The arrangement of a train (its drivers and driven as found, ascending,
/// the profile's axle gear among the drivers when the profile has one) that
/// fits on `p` with the most room: the train as it is, or else the train
/// widened by pairs x:x of two spare gears of one tooth count (a compound
/// that acts as an idler and reaches further), the fewest added pairs first
/// and then the fewest teeth, up to kMaxLayoutPairs pairs in all. A train
/// whose drivers do not hold the profile's axle gear goes on as the train
/// with the pair axle gear : a list gear of its count (see
/// takes_axle_mesh); nothing when it cannot, or when none fits.
std::optional<train_arrangement> fitting_arrangement(const lathe_profile& p,
                                                     const std::vector<int>& teeth,
                                                     std::span<const int> drivers,
                                                     std::span<const int> driven);

/// How near a train comes to fitting on `p`: of every order of its drivers
/// and driven (as fitting_arrangement takes them, the axle gear kept first)
/// and, for 1 pair, every tooth count of a spare gear as its idler, the one
/// placed with the most room, as place_train places it (the first of equal
/// room). Nothing when the profile has an axle gear the drivers do not
/// hold, the sizes do not match, a 1-pair train has no spare gear, or it
/// has more than kMaxLayoutPairs pairs.
std::optional<train_layout> nearest_layout(const lathe_profile& p, const std::vector<int>& teeth,
                                           std::span<const int> drivers,
                                           std::span<const int> driven);

/// Whether a train of `drivers` and `driven` whose drivers do not hold
/// `axle_gear` (the teeth of the gear fixed on the driving axle; 0: none)
/// can take it as one more pair, the axle gear meshing a gear of the list
/// of its count: `teeth` (which holds the axle gear as
/// one more gear) has two of that count beyond what the train uses. A mesh
/// of one count gives 1:1, so the ratio stays.
bool takes_axle_mesh(int axle_gear, const std::vector<int>& teeth, std::span<const int> drivers,
                     std::span<const int> driven);

/// The search's filter with an axle gear (`axle_gear` teeth, above 0) and
/// no `--fit`, whether or not the lathe's profile is whole: keeps a train
/// whose drivers hold the axle gear, and one that takes it as a mesh
/// (takes_axle_mesh), widened by that pair, when it then has at most
/// `max_pairs` pairs.
train_filter axle_gear_filter(int axle_gear, const std::vector<int>& teeth, int max_pairs);

/// The search's filter for `--fit`: keeps a train when fitting_arrangement
/// finds one, widened as it says. `teeth` must hold the axle gear when the
/// profile has one. Pure, so several threads may call it at once.
train_filter fit_filter(const lathe_profile& p, const std::vector<int>& teeth);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_LATHE_TRAIN_FIT_H_
