#include "frontend/core/lathe/lathe_profile.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/limits.h"
#include "frontend/core/lathe/profile_keys.h"
#include "util/decimal.h"
#include "util/text.h"

namespace frontend {
namespace {

constexpr double kMmPerInch = 25.4;
// The most a length of the lathe may be: no banjo is larger.
constexpr double kMostLengthMm = 10000.0;
// The largest gears' module (a diametral pitch of 1): no change gear is
// coarser.
constexpr double kMostModuleMm = kMmPerInch;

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

// What a value its reader cannot read says, after "key: ".
std::string_view refusal(profile_reader reader) {
  switch (reader) {
    case profile_reader::module:
      return "not a module such as 1 or 1.5";
    case profile_reader::diametral_pitch:
      return "not a diametral pitch such as 24";
    case profile_reader::length:
      return "not a length such as 82 mm or 3.25 in";
    case profile_reader::length_or_zero:
      return "not a length such as 16 mm or 0.625 in";
    case profile_reader::stud_count:
      return "the banjo carries 1 or 2 studs";
    case profile_reader::length_range:
      return "not a range of lengths such as 40 to 115 mm";
    case profile_reader::angle_range:
      return "not a range of degrees within -180 to 180 such as -20 to 100";
    case profile_reader::tooth_count:
      return "not a number of teeth such as 56";
    case profile_reader::plane_count:
      return "the shafts hold 2 or 3 gear planes";
    case profile_reader::plane_list:
      return "not plane numbers such as 1 or 1 2";
    case profile_reader::obstacle:
      return "not an obstacle such as 0 82 50 mm planes 2";
    case profile_reader::thread_dial:
      return "not a dial such as 16 teeth 8 marks";
  }
  return {};
}

std::string number_text(double v);

// What a value beyond what a lathe has says, after "key: ".
std::string beyond(profile_reader reader) {
  switch (reader) {
    case profile_reader::module:
      return "beyond the coarsest change gears: at most " + number_text(kMostModuleMm) + " mm";
    case profile_reader::diametral_pitch:
      return "beyond the coarsest change gears: at least 1";
    case profile_reader::length:
    case profile_reader::length_or_zero:
    case profile_reader::length_range:
    case profile_reader::obstacle:
      return "beyond what a lathe has: at most " + number_text(kMostLengthMm) + " mm";
    case profile_reader::tooth_count:
      return "beyond what a gear has: at most " + std::to_string(common::kMaxTeeth) + " teeth";
    case profile_reader::stud_count:
    case profile_reader::angle_range:
    case profile_reader::plane_count:
    case profile_reader::plane_list:
    case profile_reader::thread_dial:
      break;
  }
  return std::string(refusal(reader));
}

status refuse(const profile_key& k, std::string_view what) {
  return status::input(with_key(k.key, what));
}

// Whether `draft` holds a value of `k` already: "module:" and "dp:" give
// one size, and a range's ends come together.
bool given(const profile_key& k, const profile_draft& draft) {
  if (k.repeatable) return false;
  if (k.reader == profile_reader::module || k.reader == profile_reader::diametral_pitch)
    return draft.module_mm.has_value();
  if (k.reader == profile_reader::thread_dial) return draft.dial.has_value();
  return (k.number && draft.*k.number) || (k.range_top && draft.*k.range_top) ||
         (k.count && draft.*k.count);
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
  while (planes_at < words.size() && !util::equal_ignoring_case(words[planes_at], "planes"))
    ++planes_at;
  std::string body;
  for (std::size_t i = 0; i < planes_at; ++i) body += (i ? " " : "") + std::string(words[i]);
  double scale = 1.0;
  const std::string_view tail =
      body.size() >= 2 ? std::string_view(body).substr(body.size() - 2) : "";
  if (util::equal_ignoring_case(tail, "mm") || util::equal_ignoring_case(tail, "in")) {
    scale = util::equal_ignoring_case(tail, "in") ? kMmPerInch : 1.0;
    body.resize(body.size() - 2);
  }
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
  if (planes_at < words.size()) {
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

// A range "A to B" of `k`: lengths with one unit after B, or degrees.
status read_range(const profile_key& k, std::string_view value, profile_draft& draft) {
  const auto parts = range_parts(value);
  std::optional<double> lo, hi;
  const bool lengths = k.reader == profile_reader::length_range;
  if (parts && lengths) {
    hi = length_mm(parts->second);
    if (hi) {
      // A's own unit, or else the one after B for both.
      const std::optional<double> bare = plain_number(parts->first);
      lo =
          bare ? std::optional<double>(*bare * unit_scale(parts->second)) : length_mm(parts->first);
    }
  } else if (parts) {
    lo = plain_number(parts->first);
    hi = plain_number(parts->second);
  }
  const bool fits =
      lengths ? lo && hi && *lo >= 0 && *hi > 0 : lo && hi && *lo >= -180 && *hi <= 180;
  if (!fits) return refuse(k, refusal(k.reader));
  if (lengths && *hi > kMostLengthMm) return refuse(k, beyond(k.reader));
  if (*lo > *hi)
    return refuse(k, lengths ? "upside down: the least reach comes first"
                             : "upside down: the least angle comes first");
  draft.*k.number = *lo;
  draft.*k.range_top = *hi;
  return status::done();
}

// The value of `k` read into `draft`, by its reader.
status read_value(const profile_key& k, std::string_view value, profile_draft& draft) {
  switch (k.reader) {
    case profile_reader::module: {
      std::optional<double> v = plain_number(value);
      if (!v) {
        // A module is in mm by its nature; "1 mm" says the same.
        const std::optional<double> mm = length_mm(value);
        if (mm && util::ends_with_ignoring_case(value, "mm")) v = mm;
      }
      if (!v || *v <= 0) return refuse(k, refusal(k.reader));
      if (*v > kMostModuleMm) return refuse(k, beyond(k.reader));
      draft.module_mm = *v;
      return status::done();
    }
    case profile_reader::diametral_pitch: {
      const std::optional<double> v = plain_number(value);
      if (!v || *v <= 0) return refuse(k, refusal(k.reader));
      if (kMmPerInch / *v > kMostModuleMm) return refuse(k, beyond(k.reader));
      draft.dp = *v;
      draft.module_mm = kMmPerInch / *v;
      return status::done();
    }
    case profile_reader::length:
    case profile_reader::length_or_zero: {
      const std::optional<double> v = length_mm(value);
      const bool zero_allowed = k.reader == profile_reader::length_or_zero;
      if (!v || *v < 0 || (*v == 0 && !zero_allowed)) return refuse(k, refusal(k.reader));
      if (*v > kMostLengthMm) return refuse(k, beyond(k.reader));
      draft.*k.number = *v;
      return status::done();
    }
    case profile_reader::stud_count:
    case profile_reader::tooth_count: {
      const std::optional<int> v = plain_integer(value);
      const bool fits =
          k.reader == profile_reader::stud_count ? v && (*v == 1 || *v == 2) : v && *v > 0;
      if (!fits) return refuse(k, refusal(k.reader));
      if (*v > common::kMaxTeeth) return refuse(k, beyond(k.reader));
      draft.*k.count = *v;
      return status::done();
    }
    case profile_reader::length_range:
    case profile_reader::angle_range:
      return read_range(k, value, draft);
    case profile_reader::plane_count: {
      const std::optional<int> v = plain_integer(value);
      if (!v || *v < 2 || *v > kMaxPlanes) return refuse(k, refusal(k.reader));
      draft.*k.count = *v;
      return status::done();
    }
    case profile_reader::plane_list: {
      const std::optional<plane_set> set = plane_numbers(words_of(value));
      if (!set) return refuse(k, refusal(k.reader));
      draft.*k.count = static_cast<int>(*set);
      return status::done();
    }
    case profile_reader::obstacle: {
      const std::optional<lathe_obstacle> o = obstacle_of(value);
      if (!o) return refuse(k, refusal(k.reader));
      if (std::fabs(o->x_mm) > kMostLengthMm || std::fabs(o->y_mm) > kMostLengthMm ||
          o->diameter_mm > kMostLengthMm)
        return refuse(k, beyond(k.reader));
      draft.obstacles.push_back(*o);
      return status::done();
    }
    case profile_reader::thread_dial: {
      outcome<thread_dial> d = read_thread_dial(value);
      if (!d) return refuse(k, d.error().message);
      draft.dial = std::move(*d);
      return status::done();
    }
  }
  return status::done();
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

// An obstacle as a line gives it, in mm.
std::string obstacle_text(const lathe_obstacle& o) {
  std::string s =
      number_text(o.x_mm) + " " + number_text(o.y_mm) + " " + number_text(o.diameter_mm) + " mm";
  if (o.planes_given) s += " planes " + planes_text(o.planes);
  return s;
}

// The value of `k` in `draft` as a line gives it, in mm where it is a
// length; nothing when the draft holds none of its own (a module given as
// a diametral pitch is the dp's).
std::optional<std::string> value_text(const profile_key& k, const profile_draft& draft) {
  switch (k.reader) {
    case profile_reader::module:
      if (!draft.module_mm || draft.dp) return std::nullopt;
      return number_text(*draft.module_mm);
    case profile_reader::diametral_pitch:
      if (!draft.dp) return std::nullopt;
      return number_text(*draft.dp);
    case profile_reader::length:
    case profile_reader::length_or_zero:
      if (!(draft.*k.number)) return std::nullopt;
      return number_text(*(draft.*k.number)) + " mm";
    case profile_reader::stud_count:
    case profile_reader::tooth_count:
      if (!(draft.*k.count)) return std::nullopt;
      return std::to_string(*(draft.*k.count));
    case profile_reader::length_range:
    case profile_reader::angle_range: {
      if (!(draft.*k.number) || !(draft.*k.range_top)) return std::nullopt;
      std::string s = number_text(*(draft.*k.number)) + " to " + number_text(*(draft.*k.range_top));
      if (k.reader == profile_reader::length_range) s += " mm";
      return s;
    }
    case profile_reader::plane_count:
      if (!(draft.*k.count)) return std::nullopt;
      return std::to_string(*(draft.*k.count));
    case profile_reader::plane_list:
      if (!(draft.*k.count)) return std::nullopt;
      return planes_text(static_cast<plane_set>(*(draft.*k.count)));
    case profile_reader::obstacle:
      return std::nullopt;  // a line each: see profile_text
    case profile_reader::thread_dial:
      if (!draft.dial) return std::nullopt;
      return thread_dial_text(*draft.dial);
  }
  return std::nullopt;
}

// The draft of the table's defaults: each key with one, read as a line
// would give it.
profile_draft default_draft() {
  profile_draft d;
  for (const profile_key& k : profile_keys()) {
    if (k.default_value.empty()) continue;
    // The table's own values: one its reader refuses is a programmer's error.
    if (!read_value(k, k.default_value, d).ok())
      throw std::logic_error("profile keys: the default of " + std::string(k.key) + " is unread");
  }
  return d;
}

// The draft that gives `p`: each shaft by its own key, the size by the key
// it was given as, an axle gear only when there is one.
profile_draft draft_of(const lathe_profile& p) {
  profile_draft d;
  d.module_mm = p.module_mm;
  if (p.dp > 0) d.dp = p.dp;
  d.centres_mm = p.centres_mm;
  d.studs = p.studs;
  d.reach_min_mm = p.reach_min_mm;
  d.reach_max_mm = p.reach_max_mm;
  d.angle_min_deg = p.angle_min_deg;
  d.angle_max_deg = p.angle_max_deg;
  d.axle_shaft_mm = p.axle_shaft_mm;
  d.leadscrew_shaft_mm = p.leadscrew_shaft_mm;
  d.stud_shaft_mm = p.stud_shaft_mm;
  d.clearance_mm = p.clearance_mm;
  if (p.axle_gear > 0) d.axle_gear = p.axle_gear;
  if (p.largest_gear > 0) d.largest_gear = p.largest_gear;
  d.planes = p.planes;
  const plane_set every = every_plane(p.planes);
  if (p.axle_planes != every) d.axle_planes = static_cast<int>(p.axle_planes);
  if (p.leadscrew_planes != every) d.leadscrew_planes = static_cast<int>(p.leadscrew_planes);
  d.obstacles = p.obstacles;
  return d;
}

template <typename T>
std::optional<T> pick(const std::optional<T>& over, const std::optional<T>& under) {
  return over ? over : under;
}

// The planes of `d` settled into `p`: the count, the axle's and the
// leadscrew's planes and each obstacle's, every plane where none are said.
status settle_planes(const profile_draft& d, const profile_draft& defaults, lathe_profile& p) {
  p.planes = *pick(d.planes, defaults.planes);
  if (p.planes < 2 || p.planes > kMaxPlanes)
    return status::usage(with_key("planes", "the shafts hold 2 or 3 gear planes"));
  const plane_set every = every_plane(p.planes);
  auto beyond = [&](std::string_view key, plane_set set) {
    return status::usage(with_key(key, "plane " + std::to_string(std::bit_width(set)) +
                                           " on a lathe of " + std::to_string(p.planes) +
                                           " planes"));
  };
  const std::pair<std::string_view, std::optional<int>> sets[] = {
      {"axle-planes", d.axle_planes}, {"leadscrew-planes", d.leadscrew_planes}};
  for (const auto& [key, set] : sets)
    if (set && (static_cast<plane_set>(*set) & ~every))
      return beyond(key, static_cast<plane_set>(*set));
  p.axle_planes = d.axle_planes ? static_cast<plane_set>(*d.axle_planes) : every;
  p.leadscrew_planes = d.leadscrew_planes ? static_cast<plane_set>(*d.leadscrew_planes) : every;
  p.obstacles = d.obstacles;
  for (lathe_obstacle& o : p.obstacles) {
    if (!o.planes_given) o.planes = every;
    if (o.planes & ~every) return beyond("obstacle", o.planes);
  }
  return status::done();
}

}  // namespace

bool profile_draft::any() const {
  return module_mm || dp || centres_mm || studs || reach_min_mm || reach_max_mm || angle_min_deg ||
         angle_max_deg || shaft_mm || axle_shaft_mm || leadscrew_shaft_mm || stud_shaft_mm ||
         clearance_mm || axle_gear || largest_gear || planes || axle_planes || leadscrew_planes ||
         !obstacles.empty() || dial;
}

status read_profile_value(std::string_view key, std::string_view value, profile_draft& draft) {
  value = trim(value);
  const profile_key* k = find_profile_key(key);
  if (!k) return status::input(with_key(key, "not a profile key"));
  if (given(*k, draft)) {
    const bool size =
        k->reader == profile_reader::module || k->reader == profile_reader::diametral_pitch;
    return refuse(*k, size && (draft.dp || k->reader == profile_reader::diametral_pitch)
                          ? "the gears' size given twice (module or dp)"
                          : "given twice");
  }
  return read_value(*k, value, draft);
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
  // The shafts' sizes go together too: "shaft:" is every shaft without a
  // key of its own, so an axle-shaft: beneath it would stand for another
  // lathe's axle.
  const profile_draft& shafts =
      over.shaft_mm || over.axle_shaft_mm || over.leadscrew_shaft_mm || over.stud_shaft_mm ? over
                                                                                           : under;
  m.shaft_mm = shafts.shaft_mm;
  m.axle_shaft_mm = shafts.axle_shaft_mm;
  m.leadscrew_shaft_mm = shafts.leadscrew_shaft_mm;
  m.stud_shaft_mm = shafts.stud_shaft_mm;
  m.clearance_mm = pick(over.clearance_mm, under.clearance_mm);
  m.axle_gear = pick(over.axle_gear, under.axle_gear);
  m.largest_gear = pick(over.largest_gear, under.largest_gear);
  // As do the planes and the planes each end's gear may take.
  const profile_draft& planes =
      over.planes || over.axle_planes || over.leadscrew_planes ? over : under;
  m.planes = planes.planes;
  m.axle_planes = planes.axle_planes;
  m.leadscrew_planes = planes.leadscrew_planes;
  m.obstacles = over.obstacles.empty() ? under.obstacles : over.obstacles;
  m.dial = over.dial ? over.dial : under.dial;
  return m;
}

outcome<lathe_profile> settle_profile(const profile_draft& d) {
  auto fail = [](std::string_view key, std::string_view what) {
    return status::usage(with_key(key, what));
  };
  auto finite = [](const std::optional<double>& v) { return !v || std::isfinite(*v); };
  const profile_draft defaults = default_draft();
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
  p.studs = *pick(d.studs, defaults.studs);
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
  p.angle_min_deg = *pick(d.angle_min_deg, defaults.angle_min_deg);
  p.angle_max_deg = *pick(d.angle_max_deg, defaults.angle_max_deg);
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
  p.clearance_mm = *pick(d.clearance_mm, defaults.clearance_mm);
  if (!std::isfinite(p.clearance_mm) || p.clearance_mm < 0) return fail("clearance", "below 0");
  // No axle gear is none: the table gives it no default.
  p.axle_gear = d.axle_gear.value_or(0);
  if (p.axle_gear < 0) return fail("axle-gear", "below 0");
  // No largest gear is no limit: the table gives it no default.
  p.largest_gear = d.largest_gear.value_or(0);
  if (p.largest_gear < 0) return fail("largest-gear", "below 0");
  if (p.largest_gear > 0 && p.axle_gear > p.largest_gear)
    return fail("largest-gear", "below the axle gear's " + std::to_string(p.axle_gear) + " teeth");
  if (status planes = settle_planes(d, defaults, p); !planes.ok()) return planes;
  return p;
}

std::string profile_text(const lathe_profile& p) {
  const profile_draft d = draft_of(p);
  std::string s;
  for (const profile_key& k : profile_keys()) {
    if (k.reader == profile_reader::obstacle) {
      for (const lathe_obstacle& o : d.obstacles)
        s += std::string(k.key) + ": " + obstacle_text(o) + '\n';
      continue;
    }
    const std::optional<std::string> value = value_text(k, d);
    if (!value) continue;
    s += k.key;
    s += ": ";
    s += *value;
    s += '\n';
  }
  return s;
}

}  // namespace frontend
