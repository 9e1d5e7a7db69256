// Where the studs of a chain stand: on one stud where two circles meet, on
// two a search over stud 2's banjo angle; each place with the room the
// chain's clearance rules leave it.
#ifndef TOOTHSET_FRONTEND_CORE_LATHE_STUD_PLACES_H_
#define TOOTHSET_FRONTEND_CORE_LATHE_STUD_PLACES_H_

#include <vector>

#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_chain.h"
#include "frontend/core/lathe/train_layout.h"

namespace frontend {

/// A point's banjo angle about the leadscrew, in radians.
double banjo_angle(point s);
/// The distance between two points.
double dist(point a, point b);

/// Where a chain's studs stand with the most room, in the assignment of
/// planes or its mirror.
struct chain_place {
  double room = kNoBound;
  bool mirrored = false;
  std::vector<point> studs;
};

/// The room of `c` when at least `floor`, else something below it
/// (kNoBound when it has no place); a place of `enough` room is taken at
/// once. With `out`, where its studs stand. On two studs the room is found
/// to within about 0.01 mm of the best over stud 2's every angle.
double chain_room(const lathe_profile& p, const gear_chain& c, double floor, double enough,
                  chain_place* out);

/// The room of `s` in layout `row`, in the assignment of planes or its
/// mirror that the shafts allow, the more room of two (the first on a
/// tie); kNoBound when neither is allowed. With `out`, the one taken.
double shape_room(const lathe_profile& p, const train_shape& s, const layout_row& row, double floor,
                  double enough, chain_place* out = nullptr);

/// Where the studs of a chain that does not close are drawn: where they
/// come nearest, on the line between the centres.
std::vector<point> nearest_studs(const lathe_profile& p, const gear_chain& c, bool too_far);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_LATHE_STUD_PLACES_H_
