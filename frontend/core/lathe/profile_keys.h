// The keys of the lathe's profile in one table: for each key how its value
// is read, where it goes in a lathe_profile, its bounds, default, unit,
// meaning and the page's sample. Reading a line, settling, the profile's
// text, the man page's list, the page's form and the "did you mean" of a
// misspelt key all loop over it.
#ifndef TOOTHSET_FRONTEND_CORE_LATHE_PROFILE_KEYS_H_
#define TOOTHSET_FRONTEND_CORE_LATHE_PROFILE_KEYS_H_

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "frontend/core/lathe/lathe_profile.h"

namespace frontend {

/// No bound: a profile_bounds end that lets every value through.
inline constexpr double kUnbounded = std::numeric_limits<double>::infinity();

/// The mm in an inch, for lengths given in inches and a diametral pitch.
inline constexpr double kMmPerInch = 25.4;

/// The most a length of the lathe may be: no banjo is larger.
inline constexpr double kMostLengthMm = 10000.0;

/// The largest gears' module (a diametral pitch of 1): no change gear is
/// coarser.
inline constexpr double kMostModuleMm = kMmPerInch;

/// How the value of a profile key is read (and written back).
enum class profile_reader {
  module,           ///< a number above 0, "mm" after it or not: "1.5", "1 mm"
  diametral_pitch,  ///< a number above 0: "24"; the module is 25.4 mm over it
  length,           ///< a number above 0 and "mm" or "in": "82 mm", "3.25in"
  length_or_zero,   ///< a length that may be 0: "0 mm", "0.625 in"
  stud_count,       ///< a whole number, 1 or 2
  length_range,     ///< "A to B", one unit after B for both, A at least 0: "40 to 115 mm"
  angle_range,      ///< "A to B" in degrees within -180 to 180: "-20 to 100"
  tooth_count,      ///< a whole number above 0: "56"
  plane_count,      ///< a whole number, 2 or 3
  plane_list,       ///< plane numbers, 1 to 3, blanks between: "1", "1 2"
  obstacle,     ///< "X Y D", a unit after D or mm, then "planes P" or not: "0 82 50 mm planes 2"
  thread_dial,  ///< wheels' teeth, "teeth", marks, "marks": "16 teeth 8 marks" (read_thread_dial)
  mesh_count,   ///< a whole number of meshes, or a train as written whose meshes count: "2",
                ///< "40-65-40"
  yes_no,       ///< "yes" or "no", in any case: 1 or 0
  posts,        ///< "free" (0) or "one slot" (1)
  train,        ///< a train as written, read_arrangement's: "30:127:60"
  text_line,    ///< a line kept as given, read where its whole is (a gearbox's): "P-X A-D 3 tpi"
};

/// Keys that give one value: a second of them is the value given twice.
enum class profile_group {
  own,   ///< a key alone
  size,  ///< module: and dp:, the gears' size
};

/// The values a key takes, in its unit (mm for a length): outside `least`
/// and `most` it is no such value; outside the lathe's bounds it is beyond
/// what a lathe has.
struct profile_bounds {
  double least = -kUnbounded;
  double most = kUnbounded;
  bool least_taken = true;  ///< whether `least` itself is taken; a range's least always is
  double lathe_least = -kUnbounded;
  double lathe_most = kUnbounded;
};

/// Where a key's value goes in a settled profile: nowhere (shaft:, which
/// only stands in for the shafts' own keys), a number, a count, a set of
/// planes, a range's two ends, or a list.
using profile_field = std::variant<
    std::monostate, double lathe_profile::*, int lathe_profile::*, plane_set lathe_profile::*,
    std::pair<double lathe_profile::*, double lathe_profile::*>,
    std::vector<lathe_obstacle> lathe_profile::*, std::optional<thread_dial> lathe_profile::*,
    std::vector<std::string> lathe_profile::*>;

/// One key of the profile: a row of the table every reader, writer and list
/// of keys loops over.
struct profile_key {
  std::string_view key;        ///< lower case, without its colon
  profile_reader reader;       ///< how its value is read and written back
  profile_field field = {};    ///< where its value goes in a lathe_profile
  profile_bounds bounds = {};  ///< the values it takes
  /// The value when not given, as a line gives it; empty: none.
  std::string_view default_value = {};
  std::string_view meaning = {};  ///< one line, for the help and the man page
  std::string_view unit = {};     ///< the unit its value is given in; empty for a count
  std::string_view sample = {};   ///< a value the page's form shows as an example; empty: none
  profile_group group = profile_group::own;  ///< the keys that give one value with it
  /// What a profile without it is told to give; empty when it may be left
  /// out (a key without a default then settles to 0, or none).
  std::string_view needed = {};
  /// The key whose value it takes when not given (shaft: for axle-shaft:).
  std::string_view stands_in = {};
  /// Whether a profile may give it more than once, each line one more value.
  bool repeatable = false;
};

/// Every profile key, in the order the profile's text and the man page list
/// them.
std::span<const profile_key> profile_keys();

/// The keys that a profile cannot do without, from the table's needed
/// ones, as a message lists them: "module: (or dp:), centres:, stud-reach:
/// and shaft: lines", a key that stands in for others named for them.
std::string needed_profile_keys();

/// The table's row of `key` (lower case, without its colon); nothing when
/// it is no profile key.
const profile_key* find_profile_key(std::string_view key);

/// Whether `key` (lower case, without its colon) is a profile key.
bool is_profile_key(std::string_view key);

/// The key's meaning, unit and default as one line, as the man page lists
/// it: "the least gap between a gear's tip circle and what it must clear
/// (mm or in); default 1 mm".
std::string profile_key_line(const profile_key& k);

/// The profile key nearest to `word` (lower case, without its colon) when
/// it is within reach of one (util::edits_to_name): the key itself for a key; of
/// keys equally near, the first in the table. Nothing when no key is that
/// near. For telling a misspelt key ("centers") from free text.
std::optional<std::string_view> nearest_profile_key(std::string_view word);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_LATHE_PROFILE_KEYS_H_
