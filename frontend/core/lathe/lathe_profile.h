// The lathe's profile: the few numbers that say where change gears can
// stand on its banjo, read from header lines such as "module: 1" and
// "stud-reach: 40 to 115 mm".
#ifndef TOOTHSET_FRONTEND_CORE_LATHE_LATHE_PROFILE_H_
#define TOOTHSET_FRONTEND_CORE_LATHE_LATHE_PROFILE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/core/dial/thread_dial.h"
#include "frontend/core/status.h"

namespace frontend {

/// The most gear planes a lathe's shafts hold.
inline constexpr int kMaxPlanes = 3;

/// A set of gear planes: bit q - 1 for plane q.
using plane_set = unsigned;

/// Every plane of a lathe of `planes` planes.
inline plane_set every_plane(int planes) { return (1u << planes) - 1; }

/// Whether `set` holds plane `plane` (1 nearest the headstock).
inline bool holds_plane(plane_set set, int plane) { return (set >> (plane - 1)) & 1u; }

/// A round body beside the gears (a belt pulley, a motor, a boss) that no
/// gear of its planes may come nearer than the clearance.
struct lathe_obstacle {
  double x_mm = 0.0, y_mm = 0.0;  ///< its centre in the profile's frame
  double diameter_mm = 0.0;
  plane_set planes = 0;  ///< the planes it stands in
  /// Whether the planes were said ("planes 2"); else it stands in every one.
  bool planes_given = false;
};

/// A complete, consistent profile. Lengths in mm, angles in degrees.
///
/// The frame, seen from the gear end: the leadscrew at (0, 0), the driving
/// axle at (0, centres_mm), x to the right. A stud's banjo angle is its
/// angle about the leadscrew from the direction to the axle,
/// counter-clockwise: a stud at reach r and angle a stands at
/// (-r sin a, r cos a).
struct lathe_profile {
  double module_mm = 0.0;   ///< the gears' module; a DP profile has 25.4 / DP
  double dp = 0.0;          ///< the diametral pitch it was given as; 0 when given as a module
  double centres_mm = 0.0;  ///< driving axle to leadscrew
  int studs = 1;            ///< studs on the banjo, 1 or 2
  double reach_min_mm = 0.0, reach_max_mm = 0.0;  ///< a stud's distance from the leadscrew
  /// A stud's banjo angle, within -180 to 180; the whole of it sets no limit.
  double angle_min_deg = -180.0, angle_max_deg = 180.0;
  /// Diameters of each shaft with its nut or collar.
  double axle_shaft_mm = 0.0, leadscrew_shaft_mm = 0.0, stud_shaft_mm = 0.0;
  double clearance_mm = 1.0;  ///< least gap between a tip circle and what it must clear
  int axle_gear = 0;          ///< teeth of a gear fixed on the driving axle; 0: none
  /// The most teeth a gear may have to go on (under the gear cover); 0: no
  /// limit.
  int largest_gear = 0;
  /// The gear planes the studs and shafts hold, 2 or 3, plane 1 nearest
  /// the headstock: with 2, a third pair comes back into plane 1.
  int planes = 2;
  /// The planes the driving axle's gear and the leadscrew's may take.
  plane_set axle_planes = every_plane(2), leadscrew_planes = every_plane(2);
  std::vector<lathe_obstacle> obstacles;  ///< as given, in order
};

/// The profile's header lines as read so far: each key at most once.
struct profile_draft {
  std::optional<double> module_mm;  ///< from "module:" or "dp:"
  std::optional<double> dp;         ///< from "dp:" only
  std::optional<double> centres_mm;
  std::optional<int> studs;
  std::optional<double> reach_min_mm, reach_max_mm;
  std::optional<double> angle_min_deg, angle_max_deg;
  std::optional<double> shaft_mm, axle_shaft_mm, leadscrew_shaft_mm, stud_shaft_mm;
  std::optional<double> clearance_mm;
  std::optional<int> axle_gear;
  std::optional<int> largest_gear;
  std::optional<int> planes;
  /// Plane sets, as plane_set.
  std::optional<int> axle_planes, leadscrew_planes;
  std::vector<lathe_obstacle> obstacles;  ///< from "obstacle:", which may come more than once
  std::optional<thread_dial> dial;        ///< from "thread-dial:"
  /// Whether any profile key was given at all.
  bool any() const;
};

/// The keys that a profile cannot do without, as a message lists them.
inline constexpr std::string_view kNeededProfileKeys =
    "module: (or dp:), centres:, stud-reach: and shaft: lines";

/// Reads the value of the profile key `key` into `draft`, by the key's
/// reader in the table of keys (frontend/core/lathe/profile_keys.h).
/// Lengths are a number and "mm" or "in" ("82 mm", "3.25in"); a range is
/// "A to B" with one unit after B ("40 to 115 mm"); angles are degrees, a
/// range "-20 to 100". A set of planes is plane numbers apart ("1 2"); an
/// obstacle "X Y D" with an optional unit after D for all three (mm when
/// none) and "planes P" after it ("0 82 50 mm planes 2"). Returns done when read, else
/// failure::input with the reason, one line naming the key ("stud-reach: not a range of lengths
/// such as 40 to 115 mm"); `draft` is then as it was. A key given twice is
/// refused, but for a key the table calls repeatable (obstacle:), and
/// "module:" and "dp:" count as one key. Numbers are plain
/// decimals (no exponent, no "inf" or "nan"); a length needs its unit, and
/// a module may carry "mm". A range upside down is refused here already.
status read_profile_value(std::string_view key, std::string_view value, profile_draft& draft);

/// `over` where it has a value, else `under`: a --profile file over the gear
/// list's own lines. Keys that describe one thing together come from one
/// side, the side of `over` where it gives any of them: module: and dp:,
/// each range's two ends, the four shaft keys, and the three plane keys.
profile_draft merge(const profile_draft& over, const profile_draft& under);

/// The complete profile of `draft`, or else failure::usage with the reason,
/// one line naming the key: a missing module, centres or stud-reach, a
/// reach upside down, studs other than 1 or 2, a negative clearance, ... A
/// key not given takes its default from the table of keys: studs 1,
/// banjo-angle -180 to 180 (no limit), clearance 1 mm, no axle gear, no
/// largest gear, 2 planes; an axle gear above the largest gear is refused;
/// the axle, the leadscrew and an obstacle without its planes take every
/// plane, and a plane beyond the lathe's is refused. Each shaft
/// takes its own key (axle-shaft:, leadscrew-shaft:, stud-shaft:) or else
/// shaft:; a shaft with neither is an error naming "shaft", never taken as
/// 0, since a forgotten nut is what fouls a gear. Banjo angles lie within
/// -180 to 180, the least first.
outcome<lathe_profile> settle_profile(const profile_draft& draft);

/// The profile as header lines, one "key: value" line each ending in '\n',
/// as a page or a report shows it, in the order of the table of keys:
/// "dp:" when given as one, else "module:"; lengths in mm with at most four
/// decimals; each shaft by its own key; "axle-gear:" and "largest-gear:"
/// only when there is one, "axle-planes:" and "leadscrew-planes:" only when
/// they leave a plane out, an "obstacle:" line for each obstacle.
/// Read back, they give the same profile (to those four decimals).
std::string profile_text(const lathe_profile& p);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_LATHE_LATHE_PROFILE_H_
