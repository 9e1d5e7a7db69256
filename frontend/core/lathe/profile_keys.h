// The keys of the lathe's profile in one table: for each key how its value
// is read, what it is when not given, what it means and in what unit. The
// reader of the header lines, the defaults of a settled profile, the
// profile's text, the man page's list and the "did you mean" of a misspelt
// key all come from it.
#ifndef TOOTHSET_FRONTEND_CORE_LATHE_PROFILE_KEYS_H_
#define TOOTHSET_FRONTEND_CORE_LATHE_PROFILE_KEYS_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frontend/core/lathe/lathe_profile.h"

namespace frontend {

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
};

/// One key of the profile, and where its value goes in a profile_draft.
struct profile_key {
  std::string_view key;            ///< lower case, without its colon
  profile_reader reader;           ///< how its value is read
  std::string_view default_value;  ///< the value when not given, as a line gives it; empty: none
  std::string_view meaning;        ///< one line, for the help and the man page
  std::string_view unit;           ///< the unit its value is given in; empty for a count
  /// The draft's member that holds its value: a number (or the least of a
  /// range), the most of a range, or a count. Unused ones are null.
  std::optional<double> profile_draft::*number = nullptr;
  std::optional<double> profile_draft::*range_top = nullptr;
  std::optional<int> profile_draft::*count = nullptr;
  /// Whether a profile may give it more than once, each line one more value.
  bool repeatable = false;
};

/// Every profile key, in the order the profile's text and the man page
/// list them: module, dp, centres, studs, stud-reach, banjo-angle, shaft,
/// axle-shaft, leadscrew-shaft, stud-shaft, clearance, axle-gear,
/// largest-gear, planes, axle-planes, leadscrew-planes, obstacle, thread-dial.
std::span<const profile_key> profile_keys();

/// The table's row of `key` (lower case, without its colon); nothing when
/// it is no profile key.
const profile_key* find_profile_key(std::string_view key);

/// Whether `key` (lower case, without its colon) is a profile key.
bool is_profile_key(std::string_view key);

/// The key's meaning, unit and default as one line, as the man page lists
/// it: "the least gap between a gear's tip circle and what it must clear
/// (mm or in); default 1 mm".
std::string profile_key_line(const profile_key& k);

/// The edits that turn `word` into `key` (a letter put in, taken out or
/// changed, or two letters side by side swapped, each one edit) when they
/// are few enough for `word` to be taken for `key` misspelt: at most two,
/// and fewer than half the key's letters, so that no short word passes for
/// a short key ("db" for "dp"). Nothing when they are more.
std::optional<std::size_t> edits_to_key(std::string_view word, std::string_view key);

/// The profile key nearest to `word` (lower case, without its colon) when
/// it is within reach of one (edits_to_key): the key itself for a key; of
/// keys equally near, the first in the table. Nothing when no key is that
/// near. For telling a misspelt key ("centers") from free text.
std::optional<std::string_view> nearest_profile_key(std::string_view word);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_LATHE_PROFILE_KEYS_H_
