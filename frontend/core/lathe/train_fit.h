// Which arrangement of a train's gears fits on the lathe, widened where it
// cannot go on as it is.
#ifndef TOOTHSET_FRONTEND_CORE_LATHE_TRAIN_FIT_H_
#define TOOTHSET_FRONTEND_CORE_LATHE_TRAIN_FIT_H_

#include <optional>
#include <span>
#include <vector>

#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_layout.h"

namespace frontend {

/// The gears of `teeth` (ascending, each entry one gear) less those of the
/// train, ascending: what may serve as an idler or be added.
std::vector<int> spare_gears(const std::vector<int>& teeth, std::span<const int> drivers,
                             std::span<const int> driven);

/// The arrangement of a train (drivers and driven ascending, the profile's
/// axle gear among the drivers when it has one) that fits on `p` with the
/// most room; else the train widened by pairs x:x of spare gears of one
/// count (a compound that turns nothing but reaches further), the fewest
/// added pairs first, then the fewest teeth, up to kMaxLayoutPairs pairs.
/// A train without the axle gear goes on behind a mesh of it with a list
/// gear of its count (takes_axle_mesh). An idler that is a compound part's
/// gear by `partners` (their `loose` the list's gears outside parts) goes
/// on with its idle partner. Nothing when none fits.
std::optional<train_arrangement> fitting_arrangement(const lathe_profile& p,
                                                     const std::vector<int>& teeth,
                                                     std::span<const int> drivers,
                                                     std::span<const int> driven,
                                                     std::span<const idle_partner> partners = {});

/// `partners` as the list's (their `loose` the list's gears outside
/// parts) less the gears the train `drivers` over `driven` takes: what
/// best_arrangement asks of its spare gears. Empty when `partners` is.
std::vector<idle_partner> spare_partners(std::span<const idle_partner> partners,
                                         std::span<const int> drivers, std::span<const int> driven);

/// How near a train comes to fitting on `p`: of every order of its drivers
/// and driven (as fitting_arrangement takes them, the axle gear kept first)
/// and, for 1 pair, every tooth count of a spare gear as its idler, the one
/// placed with the most room, as place_train places it (the first of equal
/// room). Nothing when the profile has an axle gear the drivers do not
/// hold, the sizes do not match, a 1-pair train has no spare gear, or it
/// has more than kMaxLayoutPairs pairs. An idler that is a compound part's
/// gear by `partners` (as fitting_arrangement's) stands with its partner.
std::optional<train_layout> nearest_layout(const lathe_profile& p, const std::vector<int>& teeth,
                                           std::span<const int> drivers,
                                           std::span<const int> driven,
                                           std::span<const idle_partner> partners = {});

/// Whether a train whose drivers do not hold `axle_gear` (0: none) can
/// take it as one more pair, 1:1 with a gear of its count: `teeth` (the
/// axle gear among them) holds two of that count beyond what the train uses.
bool takes_axle_mesh(int axle_gear, const std::vector<int>& teeth, std::span<const int> drivers,
                     std::span<const int> driven);

/// The tooth counts of which `teeth` (ascending) holds two gears or more,
/// ascending: what a train may be widened by.
std::vector<int> repeated_counts(const std::vector<int>& teeth);

/// fitting_arrangement's verdict, found sooner: the first arrangement that
/// fits, widened as fitting_arrangement would widen it, with `repeated`
/// the repeated_counts of `teeth`, the idlers' partners as there. What the
/// search's filter asks.
std::optional<train_arrangement> first_fitting_arrangement(
    const lathe_profile& p, const std::vector<int>& teeth, const std::vector<int>& repeated,
    std::span<const int> drivers, std::span<const int> driven,
    std::span<const idle_partner> partners = {});

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_LATHE_TRAIN_FIT_H_
