// The lathe's profile: the few numbers that say where change gears can
// stand on its banjo, read from header lines such as "module: 1" and
// "stud-reach: 40 to 115 mm".
#ifndef TOOTHSET_FRONTEND_CORE_LATHE_LATHE_PROFILE_H_
#define TOOTHSET_FRONTEND_CORE_LATHE_LATHE_PROFILE_H_

#include <optional>
#include <string>
#include <string_view>

#include "frontend/core/status.h"

namespace frontend {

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
/// range "-20 to 100". Returns done when read, else failure::input with the
/// reason, one line naming the key ("stud-reach: not a range of lengths
/// such as 40 to 115 mm"); `draft` is then as it was. A key given twice is
/// refused, and "module:" and "dp:" count as one key. Numbers are plain
/// decimals (no exponent, no "inf" or "nan"); a length needs its unit, and
/// a module may carry "mm". A range upside down is refused here already.
status read_profile_value(std::string_view key, std::string_view value, profile_draft& draft);

/// `over` where it has a value, else `under`: a --profile file over the gear
/// list's own lines.
profile_draft merge(const profile_draft& over, const profile_draft& under);

/// The complete profile of `draft`, or else failure::usage with the reason,
/// one line naming the key: a missing module, centres or stud-reach, a
/// reach upside down, studs other than 1 or 2, a negative clearance, ... A
/// key not given takes its default from the table of keys: studs 1,
/// banjo-angle -180 to 180 (no limit), clearance 1 mm, no axle gear, no
/// largest gear; an axle gear above the largest gear is refused. Each shaft
/// takes its own key (axle-shaft:, leadscrew-shaft:, stud-shaft:) or else
/// shaft:; a shaft with neither is an error naming "shaft", never taken as
/// 0, since a forgotten nut is what fouls a gear. Banjo angles lie within
/// -180 to 180, the least first.
outcome<lathe_profile> settle_profile(const profile_draft& draft);

/// The profile as header lines, one "key: value" line each ending in '\n',
/// as a page or a report shows it, in the order of the table of keys:
/// "dp:" when given as one, else "module:"; lengths in mm with at most four
/// decimals; each shaft by its own key; "axle-gear:" and "largest-gear:"
/// only when there is one.
/// Read back, they give the same profile (to those four decimals).
std::string profile_text(const lathe_profile& p);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_LATHE_LATHE_PROFILE_H_
