/*
 * Turns trains, layouts and report settings into the short strings that tables, CSV and report
 * headers print. Numbers take two routes: full_number keeps enough digits to read the same double
 * back, while short_number and table_error round through printf formats. The header lines build on
 * one another, gears_text on trains_text and that on trains_of. Column functions work in pairs:
 * position_cell looks up the names position_columns returns, and shaft_heading and shaft_cell take
 * the shafts from shaft_columns. No state is kept between calls.
 */
#include "frontend/render/train_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "frontend/core/lathe/written_train.h"
#include "frontend/render/check_text.h"
#include "util/decimal.h"
#include "util/text.h"

namespace frontend {

std::string train_text(const train& t) { return train_text(t.drivers, t.driven); }

std::string placed_train_text(const train& t, const std::optional<train_layout>& layout) {
  return layout ? arrangement_text(layout->arrangement) : train_text(t);
}

std::string room_text(const train_layout& l) { return util::one_decimal(l.room_mm) + " mm"; }

// The idler case is tested first, so the layout is read only when the misfit has one to describe.
std::string misfit_text(const misfit_train& m) {
  return m.no_idler ? std::string(kNoIdlerText) : miss_text(m.layout);
}

std::string teeth_text(const std::vector<int>& teeth) {
  std::string s;
  for (int n : teeth) {
    if (!s.empty()) s += ' ';
    s += std::to_string(n);
  }
  return s;
}

std::string full_number(double v) {
  char buf[64];
  // The result is not NUL-terminated, so the string is built from the returned end; a failed
  // conversion gives an empty string.
  auto [end, ec] = util::decimal_to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::string short_number(double v, int digits) {
  char buf[64];
  // snprintf cuts an overlong number to the buffer instead of writing past it. With 7 digits,
  // 1.4993056 becomes "1.499306".
  std::snprintf(buf, sizeof buf, "%.*g", digits, v);
  return buf;
}

std::string csv_error(const train& t) {
  // "0" means exact: an error that rounds to 0 against an inexact target
  // keeps its sign.
  if (t.exact) return "0";
  // A negative number brings its own minus, so only the plus is added here. signbit counts -0.0 as
  // negative, which a test for < 0 would not, so it never gets a plus as well.
  return (std::signbit(t.error_percent) ? "" : "+") + full_number(t.error_percent);
}

std::string table_error(const train& t) { return table_error(t.error_percent, t.exact); }

std::string table_error(double error_percent, bool exact) {
  if (exact) return "exact";
  char buf[64];
  // %g drops trailing zeros, so -0.046296 is rounded to -0.04630 and printed as "-0.0463 %".
  std::snprintf(buf, sizeof buf, "%+.4g %%", error_percent);
  return buf;
}

std::string table_pitch(double amount, pitch_unit unit) {
  const std::string number = short_number(amount, 7);
  // Module and dp are written before their number, the other units after it: "module 1.5" but "20
  // tpi".
  if (unit == pitch_unit::module || unit == pitch_unit::dp)
    return std::string(unit_name(unit)) + " " + number;
  return number + " " + unit_name(unit);
}

std::string trains_of(int max_pairs, bool fit) {
  const std::string fitting = fit ? ", only those that fit" : "";
  if (max_pairs == 1) return "trains of 1 pair" + fitting;
  return "trains of 1 to " + std::to_string(max_pairs) + " pairs" + fitting;
}

std::string trains_text(const report_setting& s) {
  std::string text = trains_of(s.max_pairs, s.fit);
  if (s.pairs_on_studs > 0)
    text += " (" + std::to_string(s.pairs_on_studs) + " pairs at most go on " +
            std::to_string(s.studs) + (s.studs == 1 ? " stud)" : " studs)");
  return text;
}

std::string gears_text(const report_setting& s) {
  // The axle gear is included in s.gears, so it is taken off the count before being named: 15
  // gears read "14 and the axle gear".
  const std::string count =
      s.axle_gear ? std::to_string(s.gears - 1) + " and the axle gear" : std::to_string(s.gears);
  return count + ", " + trains_text(s);
}

std::string cover_text(const report_setting& s) {
  if (s.too_large.empty()) return "";
  return "no gear of more than " + std::to_string(s.largest_gear) +
         " teeth goes on: " + teeth_text(s.too_large) + " left out";
}

std::string set_aside_text(const std::vector<std::string_view>& keys) {
  if (keys.empty()) return "";
  std::string s = "from --profile alone; the gear list's";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // The first key is tested before the last, so a lone key gets a blank and no "and". Three keys
    // a, b and c read " a:, b: and c:".
    s += (i == 0 ? " " : i + 1 == keys.size() ? " and " : ", ");
    s += std::string(keys[i]) + ":";
  }
  return s + " set aside";
}

std::string bore_text(const report_setting& s) {
  if (s.too_small.empty()) return "";
  return "no gear of fewer than " + std::to_string(s.fewest_on_shaft) +
         " teeth goes on a shaft: " + teeth_text(s.too_small) + " left out";
}

std::string positions_text(const train_layout& l) {
  std::string s;
  for (const mounted_gear& g : l.gears) {
    if (!s.empty()) s += "  ";
    s += (is_idler(g.position)          ? std::string("idler")
          : is_idle_partner(g.position) ? std::string("idle")
                                        : std::string(1, g.position)) +
         " " + std::to_string(g.teeth);
  }
  return s;
}

std::string default_series_text(const std::vector<std::string>& series) {
  std::string s;
  for (const std::string& name : series) {
    if (!s.empty()) s += ", ";
    s += name;
  }
  return s + " (by default; see --series, --threads)";
}

std::string studs_text(const train_layout& l) {
  std::string s;
  for (const point& p : l.studs) {
    if (!s.empty()) s += ";";
    // A stud on the centre line stands at 0, not -0 (adding 0 drops the sign of a zero).
    s += full_number(p.x + 0.0) + " " + full_number(p.y + 0.0);
  }
  return s;
}

// Collects the highest letter in use over all layouts, then names every letter from A up to it, so
// a shorter train leaves blank cells in the later columns. Null layouts are skipped, and idle
// partners get no column.
std::vector<std::string> position_columns(const std::vector<const train_layout*>& layouts) {
  char last = 0;
  bool idler = false, second_idler = false;
  for (const train_layout* l : layouts) {
    if (!l) continue;
    for (const mounted_gear& g : l->gears) {
      if (g.position == 'I')
        idler = true;
      else if (g.position == 'J')
        second_idler = true;
      else if (!is_idle_partner(g.position))
        last = std::max(last, g.position);
    }
  }
  std::vector<std::string> names;
  // `last` stays 0 when no lettered gear was seen, and then no letter column is made.
  for (char c = 'A'; last && c <= last; ++c) names.emplace_back(1, c);
  if (idler) names.emplace_back("idler");
  if (second_idler) names.emplace_back("idler 2");
  return names;
}

std::vector<shaft_id> shaft_columns(const std::vector<const train_layout*>& layouts) {
  std::vector<shaft_id> shafts;
  // This list fixes the column order, whatever order the layouts hold their gears in.
  for (shaft_id s : {shaft_id::axle, shaft_id::stud1, shaft_id::stud2, shaft_id::leadscrew}) {
    const bool used = std::any_of(layouts.begin(), layouts.end(), [s](const train_layout* l) {
      return l && std::any_of(l->gears.begin(), l->gears.end(),
                              [s](const mounted_gear& g) { return g.shaft == s; });
    });
    if (used) shafts.push_back(s);
  }
  return shafts;
}

std::string shaft_heading(shaft_id s) {
  switch (s) {
    case shaft_id::axle:
      return "axle";
    case shaft_id::stud1:
      return "stud 1";
    case shaft_id::stud2:
      return "stud 2";
    case shaft_id::leadscrew:
      return "leadscrew";
  }
  return "";
}

std::string shaft_cell(const train_layout& l, shaft_id s) {
  std::string cell;
  // The order of l.gears is the order of the cell: 50 then 30 on one shaft give "50-30".
  for (const mounted_gear& g : l.gears)
    if (g.shaft == s) cell += (cell.empty() ? "" : "-") + std::to_string(g.teeth);
  return cell;
}

std::string position_cell(const train_layout& l, std::string_view name) {
  // The idler names are compared whole because their first character is a small i, not the
  // position I. Any other name counts by its first character, so `name` must not be empty.
  const char position = name == "idler" ? 'I' : name == "idler 2" ? 'J' : name.front();
  for (const mounted_gear& g : l.gears)
    if (g.position == position) return std::to_string(g.teeth);
  return "";
}

std::string box_text(const report_setting& s) {
  // Zero lever positions stand for a lathe without a gearbox.
  if (s.box_positions == 0) return "";
  return std::to_string(s.box_positions) + " lever positions, standard gears " + s.standard_gears +
         (s.standard_only ? "; the plate's gears alone (no gear list)" : "");
}

}  // namespace frontend
