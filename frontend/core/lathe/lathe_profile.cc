#include "frontend/core/lathe/lathe_profile.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/limits.h"
#include "frontend/core/lathe/profile_extras.h"
#include "frontend/core/lathe/profile_keys.h"
#include "frontend/core/lathe/profile_values.h"
#include "frontend/core/lathe/written_train.h"
#include "util/decimal.h"
#include "util/text.h"

namespace frontend {
namespace {

using util::trim;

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
    case profile_reader::posts:
      return "the posts stand free or in one slot";
    case profile_reader::train:
      return "not a train such as 30:127:60";
    case profile_reader::text_line:
      return "empty";
    default:
      return extra_refusal(reader);
  }
  return {};
}

std::string number_text(double v);

// What a value beyond what a lathe has says, after "key: ".
std::string beyond(const profile_key& k) {
  const profile_bounds& b = k.bounds;
  switch (k.reader) {
    case profile_reader::module:
      return "beyond the coarsest change gears: at most " + number_text(b.lathe_most) + " mm";
    case profile_reader::diametral_pitch:
      return "beyond the coarsest change gears: at least " + number_text(b.lathe_least);
    case profile_reader::length:
    case profile_reader::length_or_zero:
    case profile_reader::length_range:
    case profile_reader::obstacle:
      return "beyond what a lathe has: at most " + number_text(b.lathe_most) + " mm";
    case profile_reader::tooth_count:
      return "beyond what a gear has: at most " + number_text(b.lathe_most) + " teeth";
    case profile_reader::stud_count:
    case profile_reader::angle_range:
    case profile_reader::plane_count:
    case profile_reader::plane_list:
    case profile_reader::posts:
    case profile_reader::train:
    case profile_reader::text_line:
    default:
      break;
  }
  return std::string(refusal(k.reader));
}

// Whether `v` lies within `b`'s own bounds (not a NaN).
bool within(double v, const profile_bounds& b) {
  const bool above_least = b.least_taken ? v >= b.least : v > b.least;
  return above_least && v <= b.most;
}

bool within_lathe(double v, const profile_bounds& b) {
  return v >= b.lathe_least && v <= b.lathe_most;
}

// What is wrong with the value `v` of `k` by the table's bounds, after
// "key: "; empty when nothing is.
std::string fault_of(const profile_key& k, const profile_value& v) {
  const profile_bounds& b = k.bounds;
  switch (k.reader) {
    case profile_reader::length_range:
    case profile_reader::angle_range: {
      // The least end may be the bound itself; the upside-down range is
      // told apart.
      if (!(v.number >= b.least) || !within(v.top, b)) return std::string(refusal(k.reader));
      if (!within_lathe(v.top, b)) return beyond(k);
      if (v.number > v.top)
        return k.reader == profile_reader::length_range
                   ? "upside down: the least reach comes first"
                   : "upside down: the least angle comes first";
      return {};
    }
    case profile_reader::plane_list: {
      if (!(v.number >= 1 && v.number < 1u << kMaxPlanes)) return std::string(refusal(k.reader));
      if (std::bit_width(static_cast<plane_set>(v.number)) > b.most)
        return std::string(refusal(k.reader));
      return {};
    }
    case profile_reader::obstacle:
      for (const lathe_obstacle& o : v.obstacles) {
        if (!within(o.diameter_mm, b)) return std::string(refusal(k.reader));
        if (!within_lathe(std::fabs(o.x_mm), b) || !within_lathe(std::fabs(o.y_mm), b) ||
            !within_lathe(o.diameter_mm, b))
          return beyond(k);
      }
      return {};
    case profile_reader::thread_dial:
      return {};  // read_thread_dial holds it to its own bounds
    default:      // a gearbox's lines, 0 and unbounded, are settled whole in its own room
      if (!within(v.number, b)) return std::string(refusal(k.reader));
      if (!within_lathe(v.number, b)) return beyond(k);
      return {};
  }
}

// A range "A to B": lengths with one unit after B (or A's own), or degrees.
std::optional<profile_value> range_of(const profile_key& k, std::string_view value) {
  const auto parts = range_parts(value);
  if (!parts) return std::nullopt;
  std::optional<double> lo, hi;
  if (k.reader == profile_reader::length_range) {
    hi = length_mm(parts->second);
    if (!hi) return std::nullopt;
    const std::optional<double> bare = plain_number(parts->first);
    lo = bare ? std::optional<double>(*bare * unit_scale(parts->second)) : length_mm(parts->first);
  } else {
    // Degrees are an angle's one unit: the word may follow each end or not.
    lo = plain_number(without_degrees(parts->first));
    hi = plain_number(without_degrees(parts->second));
  }
  if (!lo || !hi) return std::nullopt;
  return profile_value{*lo, *hi, {}};
}

std::optional<profile_value> number_value(std::optional<double> v) {
  if (!v) return std::nullopt;
  return profile_value{*v, 0.0, {}};
}

// The value of `k` as `value` gives it, by its reader, in the table's
// units; nothing when the reader cannot read it. Its bounds are not yet
// checked.
std::optional<profile_value> parse_value(const profile_key& k, std::string_view value) {
  switch (k.reader) {
    case profile_reader::module: {
      // A module is in mm by its nature; "1 mm" says the same.
      const std::optional<double> v = plain_number(value);
      if (v || !util::ends_with_ignoring_case(value, "mm")) return number_value(v);
      return number_value(length_mm(value));
    }
    case profile_reader::diametral_pitch:
      return number_value(plain_number(value));
    case profile_reader::length:
    case profile_reader::length_or_zero:
      return number_value(length_mm(value));
    case profile_reader::stud_count:
    case profile_reader::tooth_count:
    case profile_reader::plane_count: {
      const std::optional<int> v = plain_integer(value);
      return number_value(v ? std::optional<double>(*v) : std::nullopt);
    }
    case profile_reader::length_range:
    case profile_reader::angle_range:
      return range_of(k, value);
    case profile_reader::plane_list: {
      const std::optional<plane_set> set = plane_numbers(words_of(value));
      return number_value(set ? std::optional<double>(*set) : std::nullopt);
    }
    case profile_reader::obstacle: {
      std::optional<lathe_obstacle> o = obstacle_of(value);
      if (!o) return std::nullopt;
      return profile_value{0.0, 0.0, {*o}};
    }
    case profile_reader::posts: {
      const std::vector<std::string_view> w = words_of(value);
      if (w.size() == 1 && util::equal_ignoring_case(w[0], "free")) return number_value(0.0);
      if (w.size() == 2 && util::equal_ignoring_case(w[0], "one") &&
          util::equal_ignoring_case(w[1], "slot"))
        return number_value(1.0);
      break;
    }
    case profile_reader::train:
    case profile_reader::text_line: {
      if (value.empty()) return std::nullopt;
      if (k.reader == profile_reader::train && !read_arrangement(value)) return std::nullopt;
      profile_value v;
      v.lines = {std::string(value)};
      return v;
    }
    default:
      break;  // read_value reads the others (profile_extras)
  }
  return std::nullopt;
}

// The value of `k` read, and checked against its bounds; or the reason
// it is refused, after "key: ".
outcome<profile_value> read_value(const profile_key& k, std::string_view value) {
  std::optional<profile_value> v = parse_value(k, value);
  if (reads_extra(k.reader)) {
    outcome<profile_value> e = read_extra_value(k.reader, value);
    if (!e) return e.error();
    v = std::move(*e);
  }
  if (!v) return status::input(std::string(refusal(k.reader)));
  if (std::string fault = fault_of(k, *v); !fault.empty()) return status::input(std::move(fault));
  return std::move(*v);
}

// A length for the profile's text: at most four decimals, no trailing zeros.
std::string number_text(double v) { return util::trimmed_decimal(v, 4); }

// An obstacle as a line gives it, in mm.
std::string obstacle_text(const lathe_obstacle& o) {
  std::string s =
      number_text(o.x_mm) + " " + number_text(o.y_mm) + " " + number_text(o.diameter_mm) + " mm";
  if (o.planes_given) s += o.planes ? " planes " + planes_text(o.planes) : " behind";
  return s;
}

// The value of `k` in `draft` as a line gives it, in mm where it is a
// length; nothing when the draft holds none of its own (a module given as
// a diametral pitch is the dp's) or it takes a line each (obstacle:).
std::optional<std::string> value_text(const profile_key& k, const profile_draft& draft) {
  const profile_value* v = draft.find(k.key);
  if (!v || (k.reader == profile_reader::module && draft.find("dp"))) return std::nullopt;
  switch (k.reader) {
    case profile_reader::module:
    case profile_reader::diametral_pitch:
      return number_text(v->number);
    case profile_reader::length:
    case profile_reader::length_or_zero:
      return number_text(v->number) + " mm";
    case profile_reader::stud_count:
    case profile_reader::tooth_count:
    case profile_reader::plane_count:
      return std::to_string(static_cast<int>(v->number));
    case profile_reader::length_range:
    case profile_reader::angle_range: {
      std::string s = number_text(v->number) + " to " + number_text(v->top);
      if (k.reader == profile_reader::length_range) s += " mm";
      return s;
    }
    case profile_reader::plane_list:
      return planes_text(static_cast<plane_set>(v->number));
    case profile_reader::posts:
      return v->number > 0 ? "one slot" : "free";
    case profile_reader::train:
      if (!v->lines.empty()) return v->lines.front();
      break;
    case profile_reader::obstacle:
    case profile_reader::text_line:
      break;
    default:
      return extra_value_text(k.reader, *v);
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
    outcome<profile_value> v = read_value(k, k.default_value);
    if (!v)
      throw std::logic_error("profile keys: the default of " + std::string(k.key) + " is unread");
    d.set(k.key, std::move(*v));
  }
  return d;
}

// Puts a key's value into its field of a profile.
struct put_value {
  lathe_profile& p;
  const profile_value& v;
  void operator()(std::monostate) const {}
  void operator()(double lathe_profile::*f) const { p.*f = v.number; }
  void operator()(int lathe_profile::*f) const { p.*f = static_cast<int>(v.number); }
  void operator()(plane_set lathe_profile::*f) const { p.*f = static_cast<plane_set>(v.number); }
  void operator()(std::pair<double lathe_profile::*, double lathe_profile::*> f) const {
    p.*f.first = v.number;
    p.*f.second = v.top;
  }
  void operator()(std::vector<lathe_obstacle> lathe_profile::*f) const { p.*f = v.obstacles; }
  void operator()(std::optional<thread_dial> lathe_profile::*f) const { p.*f = v.dial; }
  void operator()(std::vector<std::string> lathe_profile::*f) const { p.*f = v.lines; }
};

// Takes a key's value out of its field of a profile.
struct take_value {
  const lathe_profile& p;
  profile_value operator()(std::monostate) const { return {}; }
  profile_value operator()(double lathe_profile::*f) const { return {p.*f, 0.0, {}}; }
  profile_value operator()(int lathe_profile::*f) const { return {double(p.*f), 0.0, {}}; }
  profile_value operator()(plane_set lathe_profile::*f) const { return {double(p.*f), 0.0, {}}; }
  profile_value operator()(std::pair<double lathe_profile::*, double lathe_profile::*> f) const {
    return {p.*f.first, p.*f.second, {}};
  }
  profile_value operator()(std::vector<lathe_obstacle> lathe_profile::*f) const {
    return {0.0, 0.0, p.*f};
  }
  profile_value operator()(std::optional<thread_dial> lathe_profile::*f) const {
    profile_value v;
    v.dial = p.*f;
    return v;
  }
  profile_value operator()(std::vector<std::string> lathe_profile::*f) const {
    profile_value v;
    v.lines = p.*f;
    return v;
  }
};

// The draft that gives `p`: each key with a field, but the ones that may
// be left out where they hold what leaving them out gives (no dp, no axle
// gear, every plane).
profile_draft draft_of(const lathe_profile& p) {
  profile_draft d;
  for (const profile_key& k : profile_keys()) {
    if (std::holds_alternative<std::monostate>(k.field)) continue;
    profile_value v = std::visit(take_value{p}, k.field);
    const bool optional = k.default_value.empty() && k.needed.empty();
    if (optional && v == profile_value{}) continue;
    d.set(k.key, std::move(v));
  }
  // The plane sets' none is every plane of the lathe's.
  for (std::string_view key : {"axle-planes", "leadscrew-planes"})
    if (d.number(key) == static_cast<double>(every_plane(p.planes))) d.erase(key);
  return d;
}

// A profile refused as a whole, as a line of it is.
status refused(std::string_view key, std::string_view what) {
  return status::input(with_key(key, what));
}

// The planes of `d` settled into `p`: within the lathe's, and every plane
// where none are said.
status settle_planes(const profile_draft& d, lathe_profile& p) {
  const plane_set every = every_plane(p.planes);
  auto beyond_lathe = [&](std::string_view key, plane_set set) {
    return refused(key, "plane " + std::to_string(std::bit_width(set)) + " on a lathe of " +
                            std::to_string(p.planes) + " planes");
  };
  const std::pair<std::string_view, plane_set*> sets[] = {
      {"axle-planes", &p.axle_planes}, {"leadscrew-planes", &p.leadscrew_planes}};
  for (const auto& [key, set] : sets) {
    if (!d.find(key)) *set = every;
    if (*set & ~every) return beyond_lathe(key, *set);
  }
  for (lathe_obstacle& o : p.obstacles) {
    if (!o.planes_given) o.planes = every;
    if (o.planes & ~every) return beyond_lathe("obstacle", o.planes);
  }
  return status::done();
}

}  // namespace

const profile_value* profile_draft::find(std::string_view key) const {
  for (const auto& [k, v] : values_)
    if (k == key) return &v;
  return nullptr;
}

std::optional<double> profile_draft::number(std::string_view key) const {
  const profile_value* v = find(key);
  if (!v) return std::nullopt;
  return v->number;
}

void profile_draft::set(std::string_view key, profile_value v) {
  const profile_key* k = find_profile_key(key);
  if (!k) throw std::logic_error("profile draft: " + std::string(key) + " is no profile key");
  for (auto& [given, value] : values_) {
    if (given == key) {
      value = std::move(v);
      return;
    }
  }
  values_.emplace_back(k->key, std::move(v));
}

void profile_draft::erase(std::string_view key) {
  std::erase_if(values_, [&](const auto& entry) { return entry.first == key; });
}

std::vector<std::string_view> profile_draft::keys() const {
  std::vector<std::string_view> given;
  for (const profile_key& k : profile_keys())
    if (find(k.key)) given.push_back(k.key);
  return given;
}

status read_profile_value(std::string_view key, std::string_view value, profile_draft& draft) {
  value = trim(value);
  const profile_key* k = find_profile_key(key);
  if (!k) return status::input(with_key(key, "not a profile key"));
  // A dp is the module given otherwise: either is the gears' size.
  const bool size = k->group == profile_group::size;
  if (!k->repeatable && draft.find(size ? "module" : k->key))
    return status::input(with_key(k->key, size && (draft.find("dp") || k->key == "dp")
                                              ? "the gears' size given twice (module or dp)"
                                              : "given twice"));
  outcome<profile_value> v = read_value(*k, value);
  if (!v) return status::input(with_key(k->key, v.error().message));
  if (k->reader == profile_reader::diametral_pitch)
    draft.set("module", profile_value{kMmPerInch / v->number, 0.0, {}});
  if (const profile_value* before = draft.find(k->key); before && k->repeatable) {
    v->obstacles.insert(v->obstacles.begin(), before->obstacles.begin(), before->obstacles.end());
    v->lines.insert(v->lines.begin(), before->lines.begin(), before->lines.end());
  }
  draft.set(k->key, std::move(*v));
  return status::done();
}

outcome<lathe_profile> settle_profile(const profile_draft& d) {
  const profile_draft defaults = default_draft();
  lathe_profile p;
  for (const profile_key& k : profile_keys()) {
    const profile_key* from = &k;
    const profile_value* v = d.find(k.key);
    if (!v && !k.stands_in.empty()) {
      from = find_profile_key(k.stands_in);
      v = d.find(from->key);
    }
    if (!v) v = defaults.find(k.key);
    if (!v && !k.needed.empty()) return refused(from->key, "missing: " + std::string(k.needed));
    if (!v) {
      // A key that may be left out without a default is 0, or none.
      const profile_value none;
      std::visit(put_value{p, none}, k.field);
      continue;
    }
    if (std::string fault = fault_of(*from, *v); !fault.empty()) return refused(from->key, fault);
    std::visit(put_value{p, *v}, k.field);
  }
  if (p.largest_gear > 0 && p.axle_gear > p.largest_gear)
    return refused("largest-gear",
                   "below the axle gear's " + std::to_string(p.axle_gear) + " teeth");
  if (status planes = settle_planes(d, p); !planes.ok()) return planes;
  return p;
}

std::string profile_text(const lathe_profile& p) {
  const profile_draft d = draft_of(p);
  std::string s;
  for (const profile_key& k : profile_keys()) {
    if (k.reader == profile_reader::obstacle) {
      if (const profile_value* v = d.find(k.key))
        for (const lathe_obstacle& o : v->obstacles)
          s += std::string(k.key) + ": " + obstacle_text(o) + '\n';
      continue;
    }
    if (k.reader == profile_reader::text_line) {
      if (const profile_value* v = d.find(k.key))
        for (const std::string& line : v->lines) s += std::string(k.key) + ": " + line + '\n';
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
