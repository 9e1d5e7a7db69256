#include "frontend/core/lathe/stud_places.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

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

// The slack of shaft `s`, standing at `at`, against every obstacle.
double obstacle_slack(const lathe_profile& p, const chain_needs& n, int s, point at) {
  double v = std::numeric_limits<double>::infinity();
  for (std::size_t o = 0; o < p.obstacles.size(); ++o) {
    const double need = n.obstacle[o * kShafts + static_cast<std::size_t>(s)];
    if (need == kNoBound) continue;
    const lathe_obstacle& ob = p.obstacles[o];
    v = std::min(v, util::hypot(at.x - ob.x_mm, at.y - ob.y_mm) - need);
  }
  return v;
}

// The slack of what does not move once the links are known: the axle
// against the leadscrew, each link against what its shafts must clear, the
// fixed shafts against the obstacles, the last stud's reach, and how far
// the chain is from stretched straight or folded shut.
double fixed_slack(const lathe_profile& p, const gear_chain& c, const chain_needs& n) {
  const chain_span span = span_of(c.all_links());
  double v =
      std::min(p.centres_mm - n.need(0, kLeadscrew), meets_slack(p, span.shortest, span.longest));
  const int last_stud = c.studs;
  v = std::min(v, reach_slack(p, c.links[static_cast<std::size_t>(last_stud)]));
  for (int i = 0; i <= last_stud; ++i) {
    const int a = i, b = i == last_stud ? kLeadscrew : i + 1;
    v = std::min(v, c.links[static_cast<std::size_t>(i)] - n.need(a, b));
  }
  if (!p.obstacles.empty()) {
    v = std::min(v, obstacle_slack(p, n, 0, {0.0, p.centres_mm}));
    v = std::min(v, obstacle_slack(p, n, kLeadscrew, {}));
  }
  return v;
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

// Where a two-stud chain's studs stand for one banjo angle of stud 2.
struct two_stud_places {
  point stud1, stud2;
  double axle_to_stud2;
};

// A chain on two studs: stud 2 stands on a circle of fixed radius about the
// leadscrew, its banjo angle t the one free parameter; stud 1 is where the
// circle about the axle meets the circle about stud 2, on one of two
// branches. Only the axle's distance from stud 2, stud 1's from the
// leadscrew, the studs' angles and stud 1's reach move with t.
struct two_stud_train {
  const lathe_profile& p;
  const chain_needs& needs;
  double axle_to_stud1, stud1_to_stud2, stud2_to_lead;
  double fixed;        // the least slack of every check that does not move
  double stud2_needs;  // what stud 2's distance from the axle must reach
  double stud1_needs;  // what stud 1's distance from the leadscrew must reach

  two_stud_train(const lathe_profile& pr, const gear_chain& c, const chain_needs& n)
      : p(pr), needs(n) {
    axle_to_stud1 = c.links[0];
    stud1_to_stud2 = c.links[1];
    stud2_to_lead = c.links[2];
    fixed = fixed_slack(p, c, n);
    stud2_needs = n.need(0, 2);
    stud1_needs = n.need(1, kLeadscrew);
  }

  // The studs at stud 2's banjo angle t (its cos and sin given): stud 1 where
  // the circle of radius axle_to_stud1 about the axle meets the one of
  // radius stud1_to_stud2 about stud 2; branch +1 on the left of the way
  // from the axle to stud 2, -1 on its right.
  two_stud_places studs_at(double cos_t, double sin_t, int branch) const {
    const double c = p.centres_mm, r1 = axle_to_stud1, r2 = stud1_to_stud2;
    const point s2{-stud2_to_lead * sin_t, stud2_to_lead * cos_t};
    const double dx = s2.x, dy = s2.y - c;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Stud 2 on the axle's centre: stud 1 stands anywhere on one circle
    // about it, and the place fouls the axle whatever it is.
    if (d < kLimitToleranceMm) return {{branch * r1, c}, s2, d};
    const double along = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, r1 * r1 - along * along));
    const double ux = dx / d, uy = dy / d;
    return {{along * ux - branch * h * uy, c + along * uy + branch * h * ux}, s2, d};
  }
  two_stud_places studs_at(double t, int branch) const {
    return studs_at(util::cos(t), util::sin(t), branch);
  }

  // The least slack of the moving checks at stud 2's angle t (cos, sin given).
  double room_at(double t, double cos_t, double sin_t, int branch) const {
    const two_stud_places s = studs_at(cos_t, sin_t, branch);
    const double rs1 = std::sqrt(s.stud1.x * s.stud1.x + s.stud1.y * s.stud1.y);
    double v = std::min({fixed, s.axle_to_stud2 - stud2_needs, rs1 - stud1_needs,
                         rs1 - p.reach_min_mm, p.reach_max_mm - rs1});
    if (angle_limited(p))
      v = std::min({v, angle_slack(p, t, stud2_to_lead),
                    angle_slack(p, util::atan2(-s.stud1.x, s.stud1.y), rs1)});
    if (!p.obstacles.empty())
      v = std::min({v, obstacle_slack(p, needs, 1, s.stud1), obstacle_slack(p, needs, 2, s.stud2)});
    return v;
  }
  double room_at(double t, int branch) const {
    return room_at(t, util::cos(t), util::sin(t), branch);
  }
};

// Stud 2's banjo angle and stud 1's branch where a 3-pair train has `room`.
struct three_pair_place {
  double room = kNoBound;
  double t = 0;
  int branch = 1;
};

// The sweep's step: stud 2 moves at most 4 mm or 4 degrees between samples,
// fine enough that the best place lies beside one of the three best
// samples. Against a sweep of 20 million steps on 3000 random lathes these
// missed no more than 0.0002 mm; twice as coarse began to miss peaks.
constexpr double kSweepStepRad = 4.0 * kRadPerDeg;
constexpr double kSweepStepMm = 4.0;
constexpr int kRefined = 3;       // local best samples refined
constexpr int kGoldenSteps = 24;  // 0.618^24: a millionth of the bracket

// A local best sample of the sweep and the samples on either side of it.
struct sweep_bracket {
  double value, lo, hi;
  int branch;
};

// The kRefined best brackets offered.
struct best_brackets {
  std::array<sweep_bracket, kRefined> top;
  int kept = 0;

  void offer(const sweep_bracket& b) {
    if (kept < kRefined) {
      top[static_cast<std::size_t>(kept++)] = b;
      return;
    }
    std::size_t worst = 0;
    for (std::size_t i = 1; i < top.size(); ++i)
      if (top[i].value < top[worst].value) worst = i;
    if (b.value <= top[worst].value) return;
    top[worst] = b;
  }
};

// The spans of stud 2's banjo angle to sweep, one on each side of the line
// of centres.
using angle_spans = std::array<std::array<double, 2>, 2>;

// Samples `train` over `spans` every `step` or finer on both branches, offering
// each local best to `brackets`; a sample that reaches `ceiling` is the best
// and is returned at once.
std::optional<three_pair_place> sweep_three_pairs(const two_stud_train& train,
                                                  const angle_spans& spans, double step,
                                                  double ceiling, best_brackets& brackets) {
  for (const auto& span : spans) {
    const double lo = span[0], hi = span[1];
    if (lo > hi) continue;
    const int n = std::max(4, static_cast<int>(std::ceil((hi - lo) / step)));
    const double h = (hi - lo) / n;
    // The samples' cos and sin by rotation, not by a call each.
    const double ch = util::cos(h), sh = util::sin(h);
    for (int branch : {1, -1}) {
      double cs = util::cos(lo), sn = util::sin(lo);
      double before = kNoBound, here = train.room_at(lo, cs, sn, branch);
      if (here >= ceiling) return three_pair_place{here, lo, branch};
      for (int i = 0; i <= n; ++i) {
        double after = kNoBound;
        if (i < n) {
          const double cs_next = cs * ch - sn * sh;
          sn = sn * ch + cs * sh;
          cs = cs_next;
          after = train.room_at(lo + (i + 1) * h, cs, sn, branch);
          if (after >= ceiling) return three_pair_place{after, lo + (i + 1) * h, branch};
        }
        if (here >= before && here >= after && here > kNoBound)
          brackets.offer({here, lo + std::max(0, i - 1) * h, lo + std::min(n, i + 1) * h, branch});
        before = here;
        here = after;
      }
    }
  }
  return std::nullopt;
}

// The best place within bracket `b` by golden section: the least slack is a
// minimum of smooth curves, single-peaked so close to its best.
three_pair_place refine_bracket(const two_stud_train& train, const sweep_bracket& b) {
  constexpr double kInv = 0.6180339887498949;
  double lo = b.lo, hi = b.hi;
  double x1 = hi - kInv * (hi - lo), x2 = lo + kInv * (hi - lo);
  double f1 = train.room_at(x1, b.branch), f2 = train.room_at(x2, b.branch);
  for (int s = 0; s < kGoldenSteps; ++s) {
    if (f1 < f2) {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kInv * (hi - lo);
      f2 = train.room_at(x2, b.branch);
    } else {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kInv * (hi - lo);
      f1 = train.room_at(x1, b.branch);
    }
  }
  double v = f1, t = x1;
  if (f2 > v) v = f2, t = x2;
  if (b.value > v) {
    // The bracket's own sample was better than the search's end (a peak
    // at the bracket's edge).
    v = b.value;
    t = 0.5 * (b.lo + b.hi);
    for (double x : {b.lo, 0.5 * (b.lo + b.hi), b.hi})
      if (train.room_at(x, b.branch) >= v) v = train.room_at(x, b.branch), t = x;
  }
  return {v, t, b.branch};
}

// The most room of a two-stud chain when it is at least `floor`; else
// something below `floor` (kNoBound when no place reaches it). A place with
// `enough` room is taken at once.
three_pair_place best_three_pair_place(const two_stud_train& train, double floor,
                                       double enough = std::numeric_limits<double>::infinity()) {
  three_pair_place best;
  if (train.fixed < floor) {
    best.room = train.fixed;
    return best;
  }
  const lathe_profile& p = train.p;
  const double c = p.centres_mm, r1 = train.axle_to_stud1, r3 = train.stud2_to_lead;
  // Stud 2's distance from the axle, d, must let stud 1 meet both circles,
  // and reach `stud2_needs + floor` to leave `floor` of room.
  double d_lo = std::max(std::fabs(r1 - train.stud1_to_stud2), std::fabs(c - r3));
  const double d_hi = std::min(r1 + train.stud1_to_stud2, c + r3);
  if (d_lo > d_hi) return best;
  if (floor > kNoBound) d_lo = std::max(d_lo, train.stud2_needs + floor);
  if (d_lo > d_hi) return best;
  // Stud 1 stands within r1 of the axle: its reach is bounded whatever t is.
  if (std::min(c + r1 - p.reach_min_mm, p.reach_max_mm - std::fabs(c - r1)) < floor) return best;
  // No place has more room than this: a sample that reaches it is the best.
  const double ceiling =
      std::min({train.fixed, d_hi - train.stud2_needs, c + r1 - train.stud1_needs,
                c + r1 - p.reach_min_mm, p.reach_max_mm - std::fabs(c - r1), enough});
  auto angle_of = [&](double d) {
    return util::acos(std::clamp((r3 * r3 + c * c - d * d) / (2 * r3 * c), -1.0, 1.0));
  };
  const double t_lo = angle_of(d_lo), t_hi = angle_of(d_hi);
  double a_lo = -std::numbers::pi, a_hi = std::numbers::pi;
  if (angle_limited(p) && floor > kNoBound) {
    a_lo = std::max(a_lo, p.angle_min_deg * kRadPerDeg + floor / r3);
    a_hi = std::min(a_hi, p.angle_max_deg * kRadPerDeg - floor / r3);
  }
  const angle_spans spans = {{{std::max(t_lo, a_lo), std::min(t_hi, a_hi)},
                              {std::max(-t_hi, a_lo), std::min(-t_lo, a_hi)}}};
  const double step = std::min(kSweepStepRad, kSweepStepMm / r3);
  best_brackets brackets;
  if (const auto early = sweep_three_pairs(train, spans, step, ceiling, brackets)) return *early;
  for (int k = 0; k < brackets.kept; ++k) {
    const three_pair_place here = refine_bracket(train, brackets.top[static_cast<std::size_t>(k)]);
    if (here.room > best.room) best = here;
  }
  return best;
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
  const std::vector<clearance_rule> rules = clearance_rules(p, c);
  const chain_needs n = needs_of(rules, p.obstacles.size());
  if (c.studs == 1) {
    const one_stud_place place = one_stud_room(p, c, n);
    if (out) out->studs = {at_angle(c.links[1], place.angle)};
    return place.room;
  }
  const two_stud_train train(p, c, n);
  const three_pair_place best = best_three_pair_place(train, floor, enough);
  if (out) {
    const two_stud_places at = train.studs_at(best.t, best.branch);
    out->studs = {at.stud1, at.stud2};
  }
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
