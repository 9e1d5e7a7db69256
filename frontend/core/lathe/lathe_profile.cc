#include "frontend/core/lathe/lathe_profile.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "util/decimal.h"

namespace frontend {
namespace {

constexpr double kMmPerInch = 25.4;

constexpr std::array<std::string_view, 12> kKeys = {
    "module", "dp",         "centres",         "studs",      "stud-reach", "banjo-angle",
    "shaft",  "axle-shaft", "leadscrew-shaft", "stud-shaft", "clearance",  "axle-gear"};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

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

// The number before a trailing "mm" or "in" (spaces between or not), in mm.
std::optional<double> length_mm(std::string_view s) {
  s = trim(s);
  if (s.size() < 2) return std::nullopt;
  const std::string_view unit = s.substr(s.size() - 2);
  double scale = 0;
  if (unit == "mm")
    scale = 1;
  else if (unit == "in")
    scale = kMmPerInch;
  else
    return std::nullopt;
  const std::optional<double> v = plain_number(trim(s.substr(0, s.size() - 2)));
  if (!v) return std::nullopt;
  return *v * scale;
}

// "A to B" split at the " to ".
std::optional<std::pair<std::string_view, std::string_view>> range_parts(std::string_view s) {
  const std::size_t at = s.find(" to ");
  if (at == std::string_view::npos) return std::nullopt;
  return std::pair{trim(s.substr(0, at)), trim(s.substr(at + 4))};
}

std::string with_key(std::string_view key, std::string_view what) {
  std::string s(key);
  s += ": ";
  s += what;
  return s;
}

// A length for the profile's text: at most four decimals, no trailing zeros.
std::string number_text(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

template <typename T>
std::optional<T> pick(const std::optional<T>& over, const std::optional<T>& under) {
  return over ? over : under;
}

}  // namespace

bool profile_draft::any() const {
  return module_mm || dp || centres_mm || studs || reach_min_mm || reach_max_mm || angle_min_deg ||
         angle_max_deg || shaft_mm || axle_shaft_mm || leadscrew_shaft_mm || stud_shaft_mm ||
         clearance_mm || axle_gear;
}

std::span<const std::string_view> profile_keys() { return kKeys; }

bool is_profile_key(std::string_view key) {
  for (std::string_view k : kKeys)
    if (k == key) return true;
  return false;
}

std::string read_profile_value(std::string_view key, std::string_view value, profile_draft& draft) {
  value = trim(value);
  if (!is_profile_key(key)) return with_key(key, "not a profile key");

  if (key == "module" || key == "dp") {
    if (draft.module_mm)
      return with_key(key, draft.dp || key == "dp" ? "the gears' size given twice (module or dp)"
                                                   : "given twice");
    std::optional<double> v = plain_number(value);
    if (key == "module" && !v) {
      // A module is in mm by its nature; "1 mm" says the same.
      const std::optional<double> mm = length_mm(value);
      if (mm && value.substr(value.size() - 2) == "mm") v = mm;
    }
    if (!v || *v <= 0)
      return with_key(
          key, key == "dp" ? "not a diametral pitch such as 24" : "not a module such as 1 or 1.5");
    if (key == "dp") {
      draft.dp = *v;
      draft.module_mm = kMmPerInch / *v;
    } else {
      draft.module_mm = *v;
    }
    return {};
  }
  if (key == "centres") {
    if (draft.centres_mm) return with_key(key, "given twice");
    const std::optional<double> v = length_mm(value);
    if (!v || *v <= 0) return with_key(key, "not a length such as 82 mm or 3.25 in");
    draft.centres_mm = *v;
    return {};
  }
  if (key == "studs") {
    if (draft.studs) return with_key(key, "given twice");
    const std::optional<int> v = plain_integer(value);
    if (!v || (*v != 1 && *v != 2)) return with_key(key, "the banjo carries 1 or 2 studs");
    draft.studs = *v;
    return {};
  }
  if (key == "stud-reach") {
    if (draft.reach_min_mm || draft.reach_max_mm) return with_key(key, "given twice");
    const auto parts = range_parts(value);
    std::optional<double> lo, hi;
    if (parts) hi = length_mm(parts->second);
    if (hi) {
      // The one unit after B serves both ends.
      const bool inches = parts->second.substr(parts->second.size() - 2) == "in";
      const std::optional<double> bare = plain_number(parts->first);
      if (bare) lo = *bare * (inches ? kMmPerInch : 1.0);
    }
    if (!lo || !hi || *lo < 0 || *hi <= 0)
      return with_key(key, "not a range of lengths such as 40 to 115 mm");
    if (*lo > *hi) return with_key(key, "upside down: the least reach comes first");
    draft.reach_min_mm = *lo;
    draft.reach_max_mm = *hi;
    return {};
  }
  if (key == "banjo-angle") {
    if (draft.angle_min_deg || draft.angle_max_deg) return with_key(key, "given twice");
    const auto parts = range_parts(value);
    std::optional<double> lo, hi;
    if (parts) {
      lo = plain_number(parts->first);
      hi = plain_number(parts->second);
    }
    if (!lo || !hi || *lo < -180 || *hi > 180)
      return with_key(key, "not a range of degrees within -180 to 180 such as -20 to 100");
    if (*lo > *hi) return with_key(key, "upside down: the least angle comes first");
    draft.angle_min_deg = *lo;
    draft.angle_max_deg = *hi;
    return {};
  }
  if (key == "axle-gear") {
    if (draft.axle_gear) return with_key(key, "given twice");
    const std::optional<int> v = plain_integer(value);
    if (!v || *v <= 0) return with_key(key, "not a number of teeth such as 56");
    draft.axle_gear = *v;
    return {};
  }
  // The lengths that may be 0: the shafts and the clearance.
  std::optional<double>* slot = key == "shaft"             ? &draft.shaft_mm
                                : key == "axle-shaft"      ? &draft.axle_shaft_mm
                                : key == "leadscrew-shaft" ? &draft.leadscrew_shaft_mm
                                : key == "stud-shaft"      ? &draft.stud_shaft_mm
                                                           : &draft.clearance_mm;
  if (*slot) return with_key(key, "given twice");
  const std::optional<double> v = length_mm(value);
  if (!v || *v < 0) return with_key(key, "not a length such as 16 mm or 0.625 in");
  *slot = *v;
  return {};
}

profile_draft merge(const profile_draft& over, const profile_draft& under) {
  profile_draft m;
  // The gears' size and its dp go together, as do the ends of each range.
  if (over.module_mm) {
    m.module_mm = over.module_mm;
    m.dp = over.dp;
  } else {
    m.module_mm = under.module_mm;
    m.dp = under.dp;
  }
  m.centres_mm = pick(over.centres_mm, under.centres_mm);
  m.studs = pick(over.studs, under.studs);
  const bool reach_over = over.reach_min_mm || over.reach_max_mm;
  m.reach_min_mm = reach_over ? over.reach_min_mm : under.reach_min_mm;
  m.reach_max_mm = reach_over ? over.reach_max_mm : under.reach_max_mm;
  const bool angle_over = over.angle_min_deg || over.angle_max_deg;
  m.angle_min_deg = angle_over ? over.angle_min_deg : under.angle_min_deg;
  m.angle_max_deg = angle_over ? over.angle_max_deg : under.angle_max_deg;
  m.shaft_mm = pick(over.shaft_mm, under.shaft_mm);
  m.axle_shaft_mm = pick(over.axle_shaft_mm, under.axle_shaft_mm);
  m.leadscrew_shaft_mm = pick(over.leadscrew_shaft_mm, under.leadscrew_shaft_mm);
  m.stud_shaft_mm = pick(over.stud_shaft_mm, under.stud_shaft_mm);
  m.clearance_mm = pick(over.clearance_mm, under.clearance_mm);
  m.axle_gear = pick(over.axle_gear, under.axle_gear);
  return m;
}

profile_outcome settle_profile(const profile_draft& d) {
  auto fail = [](std::string_view key, std::string_view what) {
    return profile_outcome{std::nullopt, with_key(key, what)};
  };
  auto finite = [](const std::optional<double>& v) { return !v || std::isfinite(*v); };
  lathe_profile p;
  if (!d.module_mm)
    return fail("module",
                "missing: give the gears' module (module: 1) or diametral pitch (dp: 24)");
  if (!finite(d.module_mm) || *d.module_mm <= 0) return fail("module", "not above 0");
  p.module_mm = *d.module_mm;
  p.dp = d.dp.value_or(0.0);
  if (!d.centres_mm)
    return fail("centres", "missing: give the distance from the driving axle to the leadscrew");
  if (!finite(d.centres_mm) || *d.centres_mm <= 0) return fail("centres", "not above 0");
  p.centres_mm = *d.centres_mm;
  p.studs = d.studs.value_or(1);
  if (p.studs != 1 && p.studs != 2) return fail("studs", "the banjo carries 1 or 2 studs");
  if (!d.reach_min_mm || !d.reach_max_mm)
    return fail("stud-reach",
                "missing: give how near and how far a stud stands from the "
                "leadscrew (stud-reach: 40 to 115 mm)");
  if (!finite(d.reach_min_mm) || !finite(d.reach_max_mm) || *d.reach_min_mm < 0 ||
      *d.reach_max_mm <= 0)
    return fail("stud-reach", "not a range of lengths such as 40 to 115 mm");
  if (*d.reach_min_mm > *d.reach_max_mm)
    return fail("stud-reach", "upside down: the least reach comes first");
  p.reach_min_mm = *d.reach_min_mm;
  p.reach_max_mm = *d.reach_max_mm;
  p.angle_min_deg = d.angle_min_deg.value_or(-180.0);
  p.angle_max_deg = d.angle_max_deg.value_or(180.0);
  if (!(p.angle_min_deg >= -180 && p.angle_max_deg <= 180))
    return fail("banjo-angle", "not within -180 to 180");
  if (p.angle_min_deg > p.angle_max_deg)
    return fail("banjo-angle", "upside down: the least angle comes first");
  const std::optional<double> shafts[] = {pick(d.axle_shaft_mm, d.shaft_mm),
                                          pick(d.leadscrew_shaft_mm, d.shaft_mm),
                                          pick(d.stud_shaft_mm, d.shaft_mm)};
  constexpr std::string_view kShaftKeys[] = {"axle-shaft", "leadscrew-shaft", "stud-shaft"};
  for (int i = 0; i < 3; ++i) {
    if (!shafts[i])
      return fail("shaft",
                  "missing: give the diameter of each shaft with its nut or collar "
                  "(shaft: 16 mm), or axle-shaft:, leadscrew-shaft: and stud-shaft:");
    if (!std::isfinite(*shafts[i]) || *shafts[i] < 0) return fail(kShaftKeys[i], "below 0");
  }
  p.axle_shaft_mm = *shafts[0];
  p.leadscrew_shaft_mm = *shafts[1];
  p.stud_shaft_mm = *shafts[2];
  p.clearance_mm = d.clearance_mm.value_or(1.0);
  if (!std::isfinite(p.clearance_mm) || p.clearance_mm < 0) return fail("clearance", "below 0");
  p.axle_gear = d.axle_gear.value_or(0);
  if (p.axle_gear < 0) return fail("axle-gear", "below 0");
  return {p, {}};
}

std::string profile_text(const lathe_profile& p) {
  std::string s;
  auto line = [&s](std::string_view key, const std::string& value) {
    s += key;
    s += ": ";
    s += value;
    s += '\n';
  };
  if (p.dp > 0)
    line("dp", number_text(p.dp));
  else
    line("module", number_text(p.module_mm));
  line("centres", number_text(p.centres_mm) + " mm");
  line("studs", std::to_string(p.studs));
  line("stud-reach", number_text(p.reach_min_mm) + " to " + number_text(p.reach_max_mm) + " mm");
  line("banjo-angle", number_text(p.angle_min_deg) + " to " + number_text(p.angle_max_deg));
  line("axle-shaft", number_text(p.axle_shaft_mm) + " mm");
  line("leadscrew-shaft", number_text(p.leadscrew_shaft_mm) + " mm");
  line("stud-shaft", number_text(p.stud_shaft_mm) + " mm");
  line("clearance", number_text(p.clearance_mm) + " mm");
  if (p.axle_gear > 0) line("axle-gear", std::to_string(p.axle_gear));
  return s;
}

}  // namespace frontend
