// A train on the lathe: which gear goes on which shaft and in which plane,
// where the studs stand, and every check of reach, angle and clearance.
//
// A train of k >= 2 pairs d1:n1-d2:n2-...: pair i in plane i; d1 on the
// driving axle, n_i and d_(i+1) together on stud i, n_k on the leadscrew;
// so k - 1 studs. A train of 1 pair d:n: d on the axle, n on the
// leadscrew, an idler on stud 1 meshing both, all three in plane 1.
// Positions are lettered in the order the gears go on: A on the axle, then
// B, C on stud 1, D, E on stud 2 (3 pairs), and the last letter on the
// leadscrew; a 1-pair train is A, the idler, D.
#ifndef TOOTHSET_FRONTEND_CORE_LATHE_TRAIN_LAYOUT_H_
#define TOOTHSET_FRONTEND_CORE_LATHE_TRAIN_LAYOUT_H_

#include <array>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "frontend/core/lathe/lathe_profile.h"

namespace frontend {

/// The most pairs a layout places (two studs).
inline constexpr int kMaxLayoutPairs = 3;

/// One arrangement: drivers[i] meets driven[i] in plane i + 1, in order.
/// With a profile's axle gear, drivers[0] is that gear.
struct train_arrangement {
  std::vector<int> drivers;
  std::vector<int> driven;
  int idler = 0;  ///< a 1-pair train's idler; 0 otherwise
};

enum class shaft_id { axle, stud1, stud2, leadscrew };

struct point {
  double x = 0.0, y = 0.0;
};

/// A gear as mounted.
struct mounted_gear {
  int teeth = 0;
  shaft_id shaft = shaft_id::axle;
  int plane = 1;        ///< 1 nearest the headstock
  char position = 'A';  ///< 'A'.. in the order they go on; 'I' the idler
  double pitch_radius_mm = 0.0;
  double tip_radius_mm = 0.0;
};

/// The kind of limit a check holds a placement to.
enum class check_kind {
  meets,  ///< the two centre distances to a stud can meet at all
  studs,  ///< the banjo carries enough studs
  reach,  ///< a stud's distance from the leadscrew within stud-reach
  angle,  ///< a stud's banjo angle within banjo-angle
  shaft,  ///< a gear clears a shaft that is not its own or its mate's
  gear,   ///< two gears of one plane that do not mesh clear each other
  cover,  ///< every gear has no more teeth than the gear cover takes (largest-gear)
};

/// Which way a check's limit bounds what it measured.
enum class limit_side {
  at_least,  ///< it holds while the measure is no less than the limit
  at_most,   ///< it holds while the measure is no more than the limit
};

/// What a check is about, as data: the gears and the shafts it names, in
/// the order it names them (a gear against a shaft: the gear, then the
/// shaft; two gears: in position order).
struct check_subject {
  /// By position, as in train_layout::gears ('A'.., 'I' the idler).
  std::vector<char> gears;
  /// The shafts named for themselves: the studs whose places cannot be
  /// found (meets), the last stud the train needs (studs), the stud whose
  /// reach or angle is measured, the shaft a gear must clear (shaft). The
  /// cover names gears alone: those of more teeth than it takes, or, when
  /// none has, the train's largest gear.
  std::vector<shaft_id> shafts;
};

/// The unit of what a check measures and of its bounds.
enum class check_unit {
  mm,       ///< a distance between centres
  degrees,  ///< a banjo angle
  studs,    ///< a count of studs
  teeth,    ///< a gear's tooth count (the cover)
};

/// One check of a placement.
struct layout_check {
  check_kind kind = check_kind::meets;
  check_subject subject;
  /// The two centres it measured between: the leadscrew and the stud for
  /// a stud's reach or angle, the gear's shaft and the shaft it clears, the
  /// shafts of two gears. For meets (which measures the centres against
  /// the chain of gears) the leadscrew and the stud next to it, drawn
  /// where it comes nearest; for studs, the shaft before the last stud the
  /// train needs and that stud; for the cover, the shaft of the train's
  /// largest gear, twice.
  std::array<shaft_id, 2> between = {shaft_id::axle, shaft_id::leadscrew};
  /// What was measured, in `unit`: the centres against the chain (meets),
  /// the studs the train needs (studs), a stud's distance from the
  /// leadscrew (reach) or its banjo angle (angle), the distance between
  /// two centres (shaft, gear), the train's most teeth (cover).
  double distance_mm = 0.0;
  /// The bound nearer the measure, which a fault names, and which way it
  /// bounds it: one of `lowest` and `highest`.
  double limit_mm = 0.0;
  limit_side side = limit_side::at_least;  ///< shaft and gear: at least
  /// Every value the measure may take, in `unit`: from `lowest` to
  /// `highest`, an end without a bound infinite (shaft and gear: at least
  /// their limit; studs: at most those the banjo carries).
  double lowest = -std::numeric_limits<double>::infinity();
  double highest = std::numeric_limits<double>::infinity();
  check_unit unit = check_unit::mm;
  /// How far the measure keeps inside its bounds, in mm (an angle's as its
  /// arc at the stud's reach); negative when it fails. The studs check has
  /// none: infinite when it holds, minus infinity when it fails.
  double slack_mm = std::numeric_limits<double>::infinity();
  bool ok = true;
};

/// An arrangement placed: the studs where it has the most room (or, when it
/// does not fit, where it comes nearest), its gears and its checks.
struct train_layout {
  train_arrangement arrangement;
  std::vector<point> studs;          ///< stud 1, stud 2 as used
  std::vector<mounted_gear> gears;   ///< in position order
  std::vector<layout_check> checks;  ///< every check, in a fixed order
  /// The least slack_mm over every check but studs (the chain's slack in
  /// meets included: a chain stretched straight leaves none); negative when
  /// a check fails.
  double room_mm = 0.0;
  bool fits = false;
  /// False when no position exists at all (the circles do not meet, or too
  /// few studs): `studs` then holds where the stud is drawn nearest.
  bool placed = false;
};

/// The axle's and the leadscrew's centres in the frame.
point axle_centre(const lathe_profile& p);
inline point leadscrew_centre() { return {}; }

/// Places `a` (1 to kMaxLayoutPairs pairs, drivers and driven of equal
/// size, an idler for 1 pair) on `p`. The checks come in this order: meets,
/// studs, the cover (only when the profile gives a largest gear), reach of
/// each stud, angle of each stud (none when banjo-angle is
/// the whole -180 to 180), each gear in position order against each shaft
/// in the order axle, stud 1, stud 2, leadscrew, then the gears of a plane.
/// A train with more studs than the banjo carries is placed as if it had
/// them, with `placed` and `fits` false; a train with a gear too large for
/// the cover is placed, and does not fit. Of two places with equal room the
/// one with the larger banjo angle is taken for 1 and 2 pairs; for 3 pairs
/// the room is found to within about 0.01 mm of the best over stud 2's
/// every angle.
train_layout place_train(const lathe_profile& p, const train_arrangement& a);

/// The check of `l` that fails by the most, the studs check before any (its
/// slack is minus infinity); null when every check holds.
const layout_check* worst_check(const train_layout& l);

/// The arrangement of a train (`drivers` and `driven` in any order, without
/// the profile's axle gear, which is added as the first driver) that fits
/// with the most room, over every order of drivers and of driven ((k!)^2,
/// the axle gear kept first). A 1-pair train takes the idler with the fewest
/// teeth among `spare` (ascending tooth counts not in the train) that fits.
/// With an axle gear, `drivers` holds one gear fewer than `driven`. Of
/// orders with equal room the first is kept, the orders taken as
/// std::next_permutation gives them from ascending drivers, and for each
/// the driven from ascending. Nothing when no arrangement fits, the sizes
/// do not match, 3 pairs meet a banjo of one stud, or a gear of the train
/// has more teeth than the profile's largest gear (an idler too is no
/// larger).
std::optional<train_arrangement> best_arrangement(const lathe_profile& p,
                                                  std::span<const int> drivers,
                                                  std::span<const int> driven,
                                                  std::span<const int> spare);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_LATHE_TRAIN_LAYOUT_H_
