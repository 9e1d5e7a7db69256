#include "frontend/core/lathe/profile_values.h"

#include <charconv>
#include <cmath>
#include <string>

#include "frontend/core/lathe/profile_keys.h"
#include "util/decimal.h"
#include "util/text.h"

namespace frontend {

using util::trim;

// A plain decimal: an optional minus, digits, an optional point and digits.
// from_chars alone would also take exponents, "inf" and "nan".
std::optional<double> plain_number(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0 || i != s.size()) return std::nullopt;
  double v = 0;
  const auto [end, ec] = util::decimal_from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> plain_integer(std::string_view s) {
  int v = 0;
  if (s.empty() || s.front() == '+') return std::nullopt;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// The mm in one unit of the length `s`, by its trailing "mm" or "in" in
// any case; 0 when it ends in neither.
double unit_scale(std::string_view s) {
  if (util::ends_with_ignoring_case(s, "mm")) return 1.0;
  if (util::ends_with_ignoring_case(s, "in")) return kMmPerInch;
  return 0.0;
}

// The number before a trailing "mm" or "in" in any case (spaces between or
// not), in mm.
std::optional<double> length_mm(std::string_view s) {
  s = trim(s);
  const double scale = unit_scale(s);
  if (scale == 0.0) return std::nullopt;
  const std::optional<double> v = plain_number(trim(s.substr(0, s.size() - 2)));
  if (!v) return std::nullopt;
  return *v * scale;
}

// `s` without a trailing "degrees" in any case, trimmed.
std::string_view without_degrees(std::string_view s) {
  constexpr std::string_view kDegrees = "degrees";
  if (util::ends_with_ignoring_case(s, kDegrees)) s.remove_suffix(kDegrees.size());
  return trim(s);
}

// "A to B" split at the " to ".
std::optional<std::pair<std::string_view, std::string_view>> range_parts(std::string_view s) {
  const std::size_t at = s.find(" to ");
  if (at == std::string_view::npos) return std::nullopt;
  return std::pair{trim(s.substr(0, at)), trim(s.substr(at + 4))};
}

// The words of `s`, split at blanks and commas.
std::vector<std::string_view> words_of(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  auto apart = [](char c) { return c == ' ' || c == '\t' || c == ','; };
  while (i < s.size()) {
    while (i < s.size() && apart(s[i])) ++i;
    const std::size_t from = i;
    while (i < s.size() && !apart(s[i])) ++i;
    if (i > from) words.push_back(s.substr(from, i - from));
  }
  return words;
}

// Plane numbers, 1 to kMaxPlanes, as a set; nothing for no plane or a word
// that is none.
std::optional<plane_set> plane_numbers(std::span<const std::string_view> words) {
  plane_set set = 0;
  for (std::string_view w : words) {
    const std::optional<int> q = plain_integer(w);
    if (!q || *q < 1 || *q > kMaxPlanes) return std::nullopt;
    set |= 1u << (*q - 1);
  }
  if (set == 0) return std::nullopt;
  return set;
}

// "X Y D", a unit after D for all three or mm, then "planes P" or not.
std::optional<lathe_obstacle> obstacle_of(std::string_view value) {
  const std::vector<std::string_view> words = words_of(value);
  std::size_t planes_at = 0;
  auto ends_body = [](std::string_view w) {
    return util::equal_ignoring_case(w, "planes") || util::equal_ignoring_case(w, "behind");
  };
  while (planes_at < words.size() && !ends_body(words[planes_at])) ++planes_at;
  std::string body;
  for (std::size_t i = 0; i < planes_at; ++i) body += (i ? " " : "") + std::string(words[i]);
  // A length carries its unit, here once for all three.
  const double scale = unit_scale(body);
  if (scale == 0.0) return std::nullopt;
  body.resize(body.size() - 2);
  const std::vector<std::string_view> numbers = words_of(body);
  if (numbers.size() != 3) return std::nullopt;
  lathe_obstacle o;
  double* const into[] = {&o.x_mm, &o.y_mm, &o.diameter_mm};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<double> v = plain_number(numbers[i]);
    if (!v) return std::nullopt;
    *into[i] = *v * scale;
  }
  if (o.diameter_mm <= 0) return std::nullopt;
  if (planes_at + 1 == words.size() && util::equal_ignoring_case(words[planes_at], "behind")) {
    o.planes = 0;
    o.planes_given = true;
  } else if (planes_at < words.size()) {
    if (!util::equal_ignoring_case(words[planes_at], "planes")) return std::nullopt;
    const std::span<const std::string_view> listed(words.data() + planes_at + 1,
                                                   words.size() - planes_at - 1);
    const std::optional<plane_set> set = plane_numbers(listed);
    if (!set) return std::nullopt;
    o.planes = *set;
    o.planes_given = true;
  }
  return o;
}

// The planes of `set` as a line gives them: "1 2".
std::string planes_text(plane_set set) {
  std::string s;
  for (int q = 1; q <= kMaxPlanes; ++q)
    if (holds_plane(set, q)) s += (s.empty() ? "" : " ") + std::to_string(q);
  return s;
}

}  // namespace frontend
