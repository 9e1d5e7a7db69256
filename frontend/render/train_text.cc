#include "frontend/render/train_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "frontend/core/lathe/written_train.h"
#include "util/decimal.h"

namespace frontend {

std::string train_text(const train& t) { return train_text(t.drivers, t.driven); }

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
  auto [end, ec] = util::decimal_to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::string short_number(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", digits, v);
  return buf;
}

std::string csv_error(const train& t) {
  // "0" means exact: an error that rounds to 0 against an inexact target
  // keeps its sign.
  if (t.exact) return "0";
  return (std::signbit(t.error_percent) ? "" : "+") + full_number(t.error_percent);
}

std::string table_error(const train& t) { return table_error(t.error_percent, t.exact); }

std::string table_error(double error_percent, bool exact) {
  if (exact) return "exact";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%+.4g %%", error_percent);
  return buf;
}

std::string table_pitch(double amount, pitch_unit unit) {
  const std::string number = short_number(amount, 7);
  if (unit == pitch_unit::module || unit == pitch_unit::dp)
    return std::string(unit_name(unit)) + " " + number;
  return number + " " + unit_name(unit);
}

std::string trains_of(int max_pairs) {
  if (max_pairs == 1) return "trains of 1 pair";
  return "trains of 1 to " + std::to_string(max_pairs) + " pairs";
}

std::string positions_text(const train_layout& l) {
  std::string s;
  for (const mounted_gear& g : l.gears) {
    if (!s.empty()) s += "  ";
    s += (is_idler(g.position) ? std::string("idler") : std::string(1, g.position)) + " " +
         std::to_string(g.teeth);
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
    s += full_number(p.x) + " " + full_number(p.y);
  }
  return s;
}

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
      else
        last = std::max(last, g.position);
    }
  }
  std::vector<std::string> names;
  for (char c = 'A'; last && c <= last; ++c) names.emplace_back(1, c);
  if (idler) names.emplace_back("idler");
  if (second_idler) names.emplace_back("idler 2");
  return names;
}

std::string position_cell(const train_layout& l, std::string_view name) {
  const char position = name == "idler" ? 'I' : name == "idler 2" ? 'J' : name.front();
  for (const mounted_gear& g : l.gears)
    if (g.position == position) return std::to_string(g.teeth);
  return "";
}

}  // namespace frontend
