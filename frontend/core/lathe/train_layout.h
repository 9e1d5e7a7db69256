// A train placed on the lathe: which gear goes on which shaft and in which
// plane, where the studs stand, and every check of reach, angle and
// clearance. The layouts, and the chain of shafts a layout makes, are in
// train_chain.h. Positions are lettered as the gears go on: A on the axle,
// B, C, ... for the others, the leadscrew's last (a 1-pair train's is D);
// the idlers are I and J.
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

/// The idlers of `a` as they stand from the axle, stud 1's first: none,
/// one or two tooth counts.
std::vector<int> idler_teeth(const train_arrangement& a);

/// The layout's name, the positions as they stand from the axle to the
/// leadscrew, a shaft's gears joined by "-": "A, idler, D", "A, idler,
/// idler, D", "A, B-C, D", "A, idler, B-C, D", "A, B-C, idler, D", "A, B-C,
/// D-E, F"; empty for a train no layout places.
std::string layout_name(const train_arrangement& a);

/// The shafts a train goes on, from the driving axle to the leadscrew.
enum class shaft_id { axle, stud1, stud2, leadscrew };

/// A point of the profile's frame, in mm (lathe_profile: the leadscrew at
/// the origin, the axle above it).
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
  /// The two centres it measured between: the shafts of what it names
  /// (the leadscrew and the stud for reach and angle; for meets, the
  /// leadscrew and the stud next to it; for studs, the shaft before the
  /// last stud needed and that stud); one shaft twice where it measures a
  /// gear alone (cover, plane, obstacle).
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

/// The axle's and the leadscrew's centres in the frame: (0, centres) and
/// the origin.
point axle_centre(const lathe_profile& p);
inline point leadscrew_centre() { return {}; }

/// Places `a` (a layout of kLayouts, drivers and driven of equal size) on
/// `p` where it has the most room: the planes as the profile's shafts allow,
/// mirrored when that leaves more room; on two studs, within about 0.01 mm
/// of the best. The checks come in a fixed order: meets, studs, the cover (when
/// the profile gives a largest gear), the bore, each stud's reach, each
/// stud's angle (when the banjo turns less than all the way round), the
/// plane of the axle's and the leadscrew's gear (where its shaft does not
/// take every plane), then the clearance rules in clearance_rules' order.
/// A train needing more studs than the banjo carries is placed as if it had
/// them, `placed` and `fits` false.
train_layout place_train(const lathe_profile& p, const train_arrangement& a);

/// The check of `l` that fails by the most, the studs check before any (its
/// slack is minus infinity); null when every check holds.
const layout_check* worst_check(const train_layout& l);

/// What an idler of `teeth` teeth brings on its stud where more idlers of
/// that count stand than `loose` spare gears of it outside compound parts:
/// the part's other gear, `partner`, idle beside it.
struct idle_partner {
  int teeth = 0;    ///< a compound part's gear
  int loose = 0;    ///< the spare gears of that count outside parts (may be below 0)
  int partner = 0;  ///< the part's other gear
};

/// The arrangement of a train that fits with the most room: `drivers` and
/// `driven` in any order, without the profile's axle gear (added as the
/// first driver, so `drivers` then holds one gear fewer); the idlers, where
/// the layout takes them, from `spare`, chosen for room as the order is. A
/// layout of more idlers only when none of fewer fits; of equal room the
/// fewer idler teeth, then the earlier order. Nothing when no arrangement
/// fits, the sizes do not match, a gear has more teeth than the cover
/// takes, or no order stands every gear on a shaft its root circle clears.
/// An idler that is a compound part's gear by `partners` is placed with its
/// idle partner.
std::optional<train_arrangement> best_arrangement(const lathe_profile& p,
                                                  std::span<const int> drivers,
                                                  std::span<const int> driven,
                                                  std::span<const int> spare,
                                                  std::span<const idle_partner> partners = {});

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_LATHE_TRAIN_LAYOUT_H_
