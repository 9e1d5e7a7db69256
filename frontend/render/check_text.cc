/*
 * Puts a layout's checks into words, both as single cells (kind, subject, measure, bounds) and as
 * sentences on why a check fails. The small helpers at the top name gears, shafts and limits, and
 * the sentences are put together from them. Gears are looked up in the layout by position, so a
 * check has to be passed with the layout it belongs to. miss_text picks the layout's worst check
 * and words it briefly, handing counts and planes on to fault_text, which words whichever failing
 * check it is given. Nothing is kept between calls.
 */
#include "frontend/render/check_text.h"

#include <cmath>
#include <string>
#include <vector>

#include "util/text.h"

namespace frontend {
namespace {

std::string teeth(int z) { return std::to_string(z); }

// A gear by position as the checks name it: "68 on stud 1"; a position the
// layout does not hold, by its letter.
std::string gear_text(const train_layout& l, char position) {
  // The first gear at the position wins, and its shaft is worded by shaft_text, so a gear's shaft
  // reads the same as a shaft named by itself.
  for (const mounted_gear& g : l.gears)
    if (g.position == position) return teeth(g.teeth) + " on " + shaft_text(g.shaft);
  return std::string(1, position);
}

// The parts of a subject in the order named: its gears, its shafts, then
// its obstacles ("obstacle 1", the first of the profile's).
std::vector<std::string> subject_parts(const train_layout& l, const check_subject& s) {
  // The order matters to the "fouls" sentences, which put the first part before the verb and the
  // second after it: a gear against a shaft or an obstacle is named first.
  std::vector<std::string> parts;
  for (char position : s.gears) parts.push_back(gear_text(l, position));
  for (shaft_id shaft : s.shafts) parts.push_back(shaft_text(shaft));
  for (int o : s.obstacles) parts.push_back("obstacle " + std::to_string(o + 1));
  return parts;
}

// A value of `c`'s measure, or one of its bounds, as its unit counts.
std::string value_text(const layout_check& c, double v) {
  // The cast drops any fraction, so these units count on whole values: 2.0 gives "2". Millimetres
  // and degrees keep one decimal.
  if (c.unit == check_unit::studs || c.unit == check_unit::teeth || c.unit == check_unit::plane)
    return std::to_string(static_cast<int>(v));
  return util::one_decimal(v);
}

// What a stud carries, as its gears joined by "-": "40-60", "65".
std::string stud_load_text(const train_layout& l, shaft_id stud) {
  std::string s;
  // Gears that is_idle_partner picks out by position are passed over, so a stud holding two gears
  // may read as one, "65". A stud with no other gear gives an empty string.
  for (const mounted_gear& g : l.gears)
    if (g.shaft == stud && !is_idle_partner(g.position))
      s += (s.empty() ? "" : "-") + teeth(g.teeth);
  return s;
}

// Words only the limit on the side the check was judged by; bounds_text gives the whole range.
std::string bound_text(const layout_check& c) {
  return std::string(c.side == limit_side::at_least ? "at least " : "at most ") +
         value_text(c, c.limit);
}

// How the chain of gears fails to span the axle and the leadscrew: "the
// gears reach 108.5 mm; the axle is 120.0 mm from the leadscrew", or, too
// close, "the axle and the leadscrew are too close together, 15.0 mm, at
// least 20.0".
std::string span_text(const layout_check& c) {
  // With at_most the limit is how far the gears can stretch and the measure is the distance they
  // have to cover, so the limit is named first.
  if (c.side == limit_side::at_most)
    return "the gears reach " + util::one_decimal(c.limit) + " mm; the axle is " +
           util::one_decimal(c.measure) + " mm from the leadscrew";
  return "the axle and the leadscrew are too close together, " + util::one_decimal(c.measure) +
         " mm, " + bound_text(c);
}

// Why the chain of gears does not close between the axle and the leadscrew.
std::string meets_fault(const train_layout& l, const layout_check& c) {
  // The wordings below read the second and third gears, so a layout with fewer than three gets no
  // text at all.
  if (l.gears.size() < 3) return "";
  const mounted_gear& first = l.gears.front();
  const mounted_gear& last = l.gears.back();
  const std::string ends =
      teeth(first.teeth) + " on the axle and " + teeth(last.teeth) + " on the leadscrew";
  std::string what;
  // More than one shaft in the subject means the chain runs over both studs, so each stud is
  // described by its whole load.
  if (c.subject.shafts.size() > 1) {
    what = "the studs cannot carry " + stud_load_text(l, shaft_id::stud1) + " and " +
           stud_load_text(l, shaft_id::stud2) + " between " + ends;
  } else if (l.arrangement.idler) {  // a 1-pair train's one idler
    what = teeth(first.teeth) + " and " + teeth(last.teeth) + " cannot both mesh " +
           teeth(l.gears[1].teeth) + " on stud 1";
  } else {
    // Without an idler the two middle gears share stud 1, the second gear meshing with the axle's
    // and the third with the leadscrew's.
    what = teeth(l.gears[1].teeth) + " and " + teeth(l.gears[2].teeth) +
           " on stud 1 cannot mesh both " + ends;
  }
  return what + ": " + span_text(c);
}

}  // namespace

// Gets its text from the one check worst_check returns; other failing checks of the layout are not
// mentioned.
std::string miss_text(const train_layout& l) {
  const layout_check* c = worst_check(l);
  if (!c) return "";
  // A failing check has negative slack, so the sign is turned to state the miss as a positive
  // length: a slack of -0.5 reads "0.5 mm".
  const std::string by = util::one_decimal(-c->slack_mm) + " mm";
  switch (c->kind) {
    case check_kind::meets:
      // Here span_text already gives both the reach and the distance, so the difference is not
      // stated as well.
      if (c->side == limit_side::at_most) return span_text(*c);
      return "the axle and the leadscrew are " + by + " too close together";
    // These checks compare counts or planes, where a miss in millimetres would tell the reader
    // little, so the full sentence is used.
    case check_kind::studs:
    case check_kind::cover:
    case check_kind::plane:
      return fault_text(l, *c);
    case check_kind::bore:
      return subject_text(l, *c) + " too small for " + shaft_text(c->between[0]) + " by " + by;
    // With the figure the banjo would need, and the one it has.
    case check_kind::reach:
      return subject_text(l, *c) + " out of reach by " + by + ": " + util::one_decimal(c->measure) +
             " mm from the leadscrew, " + bound_text(*c);
    case check_kind::angle:
      // The miss is given in millimetres, from the slack, while the measure and its bound are in
      // degrees.
      return subject_text(l, *c) + " outside the banjo's angle by " + by + ": " +
             util::one_decimal(c->measure) + " degrees, " + bound_text(*c);
    case check_kind::shaft:
    case check_kind::gear:
    case check_kind::obstacle: {
      const std::vector<std::string> parts = subject_parts(l, c->subject);
      // The sentence needs exactly two parts; with another number the case breaks out to the plain
      // "subject by miss" form at the end.
      if (parts.size() == 2) return parts[0] + " fouls " + parts[1] + " by " + by;
      break;
    }
  }
  return subject_text(l, *c) + " by " + by;
}

std::string shaft_text(shaft_id s) {
  switch (s) {
    case shaft_id::axle:
      return "the axle";
    case shaft_id::stud1:
      return "stud 1";
    case shaft_id::stud2:
      return "stud 2";
    case shaft_id::leadscrew:
      return "the leadscrew";
  }
  return "";
}

std::string check_unit_text(check_unit u) {
  switch (u) {
    case check_unit::mm:
      return "mm";
    case check_unit::degrees:
      return "degrees";
    case check_unit::studs:
      return "studs";
    case check_unit::teeth:
      return "teeth";
    case check_unit::plane:
      return "plane";
  }
  return "";
}

std::string measure_text(const layout_check& c) { return value_text(c, c.measure); }

std::string bounds_text(const layout_check& c) {
  // An infinite bound stands for no limit on that side. With lowest 45 and highest infinite only
  // "at least 45.0" is written, and with both infinite nothing is.
  const bool low = std::isfinite(c.lowest), high = std::isfinite(c.highest);
  if (low && high) return value_text(c, c.lowest) + " to " + value_text(c, c.highest);
  if (low) return "at least " + value_text(c, c.lowest);
  if (high) return "at most " + value_text(c, c.highest);
  return "";
}

std::string check_kind_text(check_kind k) {
  switch (k) {
    case check_kind::meets:
      return "meets";
    case check_kind::studs:
      return "studs";
    case check_kind::reach:
      return "reach";
    case check_kind::angle:
      return "angle";
    case check_kind::shaft:
      return "shaft";
    case check_kind::gear:
      return "gear";
    case check_kind::cover:
      return "cover";
    case check_kind::plane:
      return "plane";
    case check_kind::obstacle:
      return "obstacle";
    case check_kind::bore:
      return "bore";
  }
  return "";
}

std::string subject_text(const train_layout& l, const layout_check& c) {
  if (c.kind == check_kind::studs) return "studs";
  // A meets check over two studs would otherwise list its shafts as "stud 1 / stud 2".
  if (c.kind == check_kind::meets && c.subject.shafts.size() > 1) return "studs 1 and 2";
  std::string text;
  for (const std::string& part : subject_parts(l, c.subject))
    text += (text.empty() ? "" : " / ") + part;
  return text;
}

std::string fault_text(const train_layout& l, const layout_check& c) {
  // A check that holds has no fault, so callers may pass one without testing it first.
  if (c.ok) return "";
  const std::string distance = util::one_decimal(c.measure);
  switch (c.kind) {
    case check_kind::meets:
      return meets_fault(l, c);
    case check_kind::studs: {
      // Each pair has one driver, so the drivers count the pairs. The measure is the number of
      // studs needed and the limit the number there are.
      const std::size_t pairs = l.arrangement.drivers.size();
      return "a train of " + std::to_string(pairs) + " pairs needs " +
             std::to_string(static_cast<int>(c.measure)) + " studs; the banjo carries " +
             std::to_string(static_cast<int>(c.limit));
    }
    case check_kind::reach:
      return subject_text(l, c) + " out of reach: " + distance + " mm from the leadscrew, " +
             bound_text(c);
    case check_kind::angle:
      return subject_text(l, c) + " outside the banjo's angle: " + distance + " degrees, " +
             bound_text(c);
    case check_kind::bore:
      return subject_text(l, c) + ": its root circle, " + distance + " mm across, lies inside " +
             shaft_text(c.between[0]) + ", " + util::one_decimal(c.limit) + " mm";
    case check_kind::cover:
      return subject_text(l, c) + ": more teeth than the gear cover takes, " +
             std::to_string(static_cast<int>(c.measure)) + ", at most " +
             std::to_string(static_cast<int>(c.limit));
    case check_kind::shaft:
    case check_kind::gear: {
      const std::vector<std::string> parts = subject_parts(l, c.subject);
      // Without two parts there is no "a fouls b" to say, and the bare subject is returned
      // instead.
      if (parts.size() != 2) break;
      return parts[0] + " fouls " + parts[1] + ": " + distance + " mm between centres, needs " +
             util::one_decimal(c.limit);
    }
    // Differs from the gear and shaft cases only in wording, as the distance is taken to the
    // obstacle's centre.
    case check_kind::obstacle: {
      const std::vector<std::string> parts = subject_parts(l, c.subject);
      if (parts.size() != 2) break;
      return parts[0] + " fouls " + parts[1] + ": " + distance + " mm from its centre, needs " +
             util::one_decimal(c.limit);
    }
    case check_kind::plane:
      return subject_text(l, c) + " stands in plane " +
             std::to_string(static_cast<int>(c.measure)) + ", which " + shaft_text(c.between[0]) +
             " does not take, in either assignment of the planes";
  }
  return subject_text(l, c);
}

}  // namespace frontend
