/*
 * Turns the figures of a gear train into layout_check rows, each holding what was measured, the
 * limit it is held against and whether it passes. The public functions other than
 * add_placed_checks need no stud positions: they judge spans, counts, teeth and root circles, and
 * build their rows directly. add_placed_checks needs the studs' centres, and passes one check_list
 * through the reach, angle, plane and clearance helpers. That list appends to the caller's vector
 * and carries the least slack seen so far, which is returned at the end.
 */
#include "frontend/core/lathe/layout_checks.h"

#include <limits>
#include <utility>

#include "frontend/core/lathe/stud_places.h"

namespace frontend {
namespace {

// The slack of a passed check that has no length to measure: infinite, so taking the minimum with
// it never lowers the room.
constexpr double kHolds = std::numeric_limits<double>::infinity();

// Stud `n` (1 or 2) by its id.
shaft_id stud_id(std::size_t n) { return n == 1 ? shaft_id::stud1 : shaft_id::stud2; }

// The checks of a placed train as they are added, and the least slack.
struct check_list {
  std::vector<layout_check>& checks;
  double room;

  // Fills in ok and slack_mm itself, so a helper sets only the other fields. The room can only
  // fall: from 3.0, slacks of 5.0 and 1.2 leave it at 1.2.
  void add(layout_check c, double slack) {
    c.ok = within_limit(slack);
    c.slack_mm = slack;
    room = std::min(room, slack);
    checks.push_back(std::move(c));
  }
};

// The centres of a placed train's shafts.
struct shaft_places {
  point axle;
  const std::vector<point>& studs;

  // Takes the chain's shaft numbers: 0 is the axle, kLeadscrew the leadscrew, and any other number
  // s reads studs[s - 1], so the vector must hold a centre for each stud the chain uses.
  point centre(int s) const {
    return s == 0            ? axle
           : s == kLeadscrew ? leadscrew_centre()
                             : studs[static_cast<std::size_t>(s - 1)];
  }
};

// Each stud's reach, then (on a banjo that does not turn all the way) each
// stud's angle: about the stud, measured from the leadscrew.
void add_stud_checks(const lathe_profile& p, const std::vector<point>& studs, check_list& list) {
  const point lead = leadscrew_centre();
  for (std::size_t i = 0; i < studs.size(); ++i) {
    layout_check c;
    c.kind = check_kind::reach;
    c.subject.shafts = {stud_id(i + 1)};
    c.between = {shaft_id::leadscrew, stud_id(i + 1)};
    c.measure = dist(studs[i], lead);
    // Reports the nearer end of the range. With 40 to 115 mm, a stud at 60 is 20 from the low end
    // and 55 from the high, so the limit is 40, at least; a tie takes the high end. A stud outside
    // the range gets the end it has passed, as that difference is negative.
    const bool low = c.measure - p.reach_min_mm < p.reach_max_mm - c.measure;
    c.limit = low ? p.reach_min_mm : p.reach_max_mm;
    c.side = low ? limit_side::at_least : limit_side::at_most;
    c.lowest = p.reach_min_mm;
    c.highest = p.reach_max_mm;
    list.add(c, reach_slack(p, c.measure));
  }
  if (!angle_limited(p)) return;
  for (std::size_t i = 0; i < studs.size(); ++i) {
    layout_check c;
    c.kind = check_kind::angle;
    c.subject.shafts = {stud_id(i + 1)};
    c.between = {shaft_id::leadscrew, stud_id(i + 1)};
    const double a_rad = banjo_angle(studs[i]);
    c.measure = a_rad / kRadPerDeg;
    // The same choice of the nearer end, made in radians, while the row shows degrees. The stud's
    // distance from the leadscrew goes to angle_slack too, since the slack is kept in mm.
    const bool low = a_rad - p.angle_min_deg * kRadPerDeg < p.angle_max_deg * kRadPerDeg - a_rad;
    c.limit = low ? p.angle_min_deg : p.angle_max_deg;
    c.side = low ? limit_side::at_least : limit_side::at_most;
    c.lowest = p.angle_min_deg;
    c.highest = p.angle_max_deg;
    c.unit = check_unit::degrees;
    list.add(c, angle_slack(p, a_rad, dist(studs[i], lead)));
  }
}

// The axle's gear, then the leadscrew's, each where its shaft does not take
// every plane: in a plane it takes.
void add_plane_checks(const lathe_profile& p, const gear_chain& chain, check_list& list) {
  const plane_set every = every_plane(p.planes);
  const std::pair<const chain_gear*, plane_set> ends[] = {{&chain.gear(0), p.axle_planes},
                                                          {&chain.last(), p.leadscrew_planes}};
  for (const auto& [g, allowed] : ends) {
    // A shaft that takes every plane cannot fail, so it gets no row. On a lathe of 2 planes the
    // full set is 3; an axle held to plane 1 has the set 1 and is checked.
    if (allowed == every) continue;
    layout_check c;
    c.kind = check_kind::plane;
    c.subject.gears = {g->position};
    // The cast relies on shaft_id's values matching the chain's shaft numbers; renumbering either
    // one would name the wrong shaft in the report.
    const auto shaft = static_cast<shaft_id>(g->shaft);
    c.between = {shaft, shaft};
    c.measure = g->plane;
    c.limit = 0;
    c.side = limit_side::at_least;
    c.unit = check_unit::plane;
    // No length to it: held, it leaves the room to the other checks.
    list.add(c, holds_plane(allowed, g->plane) ? kHolds : -1.0);
  }
}

// The check of one clearance rule, its studs where `places` has them.
void add_clearance_check(const lathe_profile& p, const gear_chain& chain, const clearance_rule& r,
                         const shaft_places& places, check_list& list) {
  layout_check c;
  c.kind = r.kind;
  // A negative gear index marks a rule about a bare shaft, which has no position letter; the
  // obstacle branch then names the shaft instead.
  const char position = r.gear >= 0 ? chain.gear(r.gear).position : '\0';
  const auto from = static_cast<shaft_id>(r.from);
  const point at = places.centre(r.from);
  if (r.kind == check_kind::obstacle) {
    // What r.other indexes depends on the kind: the profile's obstacles here, the chain's gears in
    // the last case below.
    const lathe_obstacle& ob = p.obstacles[static_cast<std::size_t>(r.other)];
    if (r.gear >= 0)
      c.subject = {{position}, {}, {r.other}};
    else
      c.subject = {{}, {from}, {r.other}};
    c.between = {from, from};
    c.measure = dist(at, {ob.x_mm, ob.y_mm});
  } else {
    const auto to = static_cast<shaft_id>(r.to);
    if (r.kind == check_kind::shaft)
      c.subject = {{position}, {to}, {}};
    else
      c.subject = {{position, chain.gear(r.other).position}, {}, {}};
    c.between = {from, to};
    c.measure = dist(at, places.centre(r.to));
  }
  c.limit = r.need;
  c.lowest = r.need;
  // Distance between centres less the distance needed: 48.5 mm against a need of 45 leaves 3.5,
  // and a negative result is an overlap.
  list.add(c, c.measure - c.limit);
}

}  // namespace

layout_check meets_check(const lathe_profile& p, int studs, const chain_span& span) {
  const double centres = p.centres_mm;
  layout_check c;
  c.kind = check_kind::meets;
  c.subject.shafts = {shaft_id::stud1};
  if (studs > 1) c.subject.shafts.push_back(shaft_id::stud2);
  c.between = {shaft_id::leadscrew, studs > 1 ? shaft_id::stud2 : shaft_id::stud1};
  c.measure = centres;
  const bool too_far = centres > span.longest, too_close = centres < span.shortest;
  // With centres of 82 mm, a span of 90 to 150 is too long to fold up, so the limit is 90, at
  // least. A span of 60 to 150 closes, and the row then shows the upper end, 150. Centres equal to
  // either end pass.
  c.limit = too_close ? span.shortest : span.longest;
  c.side = too_close ? limit_side::at_least : limit_side::at_most;
  c.lowest = span.shortest;
  c.highest = span.longest;
  c.slack_mm = meets_slack(p, span.shortest, span.longest);
  c.ok = !too_far && !too_close;
  return c;
}

layout_check studs_check(int needed, int carried) {
  layout_check c;
  c.kind = check_kind::studs;
  const shaft_id last = stud_id(static_cast<std::size_t>(needed));
  c.subject.shafts = {last};
  // Names the last two shafts before the leadscrew: axle and first stud when one is needed, else
  // the two studs.
  c.between = {needed == 1 ? shaft_id::axle : shaft_id::stud1, last};
  c.measure = needed;
  c.limit = carried;
  c.side = limit_side::at_most;
  c.highest = carried;
  c.unit = check_unit::studs;
  c.ok = needed <= carried;
  c.slack_mm = c.ok ? kHolds : kNoBound;
  return c;
}

std::vector<layout_check> unplaceable_checks(const lathe_profile& p, int pairs) {
  // No layout: the studs it would need, and none carried so many.
  layout_check meets;
  meets.kind = check_kind::meets;
  meets.subject.shafts = {shaft_id::stud1, shaft_id::stud2};
  meets.between = {shaft_id::leadscrew, shaft_id::stud2};
  meets.ok = false;
  layout_check studs;
  studs.kind = check_kind::studs;
  studs.between = {shaft_id::stud1, shaft_id::stud2};
  // Each stud joins one pair to the next, so a train of n pairs needs n - 1 studs: 4 pairs need 3.
  studs.measure = pairs - 1;
  studs.limit = p.studs;
  studs.side = limit_side::at_most;
  studs.ok = false;
  return {meets, studs};
}

bool under_cover(const lathe_profile& p, int teeth) {
  // A largest_gear of 0 means no limit; otherwise the limit itself still fits, so 100 passes a
  // cover of 100 and 101 does not.
  return p.largest_gear <= 0 || teeth <= p.largest_gear;
}

layout_check cover_check(const std::vector<mounted_gear>& gears, int largest) {
  layout_check c;
  c.kind = check_kind::cover;
  c.limit = largest;
  c.side = limit_side::at_most;
  c.highest = largest;
  c.unit = check_unit::teeth;
  const mounted_gear* most = nullptr;
  for (const mounted_gear& g : gears) {
    // The strict comparison keeps the first of equally large gears. With a cover of 60 and gears
    // of 40, 65 and 80, the subject lists 65 and 80 while the measure is 80.
    if (!most || g.teeth > most->teeth) most = &g;
    if (g.teeth > largest) c.subject.gears.push_back(g.position);
  }
  // With no gears there is nothing to name or measure, so the row goes back with only its limit
  // filled in.
  if (!most) return c;
  if (c.subject.gears.empty()) c.subject.gears.push_back(most->position);
  c.between = {most->shaft, most->shaft};
  c.measure = most->teeth;
  c.ok = most->teeth <= largest;
  return c;
}

layout_check bore_check(const lathe_profile& p, const gear_chain& c) {
  layout_check k;
  k.kind = check_kind::bore;
  k.side = limit_side::at_least;
  const bore_room b = bore_of(p, c);
  // Starts past gear 0 when the axle gear is fixed, as that gear is not mounted over the shaft by
  // choice.
  for (int i = p.axle_gear > 0 ? 1 : 0; i < c.count; ++i) {
    const chain_gear& g = c.gear(i);
    // The root circle lies 1.25 modules inside the pitch circle, hence 2.5 teeth off the diameter.
    // At module 1 on a 16 mm shaft, 20 teeth give a radius of 8.75 and clear 8; 18 teeth give 7.75
    // and are listed.
    if (p.module_mm * (g.teeth - 2.5) / 2 < shaft_radius_mm(p, g.shaft))
      k.subject.gears.push_back(g.position);
  }
  if (b.gear < 0) return k;
  const chain_gear& g = c.gear(b.gear);
  if (k.subject.gears.empty()) k.subject.gears.push_back(g.position);
  const auto shaft = static_cast<shaft_id>(g.shaft);
  k.between = {shaft, shaft};
  k.measure = p.module_mm * (g.teeth - 2.5);
  k.limit = 2 * shaft_radius_mm(p, g.shaft);
  k.lowest = k.limit;
  k.slack_mm = bore_slack(b);
  k.ok = within_limit(b.room);
  return k;
}

double add_placed_checks(const lathe_profile& p, const gear_chain& c,
                         std::span<const clearance_rule> rules, const std::vector<point>& studs,
                         double room, std::vector<layout_check>& checks) {
  // Starts from the caller's room, so the slack of checks made earlier still counts in the result.
  check_list list{checks, room};
  add_stud_checks(p, studs, list);
  add_plane_checks(p, c, list);
  const shaft_places places{axle_centre(p), studs};
  for (const clearance_rule& r : rules) add_clearance_check(p, c, r, places, list);
  return list.room;
}

}  // namespace frontend
