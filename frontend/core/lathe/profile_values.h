// The grammar of a profile line's value, below the readers of the table of
// keys: plain decimals and whole numbers, lengths and their units, ranges,
// plane numbers and obstacles.
#ifndef TOOTHSET_FRONTEND_CORE_LATHE_PROFILE_VALUES_H_
#define TOOTHSET_FRONTEND_CORE_LATHE_PROFILE_VALUES_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/core/lathe/lathe_profile.h"

namespace frontend {

/// A plain decimal: an optional minus, digits, an optional point and
/// digits; no exponent, "inf" or "nan".
std::optional<double> plain_number(std::string_view s);

/// A whole number without a sign of plus.
std::optional<int> plain_integer(std::string_view s);

/// The mm in one unit of the length `s`, by its trailing "mm" or "in" in
/// any case; 0 when it ends in neither.
double unit_scale(std::string_view s);

/// The number before a trailing "mm" or "in" in any case (blanks between
/// or not), in mm; nothing without a unit.
std::optional<double> length_mm(std::string_view s);

/// `s` without a trailing "degrees" in any case, trimmed.
std::string_view without_degrees(std::string_view s);

/// "A to B" split at the " to ", each end trimmed.
std::optional<std::pair<std::string_view, std::string_view>> range_parts(std::string_view s);

/// The words of `s`, split at blanks and commas.
std::vector<std::string_view> words_of(std::string_view s);

/// Plane numbers, 1 to kMaxPlanes, as a set; nothing for no plane or a
/// word that is none.
std::optional<plane_set> plane_numbers(std::span<const std::string_view> words);

/// "X Y D" with one unit after D for all three, then "planes P" or
/// "behind" or neither; nothing when it is none.
std::optional<lathe_obstacle> obstacle_of(std::string_view value);

/// The planes of `set` as a line gives them: "1 2".
std::string planes_text(plane_set set);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_LATHE_PROFILE_VALUES_H_
