#include "frontend/core/lathe/two_stud_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "util/portable_math.h"

namespace frontend {
namespace {

// One way to sweep the linkage: the leading stud stands `radius` from its
// pivot at angle x, at pivot + radius (-sin x, cos x); the following stud
// where its circle of `follow_radius` about `follow_pivot` meets the one of
// `link` about the leading stud, on branch +1 (left of the way from the
// follow pivot to the leading stud) or -1.
struct sweep_axis {
  bool leads_stud2;
  point pivot;
  double radius;
  point follow_pivot;
  double follow_radius;
  double link;
};

struct stud_pair {
  point stud1, stud2;
};

stud_pair studs_on(const sweep_axis& a, double cos_x, double sin_x, int branch) {
  const point lead{a.pivot.x - a.radius * sin_x, a.pivot.y + a.radius * cos_x};
  const double dx = lead.x - a.follow_pivot.x, dy = lead.y - a.follow_pivot.y;
  const double d = std::sqrt(dx * dx + dy * dy);
  point follow{a.follow_pivot.x + branch * a.follow_radius, a.follow_pivot.y};
  // The leading stud on the follow pivot: the following stud stands
  // anywhere on one circle about it, and the place fouls that shaft.
  if (d >= kLimitToleranceMm) {
    const double r1 = a.follow_radius, r2 = a.link;
    const double along = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, r1 * r1 - along * along));
    const double ux = dx / d, uy = dy / d;
    follow = {a.follow_pivot.x + along * ux - branch * h * uy,
              a.follow_pivot.y + along * uy + branch * h * ux};
  }
  return a.leads_stud2 ? stud_pair{follow, lead} : stud_pair{lead, follow};
}

// The chain's links and needs, and the least slack of the checks that move.
struct two_stud_train {
  const lathe_profile& p;
  const chain_needs& needs;
  double r1, r2, r3;   // axle to stud 1, stud 1 to stud 2, stud 2 to the leadscrew
  double fixed;        // the least slack of every check that does not move
  double stud2_needs;  // what stud 2's distance from the axle must reach
  double stud1_needs;  // what stud 1's distance from the leadscrew must reach

  two_stud_train(const lathe_profile& pr, const gear_chain& c, const chain_needs& n)
      : p(pr),
        needs(n),
        r1(c.link(0)),
        r2(c.link(1)),
        r3(c.link(2)),
        fixed(fixed_slack(pr, c, n)),
        stud2_needs(n.need(0, 2)),
        stud1_needs(n.need(1, kLeadscrew)) {}

  // The room of studs at `s`, both on their circles.
  double room_of(const stud_pair& s) const {
    const double rs1 = std::sqrt(s.stud1.x * s.stud1.x + s.stud1.y * s.stud1.y);
    const double d = util::hypot(s.stud2.x, s.stud2.y - p.centres_mm);
    double v = std::min({fixed, d - stud2_needs, rs1 - stud1_needs, reach_slack(p, rs1)});
    if (angle_limited(p))
      v = std::min({v, angle_slack(p, util::atan2(-s.stud2.x, s.stud2.y), r3),
                    angle_slack(p, util::atan2(-s.stud1.x, s.stud1.y), rs1)});
    if (!p.obstacles.empty())
      v = std::min({v, obstacle_slack(p, needs, 1, s.stud1), obstacle_slack(p, needs, 2, s.stud2)});
    return v;
  }
  double room_at(const sweep_axis& a, double x, int branch) const {
    return room_of(studs_on(a, util::cos(x), util::sin(x), branch));
  }
};

// A place on one axis: its angle and branch.
struct axis_place {
  double room = kNoBound;
  double x = 0;
  int branch = 1;
};

// The sweep's step: the leading stud moves at most 4 mm or 4 degrees
// between samples; each local best sample is refined.
constexpr double kSweepStepRad = 4.0 * kRadPerDeg;
constexpr double kSweepStepMm = 4.0;
constexpr int kRefined = 4;       // local best samples refined on each axis
constexpr int kGoldenSteps = 28;  // 0.618^28: a 700,000th of the bracket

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
    if (b.value > top[worst].value) top[worst] = b;
  }
};

// The angles of axis `a` at which its circles meet: [lo, hi] and its mirror.
using angle_spans = std::array<std::array<double, 2>, 2>;
angle_spans spans_of(const lathe_profile& p, const sweep_axis& a) {
  const double c = p.centres_mm, r = a.radius;
  const double d_lo = std::fabs(a.follow_radius - a.link), d_hi = a.follow_radius + a.link;
  // The follow pivot stands above the pivot (stud 2 leads) or below it.
  const double side = a.follow_pivot.y > a.pivot.y ? 1.0 : -1.0;
  auto angle_of = [&](double d) {
    return util::acos(std::clamp(side * (r * r + c * c - d * d) / (2 * r * c), -1.0, 1.0));
  };
  const double x1 = angle_of(d_lo), x2 = angle_of(d_hi);
  const double lo = std::min(x1, x2), hi = std::max(x1, x2);
  return {{{lo, hi}, {-hi, -lo}}};
}

// Samples axis `a` every `step` or finer on both branches, offering each
// local best to `brackets` and raising `best` to the best sample; true when
// a sample reaches `ceiling`, which no place passes.
bool sweep_axis_of(const two_stud_train& train, const sweep_axis& a, double ceiling,
                   best_brackets& brackets, axis_place& best) {
  const double step = std::min(kSweepStepRad, kSweepStepMm / a.radius);
  for (const auto& span : spans_of(train.p, a)) {
    const double lo = span[0], hi = span[1];
    if (lo > hi) continue;
    const int n = std::max(4, static_cast<int>(std::ceil((hi - lo) / step)));
    const double h = (hi - lo) / n;
    // The samples' cos and sin by rotation, not by a call each.
    const double ch = util::cos(h), sh = util::sin(h);
    for (int branch : {1, -1}) {
      double cs = util::cos(lo), sn = util::sin(lo);
      double before = kNoBound, here = train.room_of(studs_on(a, cs, sn, branch));
      for (int i = 0; i <= n; ++i) {
        if (here > best.room) best = {here, lo + i * h, branch};
        if (here >= ceiling) return true;
        double after = kNoBound;
        if (i < n) {
          const double cs_next = cs * ch - sn * sh;
          sn = sn * ch + cs * sh;
          cs = cs_next;
          after = train.room_of(studs_on(a, cs, sn, branch));
        }
        if (here >= before && here >= after && here > kNoBound)
          brackets.offer({here, lo + std::max(0, i - 1) * h, lo + std::min(n, i + 1) * h, branch});
        before = here;
        here = after;
      }
    }
  }
  return false;
}

// The best place within bracket `b` by golden section: the least slack is a
// minimum of smooth curves, single-peaked so close to its best.
axis_place refine_bracket(const two_stud_train& train, const sweep_axis& a,
                          const sweep_bracket& b) {
  constexpr double kInv = 0.6180339887498949;
  double lo = b.lo, hi = b.hi;
  double x1 = hi - kInv * (hi - lo), x2 = lo + kInv * (hi - lo);
  double f1 = train.room_at(a, x1, b.branch), f2 = train.room_at(a, x2, b.branch);
  for (int s = 0; s < kGoldenSteps; ++s) {
    if (f1 < f2) {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kInv * (hi - lo);
      f2 = train.room_at(a, x2, b.branch);
    } else {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kInv * (hi - lo);
      f1 = train.room_at(a, x1, b.branch);
    }
  }
  return f2 > f1 ? axis_place{f2, x2, b.branch} : axis_place{f1, x1, b.branch};
}

// Whether no place can reach `floor`, by bounds that hold wherever the
// studs stand.
bool below_floor(const two_stud_train& t, double floor) {
  if (t.fixed < floor) return true;
  const lathe_profile& p = t.p;
  const double c = p.centres_mm;
  // Stud 2's distance from the axle, d, must let stud 1 meet both circles
  // and reach `stud2_needs + floor`.
  const double d_lo = std::max({std::fabs(t.r1 - t.r2), std::fabs(c - t.r3),
                                floor > kNoBound ? t.stud2_needs + floor : kNoBound});
  const double d_hi = std::min(t.r1 + t.r2, c + t.r3);
  if (d_lo > d_hi) return true;
  // Stud 1 stands within r1 of the axle: its reach is bounded whatever.
  return std::min(c + t.r1 - p.reach_min_mm, p.reach_max_mm - std::fabs(c - t.r1)) < floor;
}

// Posts in one slot: both studs on one line through the leadscrew's
// centre, stud 1 r2 beyond stud 2 or r2 nearer, where it meets its circle
// about the axle; the best of those few places.
two_stud_place best_slot_place(const two_stud_train& t) {
  const double c = t.p.centres_mm;
  two_stud_place best;
  for (double rho : {t.r3 + t.r2, t.r3 - t.r2}) {
    if (rho <= 0) continue;
    const double cos_a = (rho * rho + c * c - t.r1 * t.r1) / (2 * rho * c);
    if (cos_a < -1 || cos_a > 1) continue;
    const double a = util::acos(cos_a);
    for (double angle : {a, -a}) {
      const double sn = util::sin(angle), cs = util::cos(angle);
      const stud_pair s{{-rho * sn, rho * cs}, {-t.r3 * sn, t.r3 * cs}};
      const double room = t.room_of(s);
      if (room > best.room) best = {room, s.stud1, s.stud2};
    }
  }
  return best;
}

}  // namespace

two_stud_place best_two_stud_place(const lathe_profile& p, const gear_chain& c,
                                   const chain_needs& n, double floor, double enough) {
  const two_stud_train train(p, c, n);
  if (below_floor(train, floor)) return {kNoBound, {}, {}};
  if (p.posts_one_slot) return best_slot_place(train);
  const double cen = p.centres_mm;
  const double d_hi = std::min(train.r1 + train.r2, cen + train.r3);
  // No place has more room than this: a sample that reaches it is the best.
  const double bound =
      std::min({train.fixed, d_hi - train.stud2_needs, cen + train.r1 - train.stud1_needs,
                cen + train.r1 - p.reach_min_mm, p.reach_max_mm - std::fabs(cen - train.r1)});
  // Below the floor, no place reaches it.
  if (bound < floor) return {bound, {}, {}};
  const double ceiling = std::min(bound, enough);
  const point axle{0.0, cen}, lead = leadscrew_centre();
  const std::array<sweep_axis, 2> axes = {{{true, lead, train.r3, axle, train.r1, train.r2},
                                           {false, axle, train.r1, lead, train.r3, train.r2}}};
  axis_place best;
  const sweep_axis* best_axis = &axes[0];
  for (const sweep_axis& a : axes) {
    best_brackets brackets;
    axis_place here = best;
    const bool done = sweep_axis_of(train, a, ceiling, brackets, here);
    if (here.room > best.room) best = here, best_axis = &a;
    if (done) break;
    for (int k = 0; k < brackets.kept; ++k) {
      const axis_place r = refine_bracket(train, a, brackets.top[static_cast<std::size_t>(k)]);
      if (r.room > best.room) best = r, best_axis = &a;
    }
  }
  if (best.room == kNoBound) return {kNoBound, {}, {}};
  const stud_pair s = studs_on(*best_axis, util::cos(best.x), util::sin(best.x), best.branch);
  return {best.room, s.stud1, s.stud2};
}

}  // namespace frontend
