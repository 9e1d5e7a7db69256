// A train on the lathe: which gear goes on which shaft and in which plane,
// where the studs stand, and every check of reach, angle and clearance.
//
// A train of pairs d1:n1-d2:n2-...: d1 on the driving axle, n_i and
// d_(i+1) together on a stud (a compound), n_k on the leadscrew; an idler
// is one gear alone on a stud, meshing the gear before it and the one
// after. The layouts are the rows of kLayouts (train_chain.h): 1 pair as
// A, idler, D (one stud) or A, idler, idler, D (two); 2 pairs as A, B-C, D
// (one stud), A, idler, B-C, D or A, B-C, idler, D (two); 3 pairs as A,
// B-C, D-E, F (two). Every mesh lies in one plane and
// a compound's second gear in the next: with three planes pair i stands in
// plane i; with two, a third pair comes back into plane 1. The layout takes
// that assignment of planes, or its mirror (plane q as planes + 1 - q),
// where the profile lets the axle's and the leadscrew's gears stand.
// Positions are lettered in the order the gears go on: A on the axle, then
// B, C, ... for the train's other gears, the leadscrew's last; a 1-pair
// train's is D; the idlers are I and, the second of two, J.
#ifndef TOOTHSET_FRONTEND_CORE_LATHE_TRAIN_LAYOUT_H_
#define TOOTHSET_FRONTEND_CORE_LATHE_TRAIN_LAYOUT_H_

#include <array>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frontend/core/lathe/lathe_profile.h"

namespace frontend {

/// The most pairs a layout places (two studs).
inline constexpr int kMaxLayoutPairs = 3;

/// How far a check may fall short of its limit and still hold: a gap of
/// exactly the clearance is the clearance, whatever the last bit of the
/// arithmetic that found it. Every check, the fit, and the search's filter
/// hold a slack to it through within_limit.
inline constexpr double kLimitToleranceMm = 1e-9;

/// Whether a slack of `slack_mm` (the measure less the limit, or the limit
/// less the measure) keeps to its limit.
inline bool within_limit(double slack_mm) { return slack_mm >= -kLimitToleranceMm; }

/// One arrangement: drivers[i] meets driven[i], in order, with the idlers
/// where they stand. With a profile's axle gear, drivers[0] is that gear.
struct train_arrangement {
  std::vector<int> drivers;
  std::vector<int> driven;
  /// The idler on stud 1: a 1-pair train's (it needs one), or a 2-pair
  /// train's before its compound, which then stands on stud 2; 0: none.
  int idler = 0;
  /// The idler on stud 2: a 1-pair train's second, or a 2-pair train's
  /// after its compound; 0: none.
  int stud2_idler = 0;
  /// The gear fixed to stud 1's idler (a compound part standing as an
  /// idler by one gear), idle in the other plane; 0: none.
  int idler_partner = 0;
  /// The gear fixed to stud 2's idler, idle in the other plane; 0: none.
  int stud2_idler_partner = 0;
};

/// The layout's name, the positions as they stand from the axle to the
/// leadscrew, a shaft's gears joined by "-": "A, idler, D", "A, idler,
/// idler, D", "A, B-C, D", "A, idler, B-C, D", "A, B-C, idler, D", "A, B-C,
/// D-E, F"; empty for a train no layout places.
std::string layout_name(const train_arrangement& a);

enum class shaft_id { axle, stud1, stud2, leadscrew };

struct point {
  double x = 0.0, y = 0.0;
};

/// A gear as mounted.
struct mounted_gear {
  int teeth = 0;
  shaft_id shaft = shaft_id::axle;
  int plane = 1;  ///< 1 nearest the headstock
  char position =
      'A';  ///< 'A'.. in the order they go on; 'I', 'J' the idlers, 'i', 'j' their idle partners
  double pitch_radius_mm = 0.0;
  double tip_radius_mm = 0.0;
};

/// Whether a position is an idler's ('I' or 'J').
inline bool is_idler(char position) { return position == 'I' || position == 'J'; }

/// Whether a position is the idle gear fixed to an idler: 'i' beside 'I',
/// 'j' beside 'J'. It meshes nothing, and takes its room in its plane.
inline bool is_idle_partner(char position) { return position == 'i' || position == 'j'; }

/// The kind of limit a check holds a placement to.
enum class check_kind {
  meets,     ///< the two centre distances to a stud can meet at all
  studs,     ///< the banjo carries enough studs
  reach,     ///< a stud's distance from the leadscrew within stud-reach
  angle,     ///< a stud's banjo angle within banjo-angle
  shaft,     ///< a gear clears a shaft that is not its own or its mate's
  gear,      ///< two gears of one plane that do not mesh clear each other
  cover,     ///< every gear has no more teeth than the gear cover takes (largest-gear)
  plane,     ///< the axle's or the leadscrew's gear in a plane its shaft takes
  obstacle,  ///< a gear clears an obstacle of its plane, a stud's shaft every obstacle
  bore,      ///< every change gear's root circle clears the shaft it sits on
};

/// Which way a check's limit bounds what it measured.
enum class limit_side {
  at_least,  ///< it holds while the measure is no less than the limit
  at_most,   ///< it holds while the measure is no more than the limit
};

/// What a check is about, as data: the gears and the shafts it names, in
/// the order it names them (a gear against a shaft: the gear, then the
/// shaft; two gears: in position order; a gear against an obstacle: the
/// gear, then the obstacle).
struct check_subject {
  /// By position, as in train_layout::gears ('A'.., 'I' and 'J' the idlers).
  std::vector<char> gears;
  /// The shafts named for themselves: the studs whose places cannot be
  /// found (meets), the last stud the train needs (studs), the stud whose
  /// reach or angle is measured, the shaft a gear must clear (shaft). The
  /// cover names gears alone: those of more teeth than it takes, or, when
  /// none has, the train's largest gear.
  std::vector<shaft_id> shafts;
  /// The obstacles, by their index in the profile's obstacles.
  std::vector<int> obstacles;
};

/// The unit of what a check measures and of its bounds.
enum class check_unit {
  mm,       ///< a distance between centres
  degrees,  ///< a banjo angle
  studs,    ///< a count of studs
  teeth,    ///< a gear's tooth count (the cover)
  plane,    ///< the plane a gear stands in, 1 nearest the headstock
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
  /// largest gear, twice. For an obstacle, the gear's shaft twice (the
  /// distance is from it to the obstacle's centre); for a plane, the gear's
  /// shaft twice.
  std::array<shaft_id, 2> between = {shaft_id::axle, shaft_id::leadscrew};
  /// What was measured, in `unit`: the centres against the chain (meets),
  /// the studs the train needs (studs), a stud's distance from the
  /// leadscrew (reach) or its banjo angle (angle), the distance between
  /// two centres (shaft, gear, obstacle), the train's most teeth (cover),
  /// the plane the gear stands in (plane, its limit 0).
  double measure = 0.0;
  /// The bound nearer the measure, which a fault names, and which way it
  /// bounds it: one of `lowest` and `highest`.
  double limit = 0.0;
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
/// size, an idler for 1 pair, the idlers of a layout above) on `p`. The
/// checks come in this order: meets, studs, the cover (only when the
/// profile gives a largest gear), the bore, reach of each stud, angle of each stud
/// (none when banjo-angle is the whole -180 to 180), the plane of the
/// axle's gear and of the leadscrew's (each only where its shaft does not
/// take every plane), each gear in standing order against each shaft in the
/// order axle, stud 1, stud 2, leadscrew, then the gears of a plane, then
/// each gear against each obstacle of its plane, then each stud's shaft
/// against every obstacle. A train with more studs
/// than the banjo carries is placed as if it had them, with `placed` and
/// `fits` false; a train with a gear too large for the cover is placed, and
/// does not fit. Of the assignment of planes and its mirror, the one the
/// shafts allow, and of two allowed the one with more room (the first on a
/// tie). Of two places with equal room the one with the larger banjo angle
/// is taken on one stud; on two studs the room is found to within about
/// 0.01 mm of the best over stud 2's every angle.
train_layout place_train(const lathe_profile& p, const train_arrangement& a);

/// The check of `l` that fails by the most, the studs check before any (its
/// slack is minus infinity); null when every check holds.
const layout_check* worst_check(const train_layout& l);

/// The arrangement of a train (`drivers` and `driven` in any order, without
/// the profile's axle gear, which is added as the first driver) that fits
/// with the most room: of the layouts of kLayouts for its pairs that the
/// banjo's studs carry, those of the fewest idlers that fit, and of them
/// every order of drivers and of driven ((k!)^2, the axle gear kept first)
/// and every choice of idlers from `spare` (ascending tooth counts not in
/// the train). Of equal room the fewer idler teeth (two idlers: in all,
/// then on stud 1), then the first order as std::next_permutation gives
/// them from ascending drivers and for each the driven. With an axle gear,
/// `drivers` holds one gear fewer than `driven`. Nothing when no
/// arrangement fits, the sizes do not match, or a gear of the train or an
/// idler has more teeth than the profile's largest gear.
std::optional<train_arrangement> best_arrangement(const lathe_profile& p,
                                                  std::span<const int> drivers,
                                                  std::span<const int> driven,
                                                  std::span<const int> spare);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_LATHE_TRAIN_LAYOUT_H_
