// The lathe's profile: the few numbers that say where change gears can
// stand on its banjo, read from header lines such as "module: 1" and
// "stud-reach: 40 to 115 mm".
#ifndef TOOTHSET_FRONTEND_CORE_LATHE_LATHE_PROFILE_H_
#define TOOTHSET_FRONTEND_CORE_LATHE_LATHE_PROFILE_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
  /// Whether the planes were said ("planes 2", or "behind": none, behind
  /// the gears, where only the studs' shafts reach); else every one.
  bool planes_given = false;
  bool operator==(const lathe_obstacle&) const = default;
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
  /// The meshes of a train that cuts a right-hand thread with the lathe's
  /// reverse lever, if any, in its usual place; 0: not said.
  int right_hand = 0;
  /// Whether a tumbler (a reverse lever) can turn the leadscrew the other
  /// way: 1, else 0.
  int tumbler = 0;
  /// Whether both studs are posts in one straight slot of a bar that swings
  /// about the leadscrew (1), so that they stand on one line through the
  /// leadscrew's centre, or each swings on its own (0).
  int posts_one_slot = 0;
  /// The fewest teeth a gear may have to go on; 0: the list's smallest.
  int smallest_gear = 0;
  /// The thread dial, when the profile gives one: no part of the geometry.
  std::optional<thread_dial> dial = std::nullopt;
  /// A quick-change gearbox's lines as given, for its own room to settle
  /// (frontend/core/gearbox): its standard gears (one line or none), its
  /// plate's entries and its positions given by their ratios.
  std::vector<std::string> box_standard, box_plate, box_ratios;
};

/// One key's value as read, in mm, degrees or a count: the table of keys
/// (frontend/core/lathe/profile_keys.h) says which.
struct profile_value {
  double number = 0.0;                    ///< the value, a count, a plane_set, or a range's least
  double top = 0.0;                       ///< a range's most
  std::vector<lathe_obstacle> obstacles;  ///< obstacle:'s, one a line
  std::optional<thread_dial> dial = std::nullopt;  ///< thread-dial:'s
  std::vector<std::string> lines = {};             ///< a train's or a line's text, one a line
  bool operator==(const profile_value&) const = default;
};

/// The profile's header lines as read so far, by key: each key at most once.
class profile_draft {
 public:
  /// The value of `key` (a key of the table, without its colon); null when
  /// not given.
  const profile_value* find(std::string_view key) const;
  /// The number of `key`, or nothing when it is not given.
  std::optional<double> number(std::string_view key) const;
  /// Gives `key` the value `v`, over any it had.
  void set(std::string_view key, profile_value v);
  /// Takes `key`'s value out.
  void erase(std::string_view key);
  /// Whether any profile key was given at all.
  bool any() const { return !values_.empty(); }
  /// The keys given, in the table's order.
  std::vector<std::string_view> keys() const;

 private:
  std::vector<std::pair<std::string_view, profile_value>> values_;
};

/// Reads the value of the profile key `key` into `draft`, by the key's row
/// in the table of keys (frontend/core/lathe/profile_keys.h): its reader,
/// then its bounds. Returns done when read, else failure::input with one
/// line naming the key ("stud-reach: not a range of lengths such as 40 to
/// 115 mm"), `draft` as it was. A key given twice is refused, but for a
/// repeatable one (obstacle:); "module:" and "dp:" count as one key.
status read_profile_value(std::string_view key, std::string_view value, profile_draft& draft);

/// The complete profile of `draft`, or else failure::input naming the key.
/// Each key takes its value, else that of the key it stands in for (shaft:
/// for axle-shaft:), else its default; a needed key with none is missing (a
/// shaft is never taken as 0: a forgotten nut is what fouls a gear). Across
/// keys: an axle gear above the largest gear is refused, and a plane beyond
/// the lathe's; the axle, the leadscrew and an obstacle without planes take
/// every plane.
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
