// The checks of a placed train, as report rows: whether its chain closes,
// the banjo carries its studs, the cover takes its gears, each stud's reach
// and angle, the end gears' planes, and each clearance rule of the chain.
#ifndef TOOTHSET_FRONTEND_CORE_LATHE_LAYOUT_CHECKS_H_
#define TOOTHSET_FRONTEND_CORE_LATHE_LAYOUT_CHECKS_H_

#include <span>
#include <vector>

#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_chain.h"
#include "frontend/core/lathe/train_layout.h"

namespace frontend {

/// Whether the chain of links spanning `span` closes between the axle and
/// the leadscrew, about the `studs` studs.
layout_check meets_check(const lathe_profile& p, int studs, const chain_span& span);

/// Whether the banjo, carrying `carried` studs, carries the `needed`.
layout_check studs_check(int needed, int carried);

/// The checks of a train of more pairs than any layout places.
std::vector<layout_check> unplaceable_checks(const lathe_profile& p, int pairs);

/// Whether a gear of `teeth` goes under the profile's gear cover.
bool under_cover(const lathe_profile& p, int teeth);

/// Whether every gear goes under a cover that takes at most `largest`
/// teeth: about the gears of more, or when none has more, the largest gear.
layout_check cover_check(const std::vector<mounted_gear>& gears, int largest);

/// Whether every gear of `c` but the fixed axle gear has its root circle
/// clear of its shaft: about the gears that have not, or when all have, the
/// gear nearest its shaft; measured as the gear's root diameter against its
/// shaft's.
layout_check bore_check(const lathe_profile& p, const gear_chain& c);

/// Appends to `checks` the checks of `c` with its studs at `studs`: each
/// stud's reach, each stud's angle (on a banjo that does not turn all the
/// way), the end gears' planes (where a shaft does not take every plane),
/// then a check for each of `rules` in order. The least slack of them and
/// `room`.
double add_placed_checks(const lathe_profile& p, const gear_chain& c,
                         std::span<const clearance_rule> rules, const std::vector<point>& studs,
                         double room, std::vector<layout_check>& checks);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_LATHE_LAYOUT_CHECKS_H_
