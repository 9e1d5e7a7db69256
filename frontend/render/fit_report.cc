// A placed train: its checks, one a line, and its picture.
#include <cmath>

#include "frontend/core/lathe/written_train.h"
#include "frontend/render/check_text.h"
#include "frontend/render/csv.h"
#include "frontend/render/render.h"
#include "frontend/render/setting_lines.h"
#include "frontend/render/text_table.h"
#include "frontend/render/train_svg.h"
#include "frontend/render/train_text.h"
#include "frontend/render/turn_text.h"
#include "util/text.h"

namespace frontend {
namespace {

std::string pitch_line(const fit_report& r) {
  if (!r.pitch_cut) return "";
  const pitch_unit unit = r.thread ? r.thread->unit : r.unit;
  // In TPI with no thread asked (an inch box's plate), in mm too: a metric
  // thread cut through a 127 reads as 1.5 mm, not as 16.93333 tpi alone.
  if (!r.thread && unit == pitch_unit::tpi)
    return table_pitch(*r.pitch_cut, unit) + " = " +
           table_pitch(amount_from_mm(pitch_unit::tpi, *r.pitch_cut), pitch_unit::mm);
  return table_pitch(*r.pitch_cut, unit);
}

std::string error_line(const fit_report& r) {
  return r.error_percent ? table_error(*r.error_percent, r.exact) : "";
}

constexpr const char* kBanjoUnchecked =
    "The profile describes the gearbox, not the banjo: whether the train goes on is not "
    "checked.\n";

// The lines of what the train cuts: its ratio, the pitch, the error of the
// thread asked, which way it turns.
std::string cut_lines(const fit_report& r) {
  std::string s = "ratio:      " + short_number(r.ratio, 10) + "\n";
  if (r.pitch_cut)
    s += "cuts:       " + pitch_line(r) + " (leadscrew " + describe(*r.leadscrew) + ")\n";
  if (r.error_percent) {
    s += "error:      " + error_line(r) + " of " + describe(*r.thread);
    if (r.starts > 1) s += ", " + std::to_string(r.starts) + " starts";
    s += "\n";
  }
  if (r.turn) s += "turns:      " + turn_line(*r.turn, r.left) + "\n";
  return s;
}

// A train on a gearbox lathe with no levers given: the leadscrew and the
// thread asked, a line each; empty where the levers are given.
std::string box_lines(const fit_report& r) {
  if (!r.levers.empty() || !r.leadscrew) return "";
  std::string s = "leadscrew:  " + describe(*r.leadscrew) + "\n";
  if (r.thread) s += "thread:     " + describe(*r.thread) + "\n";
  return s;
}

// What the train cuts through each lever position (those that cut the
// thread asked, with it), a table after a blank line; empty where the
// levers are given.
std::string positions_table(const fit_report& r) {
  if (!r.levers.empty() || !r.leadscrew) return "";
  std::vector<column> columns = {{"levers"}, {"cuts", true}};
  if (r.thread) columns.push_back({"error", true});
  std::vector<std::vector<std::string>> rows;
  for (const position_cut& c : r.positions) {
    rows.push_back({c.levers, table_pitch(c.pitch, r.unit)});
    if (r.thread)
      rows.back().push_back(c.error_percent ? table_error(*c.error_percent, c.exact) : "");
  }
  return "\n" + aligned_table(columns, rows);
}

// A train on a gearbox lathe whose banjo the profile leaves out: what it
// cuts, at the levers given or at each position, and no check.
std::string text_without_banjo(const fit_report& r) {
  std::string s = "train:      " + r.train + "\n";
  if (!r.levers.empty()) s += "levers:     " + r.levers + "\n";
  s += cut_lines(r) + box_lines(r) + positions_table(r);
  return s + "\n" + kBanjoUnchecked;
}

}  // namespace

rendered text_report(const fit_report& r) {
  rendered out;
  std::string& s = out.out;
  if (!r.banjo) {
    s = text_without_banjo(r);
    return out;
  }
  s = "train:      " + r.train;
  if (!r.given.empty())
    s += " (" + r.given + (r.layout.fits ? " as it goes on" : " as it comes nearest") + ")";
  s += "\n";
  if (!r.levers.empty()) s += "levers:     " + r.levers + "\n";
  s += "gears:      " + positions_text(r.layout) + "\n";
  s += cut_lines(r);
  if (!r.positions.empty()) s += box_lines(r);
  if (const std::string aside = set_aside_text(r.set_aside); !aside.empty())
    s += setting_text({{"profile", aside, true}});
  for (size_t i = 0; i < r.layout.studs.size(); ++i)
    s += "stud " + std::to_string(i + 1) + ":     x " + util::one_decimal(r.layout.studs[i].x) +
         " mm, y " + util::one_decimal(r.layout.studs[i].y) + " mm\n";
  if (!r.positions.empty()) s += positions_table(r);
  s += "\n";
  const std::vector<column> columns = {{"check"},       {"subject"}, {"value", true},
                                       {"limit", true}, {"unit"},    {"result"}};
  std::vector<std::vector<std::string>> rows;
  for (const layout_check& c : r.layout.checks)
    rows.push_back({check_kind_text(c.kind), subject_text(r.layout, c), measure_text(c),
                    bounds_text(c), check_unit_text(c.unit),
                    c.ok ? "ok" : fault_text(r.layout, c)});
  s += aligned_table(columns, rows) + "\n";
  s += r.layout.fits ? "It fits, with " + util::one_decimal(r.layout.room_mm) + " mm of room.\n"
                     : "It does not fit.\n";
  if (r.with_idler)
    s += "With an idler of the list it goes on: " + arrangement_text(r.with_idler->arrangement) +
         " fits, with " + util::one_decimal(r.with_idler->room_mm) + " mm of room.\n";
  return out;
}

rendered csv_report(const fit_report& r) {
  rendered out;
  if (!r.banjo) {
    // No check to list: what the train cuts, at the levers or at each position.
    out.out = csv_line({"levers", "pitch", "unit", "error_percent"});
    if (!r.levers.empty() && r.pitch_cut)
      out.out += csv_line({r.levers, full_number(*r.pitch_cut),
                           unit_name(r.thread ? r.thread->unit : r.unit),
                           r.error_percent ? full_number(*r.error_percent) : ""});
    for (const position_cut& c : r.positions)
      out.out += csv_line({c.levers, full_number(c.pitch), unit_name(r.unit),
                           c.error_percent ? full_number(*c.error_percent) : ""});
    return out;
  }
  out.out = csv_line({"check", "subject", "value", "min", "max", "unit", "ok"});
  // An end without a bound is left empty.
  auto bound = [](double v) { return std::isfinite(v) ? full_number(v) : std::string(); };
  for (const layout_check& c : r.layout.checks)
    out.out +=
        csv_line({check_kind_text(c.kind), subject_text(r.layout, c), full_number(c.measure),
                  bound(c.lowest), bound(c.highest), check_unit_text(c.unit), c.ok ? "yes" : "no"});
  return out;
}

rendered svg_report(const fit_report& r) {
  train_svg_options o;
  o.train = r.levers.empty() ? r.train : r.train + " at " + r.levers;
  o.ratio = "ratio " + short_number(r.ratio, 10);
  if (r.pitch_cut) o.pitch = "cuts " + pitch_line(r);
  if (r.error_percent) o.pitch += " (" + error_line(r) + ")";
  rendered out;
  out.out = train_svg(r.profile, r.layout, o);
  return out;
}

}  // namespace frontend
