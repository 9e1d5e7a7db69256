#include "frontend/core/lathe/stud_places.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

#include "frontend/core/lathe/two_stud_search.h"
#include "util/portable_math.h"

namespace frontend {

double banjo_angle(point s) { return util::atan2(-s.x, s.y); }
double dist(point a, point b) { return util::hypot(a.x - b.x, a.y - b.y); }

namespace {

point at_angle(double r, double a) { return {-r * util::sin(a), r * util::cos(a)}; }

// The banjo angle of the stud of a 1- or 2-pair train, `from_axle` from the
// axle and `from_lead` from the leadscrew, `centres` apart: the mirror place
// has the negated angle. Nothing when the circles do not meet.
std::optional<double> stud_angle(double centres, double from_axle, double from_lead) {
  if (from_axle + from_lead < centres || std::fabs(from_axle - from_lead) > centres)
    return std::nullopt;
  const double y =
      (from_lead * from_lead - from_axle * from_axle + centres * centres) / (2 * centres);
  return util::acos(std::clamp(y / from_lead, -1.0, 1.0));
}

// The side of a stud on one stud: +1 the positive banjo angle (left), -1 its mirror.
struct one_stud_place {
  double room = kNoBound;
  double angle = 0;
};

// A chain on one stud: the stud where the two circles meet, on the side
// with more room (ties to the left).
one_stud_place one_stud_room(const lathe_profile& p, const gear_chain& c, const chain_needs& n) {
  const double from_axle = c.links[0], from_lead = c.links[1];
  const std::optional<double> a = stud_angle(p.centres_mm, from_axle, from_lead);
  if (!a) return {};
  const double fixed = fixed_slack(p, c, n);
  auto side = [&](double angle) {
    double v = angle_slack(p, angle, from_lead);
    if (!p.obstacles.empty()) v = std::min(v, obstacle_slack(p, n, 1, at_angle(from_lead, angle)));
    return v;
  };
  const double left = side(*a), right = side(-*a);
  return {std::min(fixed, std::max(left, right)), left >= right ? *a : -*a};
}

// Whether the axle's and the leadscrew's gears of `c` stand in planes their
// shafts take.
bool planes_allowed(const lathe_profile& p, const gear_chain& c) {
  return holds_plane(p.axle_planes, c.gear(0).plane) &&
         holds_plane(p.leadscrew_planes, c.last().plane);
}

}  // namespace

// The room of `c` when at least `floor`, else something below it (kNoBound
// when it has no place); a place of `enough` room is taken at once. With
// `out`, where its studs stand.
double chain_room(const lathe_profile& p, const gear_chain& c, double floor, double enough,
                  chain_place* out) {
  // What the links alone rule out needs no rules: most chains that do not
  // go on do not close, or put the last stud out of reach.
  const chain_span span = span_of(c.all_links());
  const double links_slack = std::min({meets_slack(p, span.shortest, span.longest),
                                       reach_slack(p, c.link(c.studs)), bore_slack(bore_of(p, c))});
  if (links_slack < floor) return links_slack;
  const chain_needs n = needs_of(p, c);
  if (c.studs == 1) {
    const one_stud_place place = one_stud_room(p, c, n);
    if (out) out->studs = {at_angle(c.links[1], place.angle)};
    return place.room;
  }
  const two_stud_place best = best_two_stud_place(p, c, n, floor, enough);
  if (out) out->studs = {best.stud1, best.stud2};
  return best.room;
}

// The room of `s` in the assignment of planes or its mirror that the shafts
// allow, the more room of two (the first on a tie); kNoBound when neither is
// allowed. With `out`, the one taken.
double shape_room(const lathe_profile& p, const train_shape& s, const layout_row& row, double floor,
                  double enough, chain_place* out) {
  double best = kNoBound;
  bool allowed = false;
  for (bool mirrored : {false, true}) {
    const gear_chain c = build_chain(p, s, row, mirrored);
    if (!planes_allowed(p, c)) continue;
    chain_place here;
    const double r = chain_room(p, c, floor, enough, out ? &here : nullptr);
    if (!allowed || r > best) {
      best = r;
      if (out) {
        *out = here;
        out->room = r;
        out->mirrored = mirrored;
      }
    }
    allowed = true;
    // Without obstacles a mirror changes no distance.
    if (p.obstacles.empty()) break;
  }
  return best;
}

// Where the studs of a chain that does not close are drawn: where they come
// nearest, on the line between the centres.
std::vector<point> nearest_studs(const lathe_profile& p, const gear_chain& c, bool too_far) {
  const double toward = too_far ? 1.0 : -1.0;
  if (c.studs == 1) return {{0.0, toward * c.links[1]}};
  const point axle{0.0, p.centres_mm};
  const point s2{0.0, toward * c.links[2]};
  const double dy = s2.y - axle.y;
  const double dir = dy == 0 ? -1.0 : (dy > 0 ? 1.0 : -1.0);
  return {{0.0, axle.y + dir * c.links[0]}, s2};
}

}  // namespace frontend
