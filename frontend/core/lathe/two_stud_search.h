// Where the two studs of a chain stand with the most room. The chain from
// the axle to the leadscrew is a linkage with one free movement: stud 2
// swings on its circle about the leadscrew and stud 1 follows on its circle
// about the axle. The search sweeps that movement twice, once led by each
// stud (where one stud's place runs fast as its circles come tangent, the
// other's runs slowly), and refines the best samples.
#ifndef TOOTHSET_FRONTEND_CORE_LATHE_TWO_STUD_SEARCH_H_
#define TOOTHSET_FRONTEND_CORE_LATHE_TWO_STUD_SEARCH_H_

#include <limits>

#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_chain.h"
#include "frontend/core/lathe/train_layout.h"

namespace frontend {

/// A place of two studs and the room it leaves.
struct two_stud_place {
  double room = kNoBound;
  point stud1, stud2;
};

/// The place of a two-stud chain `c` with needs `n` with the most room,
/// to within about 0.01 mm, when that is at least `floor`; else something
/// below `floor` (kNoBound when no place reaches it). A place with `enough`
/// room may be taken at once. Where its room is at least `floor`, the place
/// and its room do not depend on `floor`. Posts in one slot stand on one
/// line through the leadscrew's centre: a few places, each tried.
two_stud_place best_two_stud_place(const lathe_profile& p, const gear_chain& c,
                                   const chain_needs& n, double floor,
                                   double enough = std::numeric_limits<double>::infinity());

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_LATHE_TWO_STUD_SEARCH_H_
