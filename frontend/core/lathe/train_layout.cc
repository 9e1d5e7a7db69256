#include "frontend/core/lathe/train_layout.h"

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
namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();
constexpr double kDeg = std::numbers::pi / 180.0;

// The numbers of a profile the fitters use, in the units they use: radii of
// the shafts, angles in radians.
struct frame {
  double module_mm, centres_mm;
  double reach_min_mm, reach_max_mm;
  bool angle_limited;
  double angle_min_rad, angle_max_rad;
  double axle_radius_mm, leadscrew_radius_mm, stud_radius_mm, clearance_mm;
  int planes;
  plane_set axle_planes, leadscrew_planes;
  const std::vector<lathe_obstacle>* obstacles;

  explicit frame(const lathe_profile& p)
      : module_mm(p.module_mm),
        centres_mm(p.centres_mm),
        reach_min_mm(p.reach_min_mm),
        reach_max_mm(p.reach_max_mm),
        angle_limited(p.angle_min_deg > -180.0 || p.angle_max_deg < 180.0),
        angle_min_rad(p.angle_min_deg * kDeg),
        angle_max_rad(p.angle_max_deg * kDeg),
        axle_radius_mm(p.axle_shaft_mm / 2),
        leadscrew_radius_mm(p.leadscrew_shaft_mm / 2),
        stud_radius_mm(p.stud_shaft_mm / 2),
        clearance_mm(p.clearance_mm),
        planes(p.planes),
        axle_planes(p.axle_planes),
        leadscrew_planes(p.leadscrew_planes),
        obstacles(&p.obstacles) {}

  double pitch(int z) const { return module_mm * z / 2; }
  double tip(int z) const { return module_mm * (z + 2) / 2; }
  double reach_slack(double r) const { return std::min(r - reach_min_mm, reach_max_mm - r); }
  // How far the centres could move, nearer or farther, and the chain of
  // gears between them still close: none when it is stretched straight.
  double meets_slack(double shortest, double longest) const {
    return std::min(longest - centres_mm, centres_mm - shortest);
  }
  // The arc by which a stud at reach r and banjo angle a stays inside the
  // banjo's angle; negative outside.
  double angle_slack(double a, double r) const {
    if (!angle_limited) return std::numeric_limits<double>::infinity();
    return r * std::min(a - angle_min_rad, angle_max_rad - a);
  }
  // The least distance between the centres of a gear of `z` teeth and a
  // shaft of radius `shaft_radius` it must clear.
  double clears_shaft(int z, double shaft_radius) const {
    return tip(z) + shaft_radius + clearance_mm;
  }
  // The radius of shaft `s` (0 the axle, 1 and 2 the studs, 3 the leadscrew).
  double shaft_radius(int s) const {
    return s == 0 ? axle_radius_mm : s == 3 ? leadscrew_radius_mm : stud_radius_mm;
  }
};

double banjo_angle(point s) { return util::atan2(-s.x, s.y); }
point at_angle(double r, double a) { return {-r * util::sin(a), r * util::cos(a)}; }
double dist(point a, point b) { return util::hypot(a.x - b.x, a.y - b.y); }

// A chain of links from the axle to the leadscrew closes when the centres lie
// between the longest link less the others and the sum of all.
struct chain_span {
  double shortest, longest;
};
chain_span chain_of(std::span<const double> links) {
  double sum = 0, big = 0;
  for (double l : links) {
    sum += l;
    big = std::max(big, l);
  }
  return {std::max(0.0, 2 * big - sum), sum};
}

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

// --- A train as a chain of shafts: the gears on each, their planes, and
// the least distance each two shafts must keep. No allocation. ---

constexpr int kShafts = 4;                      // axle, stud 1, stud 2, leadscrew
constexpr int kMaxGears = 2 * kMaxLayoutPairs;  // a 3-pair train's six
constexpr int kLeadscrew = 3;                   // the leadscrew's index among the shafts

// The gears of a train and its idlers, as the fitters take them.
struct train_shape {
  const int* drivers;
  const int* driven;
  int pairs;
  int idler;        // on stud 1; 0 none
  int stud2_idler;  // on stud 2; 0 none
};

struct chain_gear {
  int teeth;
  int shaft;  // 0 axle, 1 stud 1, 2 stud 2, 3 leadscrew
  int plane;
  char position;
};

// The gears from the axle to the leadscrew, each meshing the one before it
// but for a compound's second.
struct gear_chain {
  std::array<chain_gear, kMaxGears> gears{};
  int count = 0;
  std::array<std::array<int, 2>, kMaxLayoutPairs> meshes{};  // indices into gears
  int mesh_count = 0;
  std::array<double, kMaxLayoutPairs> links{};  // shaft to shaft: axle to stud 1, ...
  int studs = 0;
  bool well_shaped = true;  // false: idlers where this train has no layout for them

  bool meshing(int i, int j) const {
    for (int m = 0; m < mesh_count; ++m) {
      const auto& [x, y] = meshes[static_cast<std::size_t>(m)];
      if ((x == i && y == j) || (x == j && y == i)) return true;
    }
    return false;
  }
  const chain_gear& gear(int i) const { return gears[static_cast<std::size_t>(i)]; }
  const chain_gear& last() const { return gear(count - 1); }
};

// The plane of a mesh after `compounds` compounds, on `planes` planes.
int plane_after(int compounds, int planes, bool mirrored) {
  const int q = planes >= 3 ? compounds + 1 : compounds % 2 + 1;
  return mirrored ? planes + 1 - q : q;
}

// What each stud carries, in order from the axle: an idler or a compound.
struct stud_load {
  int idler = 0;  // 0: a compound
};

gear_chain build_chain(const frame& f, const train_shape& s, bool mirrored) {
  gear_chain c;
  std::array<stud_load, 2> loads{};
  int studs = 0;
  if (s.pairs == 1) {
    loads[0].idler = s.idler;
    if (s.stud2_idler)
      loads[1].idler = s.stud2_idler, studs = 2;
    else
      studs = 1;
    c.well_shaped = s.idler > 0;
  } else if (s.pairs == 2) {
    studs = s.idler || s.stud2_idler ? 2 : 1;
    if (s.idler) loads[0].idler = s.idler;
    if (s.stud2_idler) loads[1].idler = s.stud2_idler;
    c.well_shaped = !(s.idler && s.stud2_idler);
  } else {
    studs = 2;
    c.well_shaped = s.idler == 0 && s.stud2_idler == 0;
  }
  c.studs = studs;
  int compounds = 0, next = 0;  // the next pair's driven
  char letter = 'A', idler_letter = 'I';
  auto add = [&](int teeth, int shaft, char position, bool meshes_before) {
    c.gears[static_cast<std::size_t>(c.count)] = {
        teeth, shaft, plane_after(compounds, f.planes, mirrored), position};
    if (meshes_before) {
      const chain_gear& before = c.gear(c.count - 1);
      c.meshes[static_cast<std::size_t>(c.mesh_count)] = {c.count - 1, c.count};
      c.links[static_cast<std::size_t>(c.mesh_count++)] = f.pitch(before.teeth) + f.pitch(teeth);
    }
    ++c.count;
  };
  add(s.drivers[0], 0, letter++, false);
  for (int stud = 1; stud <= studs; ++stud) {
    const stud_load& load = loads[static_cast<std::size_t>(stud - 1)];
    if (load.idler) {
      add(load.idler, stud, idler_letter++, true);
      continue;
    }
    add(s.driven[next], stud, letter++, true);
    ++compounds;
    add(s.drivers[next + 1], stud, letter++, false);
    ++next;
  }
  add(s.driven[next], kLeadscrew, s.pairs == 1 ? 'D' : letter, true);
  c.well_shaped = c.well_shaped && next == s.pairs - 1;
  return c;
}

// The least distance each two shafts of a chain must keep between their
// centres, and each shaft from each obstacle's: a gear's tip, the other's
// tip or shaft, and the clearance. kNone where nothing is to clear.
struct chain_needs {
  std::array<std::array<double, kShafts>, kShafts> between;
  // obstacle[i * kShafts + shaft], for the profile's obstacles in order.
  std::vector<double> obstacle;

  chain_needs() {
    for (auto& row : between) row.fill(kNone);
  }
  double need(int a, int b) const {
    return between[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
  }
  void raise(int a, int b, double v) {
    double& x =
        between[static_cast<std::size_t>(std::min(a, b))][static_cast<std::size_t>(std::max(a, b))];
    x = std::max(x, v);
  }
};

bool shaft_used(const gear_chain& c, int shaft) {
  return shaft == 0 || shaft == kLeadscrew || shaft <= c.studs;
}

chain_needs needs_of(const frame& f, const gear_chain& c) {
  chain_needs n;
  // For each gear, the gears it meshes and the shafts they stand on, as bits.
  std::array<unsigned, kMaxGears> mates{}, mate_shafts{};
  for (int m = 0; m < c.mesh_count; ++m) {
    const auto [x, y] = c.meshes[static_cast<std::size_t>(m)];
    mates[static_cast<std::size_t>(x)] |= 1u << y;
    mates[static_cast<std::size_t>(y)] |= 1u << x;
    mate_shafts[static_cast<std::size_t>(x)] |= 1u << c.gear(y).shaft;
    mate_shafts[static_cast<std::size_t>(y)] |= 1u << c.gear(x).shaft;
  }
  for (int i = 0; i < c.count; ++i) {
    const chain_gear& g = c.gear(i);
    const auto at = static_cast<std::size_t>(i);
    for (int s = 0; s < kShafts; ++s) {
      if (s == g.shaft || !shaft_used(c, s) || (mate_shafts[at] >> s) & 1u) continue;
      n.raise(g.shaft, s, f.clears_shaft(g.teeth, f.shaft_radius(s)));
    }
    for (int j = i + 1; j < c.count; ++j) {
      const chain_gear& h = c.gear(j);
      if (g.plane != h.plane || g.shaft == h.shaft || (mates[at] >> j) & 1u) continue;
      n.raise(g.shaft, h.shaft, f.tip(g.teeth) + f.tip(h.teeth) + f.clearance_mm);
    }
  }
  if (f.obstacles->empty()) return n;
  n.obstacle.assign(f.obstacles->size() * kShafts, kNone);
  for (std::size_t o = 0; o < f.obstacles->size(); ++o) {
    const lathe_obstacle& ob = (*f.obstacles)[o];
    for (int i = 0; i < c.count; ++i) {
      const chain_gear& g = c.gear(i);
      if (!holds_plane(ob.planes, g.plane)) continue;
      double& x = n.obstacle[o * kShafts + static_cast<std::size_t>(g.shaft)];
      x = std::max(x, f.tip(g.teeth) + ob.diameter_mm / 2 + f.clearance_mm);
    }
  }
  return n;
}

// The slack of shaft `s`, standing at `at`, against every obstacle.
double obstacle_slack(const frame& f, const chain_needs& n, int s, point at) {
  double v = std::numeric_limits<double>::infinity();
  for (std::size_t o = 0; o < f.obstacles->size(); ++o) {
    const double need = n.obstacle[o * kShafts + static_cast<std::size_t>(s)];
    if (need == kNone) continue;
    const lathe_obstacle& ob = (*f.obstacles)[o];
    v = std::min(v, util::hypot(at.x - ob.x_mm, at.y - ob.y_mm) - need);
  }
  return v;
}

// The links of a chain, axle to leadscrew.
std::span<const double> links_of(const gear_chain& c) {
  return {c.links.data(), static_cast<std::size_t>(c.studs + 1)};
}

// The slack of what does not move once the links are known: the axle
// against the leadscrew, each link against what its shafts must clear, the
// fixed shafts against the obstacles, the last stud's reach, and how far
// the chain is from stretched straight or folded shut.
double fixed_slack(const frame& f, const gear_chain& c, const chain_needs& n) {
  const chain_span span = chain_of(links_of(c));
  double v =
      std::min(f.centres_mm - n.need(0, kLeadscrew), f.meets_slack(span.shortest, span.longest));
  const int last_stud = c.studs;
  v = std::min(v, f.reach_slack(c.links[static_cast<std::size_t>(last_stud)]));
  for (int i = 0; i <= last_stud; ++i) {
    const int a = i, b = i == last_stud ? kLeadscrew : i + 1;
    v = std::min(v, c.links[static_cast<std::size_t>(i)] - n.need(a, b));
  }
  if (!f.obstacles->empty()) {
    v = std::min(v, obstacle_slack(f, n, 0, {0.0, f.centres_mm}));
    v = std::min(v, obstacle_slack(f, n, kLeadscrew, {}));
  }
  return v;
}

// The side of a stud on one stud: +1 the positive banjo angle (left), -1 its mirror.
struct one_stud_place {
  double room = kNone;
  double angle = 0;
};

// A chain on one stud: the stud where the two circles meet, on the side
// with more room (ties to the left).
one_stud_place one_stud_room(const frame& f, const gear_chain& c, const chain_needs& n) {
  const double from_axle = c.links[0], from_lead = c.links[1];
  const std::optional<double> a = stud_angle(f.centres_mm, from_axle, from_lead);
  if (!a) return {};
  const double fixed = fixed_slack(f, c, n);
  auto side = [&](double angle) {
    double v = f.angle_slack(angle, from_lead);
    if (!f.obstacles->empty()) v = std::min(v, obstacle_slack(f, n, 1, at_angle(from_lead, angle)));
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
  const frame& f;
  const chain_needs& needs;
  double axle_to_stud1, stud1_to_stud2, stud2_to_lead;
  double fixed;        // the least slack of every check that does not move
  double stud2_needs;  // what stud 2's distance from the axle must reach
  double stud1_needs;  // what stud 1's distance from the leadscrew must reach

  two_stud_train(const frame& fr, const gear_chain& c, const chain_needs& n) : f(fr), needs(n) {
    axle_to_stud1 = c.links[0];
    stud1_to_stud2 = c.links[1];
    stud2_to_lead = c.links[2];
    fixed = fixed_slack(f, c, n);
    stud2_needs = n.need(0, 2);
    stud1_needs = n.need(1, kLeadscrew);
  }

  // The studs at stud 2's banjo angle t (its cos and sin given): stud 1 where
  // the circle of radius axle_to_stud1 about the axle meets the one of
  // radius stud1_to_stud2 about stud 2; branch +1 on the left of the way
  // from the axle to stud 2, -1 on its right.
  two_stud_places studs_at(double cos_t, double sin_t, int branch) const {
    const double c = f.centres_mm, r1 = axle_to_stud1, r2 = stud1_to_stud2;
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
                         rs1 - f.reach_min_mm, f.reach_max_mm - rs1});
    if (f.angle_limited)
      v = std::min({v, f.angle_slack(t, stud2_to_lead),
                    f.angle_slack(util::atan2(-s.stud1.x, s.stud1.y), rs1)});
    if (!f.obstacles->empty())
      v = std::min({v, obstacle_slack(f, needs, 1, s.stud1), obstacle_slack(f, needs, 2, s.stud2)});
    return v;
  }
  double room_at(double t, int branch) const {
    return room_at(t, util::cos(t), util::sin(t), branch);
  }
};

// Stud 2's banjo angle and stud 1's branch where a 3-pair train has `room`.
struct three_pair_place {
  double room = kNone;
  double t = 0;
  int branch = 1;
};

// The sweep's step: stud 2 moves at most 4 mm or 4 degrees between samples,
// fine enough that the best place lies beside one of the three best
// samples. Against a sweep of 20 million steps on 3000 random lathes these
// missed no more than 0.0002 mm; twice as coarse began to miss peaks.
constexpr double kSweepStepRad = 4.0 * kDeg;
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
      double before = kNone, here = train.room_at(lo, cs, sn, branch);
      if (here >= ceiling) return three_pair_place{here, lo, branch};
      for (int i = 0; i <= n; ++i) {
        double after = kNone;
        if (i < n) {
          const double cs_next = cs * ch - sn * sh;
          sn = sn * ch + cs * sh;
          cs = cs_next;
          after = train.room_at(lo + (i + 1) * h, cs, sn, branch);
          if (after >= ceiling) return three_pair_place{after, lo + (i + 1) * h, branch};
        }
        if (here >= before && here >= after && here > kNone)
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
// something below `floor` (kNone when no place reaches it). A place with
// `enough` room is taken at once.
three_pair_place best_three_pair_place(const two_stud_train& train, double floor,
                                       double enough = std::numeric_limits<double>::infinity()) {
  three_pair_place best;
  if (train.fixed < floor) {
    best.room = train.fixed;
    return best;
  }
  const frame& f = train.f;
  const double c = f.centres_mm, r1 = train.axle_to_stud1, r3 = train.stud2_to_lead;
  // Stud 2's distance from the axle, d, must let stud 1 meet both circles,
  // and reach `stud2_needs + floor` to leave `floor` of room.
  double d_lo = std::max(std::fabs(r1 - train.stud1_to_stud2), std::fabs(c - r3));
  const double d_hi = std::min(r1 + train.stud1_to_stud2, c + r3);
  if (d_lo > d_hi) return best;
  if (floor > kNone) d_lo = std::max(d_lo, train.stud2_needs + floor);
  if (d_lo > d_hi) return best;
  // Stud 1 stands within r1 of the axle: its reach is bounded whatever t is.
  if (std::min(c + r1 - f.reach_min_mm, f.reach_max_mm - std::fabs(c - r1)) < floor) return best;
  // No place has more room than this: a sample that reaches it is the best.
  const double ceiling =
      std::min({train.fixed, d_hi - train.stud2_needs, c + r1 - train.stud1_needs,
                c + r1 - f.reach_min_mm, f.reach_max_mm - std::fabs(c - r1), enough});
  auto angle_of = [&](double d) {
    return util::acos(std::clamp((r3 * r3 + c * c - d * d) / (2 * r3 * c), -1.0, 1.0));
  };
  const double t_lo = angle_of(d_lo), t_hi = angle_of(d_hi);
  double a_lo = -std::numbers::pi, a_hi = std::numbers::pi;
  if (f.angle_limited && floor > kNone) {
    a_lo = std::max(a_lo, f.angle_min_rad + floor / r3);
    a_hi = std::min(a_hi, f.angle_max_rad - floor / r3);
  }
  const angle_spans spans = {{{std::max(t_lo, a_lo), std::min(t_hi, a_hi)},
                              {std::max(-t_hi, a_lo), std::min(-t_lo, a_hi)}}};
  const double step = std::min(kSweepStepRad, kSweepStepMm / r3);
  best_brackets brackets;
  if (const auto early = sweep_three_pairs(train, spans, step, ceiling, brackets)) return *early;
  for (int k = 0; k < brackets.kept; ++k) {
    const three_pair_place p = refine_bracket(train, brackets.top[static_cast<std::size_t>(k)]);
    if (p.room > best.room) best = p;
  }
  return best;
}

bool well_formed(const lathe_profile& p, const train_arrangement& a) {
  if (a.drivers.size() != a.driven.size() || a.drivers.empty() || p.module_mm <= 0 ||
      p.centres_mm <= 0)
    return false;
  for (std::size_t i = 0; i < a.drivers.size(); ++i)
    if (a.drivers[i] <= 0 || a.driven[i] <= 0) return false;
  if (a.idler < 0 || a.stud2_idler < 0) return false;
  switch (a.drivers.size()) {
    case 1:
      return a.idler > 0;
    case 2:
      return !(a.idler && a.stud2_idler);
    default:
      return !a.idler && !a.stud2_idler;
  }
}

train_shape shape_of(const train_arrangement& a) {
  return {a.drivers.data(), a.driven.data(), static_cast<int>(a.drivers.size()), a.idler,
          a.stud2_idler};
}

// Whether the axle's and the leadscrew's gears of `c` stand in planes their
// shafts take.
bool planes_allowed(const frame& f, const gear_chain& c) {
  return holds_plane(f.axle_planes, c.gear(0).plane) &&
         holds_plane(f.leadscrew_planes, c.last().plane);
}

// Where a chain's studs stand with the most room.
struct chain_place {
  double room = kNone;
  bool mirrored = false;
  std::vector<point> studs;
};

// The room of `c` when at least `floor`, else something below it (kNone
// when it has no place); a place of `enough` room is taken at once. With
// `out`, where its studs stand.
double chain_room(const frame& f, const gear_chain& c, double floor, double enough,
                  chain_place* out) {
  const chain_needs n = needs_of(f, c);
  if (c.studs == 1) {
    const one_stud_place place = one_stud_room(f, c, n);
    if (out) out->studs = {at_angle(c.links[1], place.angle)};
    return place.room;
  }
  const two_stud_train train(f, c, n);
  const three_pair_place best = best_three_pair_place(train, floor, enough);
  if (out) {
    const two_stud_places at = train.studs_at(best.t, best.branch);
    out->studs = {at.stud1, at.stud2};
  }
  return best.room;
}

// The room of `s` in the assignment of planes or its mirror that the shafts
// allow, the more room of two (the first on a tie); kNone when neither is
// allowed. With `out`, the one taken.
double shape_room(const frame& f, const train_shape& s, double floor, double enough,
                  chain_place* out = nullptr) {
  double best = kNone;
  bool allowed = false;
  for (bool mirrored : {false, true}) {
    const gear_chain c = build_chain(f, s, mirrored);
    if (!planes_allowed(f, c)) continue;
    chain_place here;
    const double r = chain_room(f, c, floor, enough, out ? &here : nullptr);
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
    if (f.obstacles->empty()) break;
  }
  return best;
}

// At most kMaxLayoutPairs values: an insertion sort, which also keeps g++
// from warning of std::sort's unrolled reach past so short an array.
void sort_few(int* v, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i)
    for (std::size_t j = i; j > 0 && v[j] < v[j - 1]; --j) std::swap(v[j], v[j - 1]);
}

// --- The full placement, with every check. ---

// A train's gears as mounted, in standing order, and who meshes whom.
struct mounted_train {
  std::vector<mounted_gear> gears;
  std::vector<std::pair<int, int>> meshes;  // indices into gears

  bool meshing(int i, int j) const {
    for (auto [x, y] : meshes)
      if ((x == i && y == j) || (x == j && y == i)) return true;
    return false;
  }
};

mounted_train mount_gears(const frame& f, const gear_chain& c) {
  mounted_train t;
  for (int i = 0; i < c.count; ++i) {
    const chain_gear& g = c.gear(i);
    t.gears.push_back({g.teeth, static_cast<shaft_id>(g.shaft), g.plane, g.position,
                       f.pitch(g.teeth), f.tip(g.teeth)});
  }
  for (int m = 0; m < c.mesh_count; ++m)
    t.meshes.push_back(
        {c.meshes[static_cast<std::size_t>(m)][0], c.meshes[static_cast<std::size_t>(m)][1]});
  return t;
}

// Stud `n` (1 or 2) by its id.
shaft_id stud_id(std::size_t n) { return n == 1 ? shaft_id::stud1 : shaft_id::stud2; }

// Whether the chain closes between the axle and the leadscrew: about the
// studs, and shown by the leadscrew's link to the stud next to it.
layout_check meets_check(const frame& f, int studs, const chain_span& span) {
  const double centres = f.centres_mm;
  layout_check c;
  c.kind = check_kind::meets;
  c.subject.shafts = {shaft_id::stud1};
  if (studs > 1) c.subject.shafts.push_back(shaft_id::stud2);
  c.between = {shaft_id::leadscrew, studs > 1 ? shaft_id::stud2 : shaft_id::stud1};
  c.distance_mm = centres;
  const bool too_far = centres > span.longest, too_close = centres < span.shortest;
  c.limit_mm = too_close ? span.shortest : span.longest;
  c.side = too_close ? limit_side::at_least : limit_side::at_most;
  c.lowest = span.shortest;
  c.highest = span.longest;
  c.slack_mm = f.meets_slack(span.shortest, span.longest);
  c.ok = !too_far && !too_close;
  return c;
}

// Whether the banjo carries the studs: about the last stud the train needs,
// measured from the shaft before it.
layout_check studs_check(int needed, int carried) {
  layout_check c;
  c.kind = check_kind::studs;
  const shaft_id last = stud_id(static_cast<std::size_t>(needed));
  c.subject.shafts = {last};
  c.between = {needed == 1 ? shaft_id::axle : shaft_id::stud1, last};
  c.distance_mm = needed;
  c.limit_mm = carried;
  c.side = limit_side::at_most;
  c.highest = carried;
  c.unit = check_unit::studs;
  c.ok = needed <= carried;
  c.slack_mm = c.ok ? std::numeric_limits<double>::infinity() : kNone;
  return c;
}

// Whether a gear of `teeth` goes under the profile's gear cover.
bool under_cover(const lathe_profile& p, int teeth) {
  return p.largest_gear <= 0 || teeth <= p.largest_gear;
}

// Whether every gear goes under the cover, which takes gears of at most
// `largest` teeth: about the gears of more, or when none has more, the
// largest gear (the first in position order of its size).
layout_check cover_check(const std::vector<mounted_gear>& gears, int largest) {
  layout_check c;
  c.kind = check_kind::cover;
  c.limit_mm = largest;
  c.side = limit_side::at_most;
  c.highest = largest;
  c.unit = check_unit::teeth;
  const mounted_gear* most = nullptr;
  for (const mounted_gear& g : gears) {
    if (!most || g.teeth > most->teeth) most = &g;
    if (g.teeth > largest) c.subject.gears.push_back(g.position);
  }
  if (!most) return c;
  if (c.subject.gears.empty()) c.subject.gears.push_back(most->position);
  c.between = {most->shaft, most->shaft};
  c.distance_mm = most->teeth;
  c.ok = most->teeth <= largest;
  return c;
}

// Where the studs of a chain that does not close are drawn: where they come
// nearest, on the line between the centres.
std::vector<point> nearest_studs(const frame& f, const gear_chain& c, bool too_far) {
  const double toward = too_far ? 1.0 : -1.0;
  if (c.studs == 1) return {{0.0, toward * c.links[1]}};
  const point axle{0.0, f.centres_mm};
  const point s2{0.0, toward * c.links[2]};
  const double dy = s2.y - axle.y;
  const double dir = dy == 0 ? -1.0 : (dy > 0 ? 1.0 : -1.0);
  return {{0.0, axle.y + dir * c.links[0]}, s2};
}

// The checks of a placed train as they are added, and the least slack.
struct check_list {
  std::vector<layout_check>& checks;
  double room = std::numeric_limits<double>::infinity();

  void add(layout_check c, double slack) {
    c.ok = within_limit(slack);
    c.slack_mm = slack;
    room = std::min(room, slack);
    checks.push_back(std::move(c));
  }
};

// The shafts of a placed train, where they stand and how thick.
struct shaft_places {
  const frame& f;
  point axle;
  const std::vector<point>& studs;

  point centre(shaft_id s) const {
    switch (s) {
      case shaft_id::axle:
        return axle;
      case shaft_id::stud1:
        return studs[0];
      case shaft_id::stud2:
        return studs[1];
      case shaft_id::leadscrew:
        return leadscrew_centre();
    }
    return leadscrew_centre();
  }
  double radius(shaft_id s) const { return f.shaft_radius(static_cast<int>(s)); }
  bool used(shaft_id s) const {
    return s == shaft_id::axle || s == shaft_id::leadscrew ||
           static_cast<std::size_t>(s) <= studs.size();
  }
};

// Each stud's reach, then (on a banjo that does not turn all the way) each
// stud's angle: about the stud, measured from the leadscrew.
void add_stud_checks(const lathe_profile& p, const frame& f, const std::vector<point>& studs,
                     check_list& list) {
  const point lead = leadscrew_centre();
  for (std::size_t i = 0; i < studs.size(); ++i) {
    layout_check c;
    c.kind = check_kind::reach;
    c.subject.shafts = {stud_id(i + 1)};
    c.between = {shaft_id::leadscrew, stud_id(i + 1)};
    c.distance_mm = dist(studs[i], lead);
    const bool low = c.distance_mm - f.reach_min_mm < f.reach_max_mm - c.distance_mm;
    c.limit_mm = low ? f.reach_min_mm : f.reach_max_mm;
    c.side = low ? limit_side::at_least : limit_side::at_most;
    c.lowest = f.reach_min_mm;
    c.highest = f.reach_max_mm;
    list.add(c, f.reach_slack(c.distance_mm));
  }
  if (!f.angle_limited) return;
  for (std::size_t i = 0; i < studs.size(); ++i) {
    layout_check c;
    c.kind = check_kind::angle;
    c.subject.shafts = {stud_id(i + 1)};
    c.between = {shaft_id::leadscrew, stud_id(i + 1)};
    const double a_rad = banjo_angle(studs[i]);
    c.distance_mm = a_rad / kDeg;
    const bool low = a_rad - f.angle_min_rad < f.angle_max_rad - a_rad;
    c.limit_mm = low ? p.angle_min_deg : p.angle_max_deg;
    c.side = low ? limit_side::at_least : limit_side::at_most;
    c.lowest = p.angle_min_deg;
    c.highest = p.angle_max_deg;
    c.unit = check_unit::degrees;
    list.add(c, f.angle_slack(a_rad, dist(studs[i], lead)));
  }
}

// The axle's gear, then the leadscrew's, each where its shaft does not take
// every plane: in a plane it takes.
void add_plane_checks(const frame& f, const mounted_train& t, check_list& list) {
  const plane_set every = every_plane(f.planes);
  const std::pair<const mounted_gear*, plane_set> ends[] = {{&t.gears.front(), f.axle_planes},
                                                            {&t.gears.back(), f.leadscrew_planes}};
  for (const auto& [g, allowed] : ends) {
    if (allowed == every) continue;
    layout_check c;
    c.kind = check_kind::plane;
    c.subject.gears = {g->position};
    c.between = {g->shaft, g->shaft};
    c.distance_mm = g->plane;
    c.limit_mm = 0;
    c.side = limit_side::at_least;
    c.unit = check_unit::plane;
    // No length to it: held, it leaves the room to the other checks.
    list.add(c, holds_plane(allowed, g->plane) ? std::numeric_limits<double>::infinity() : -1.0);
  }
}

// Each gear against each shaft but its own and its mates'.
void add_shaft_checks(const frame& f, const mounted_train& t, const shaft_places& places,
                      check_list& list) {
  constexpr std::array<shaft_id, 4> kShaftIds = {shaft_id::axle, shaft_id::stud1, shaft_id::stud2,
                                                 shaft_id::leadscrew};
  const int n_gears = static_cast<int>(t.gears.size());
  for (int i = 0; i < n_gears; ++i) {
    const mounted_gear& g = t.gears[static_cast<std::size_t>(i)];
    for (shaft_id s : kShaftIds) {
      if (!places.used(s) || s == g.shaft) continue;
      bool mate = false;
      for (int j = 0; j < n_gears; ++j)
        if (t.meshing(i, j) && t.gears[static_cast<std::size_t>(j)].shaft == s) mate = true;
      if (mate) continue;
      layout_check c;
      c.kind = check_kind::shaft;
      c.subject = {{g.position}, {s}, {}};
      c.between = {g.shaft, s};
      c.distance_mm = dist(places.centre(g.shaft), places.centre(s));
      c.limit_mm = g.tip_radius_mm + places.radius(s) + f.clearance_mm;
      c.lowest = c.limit_mm;
      list.add(c, c.distance_mm - c.limit_mm);
    }
  }
}

// Each two gears of one plane on different shafts that do not mesh.
void add_gear_checks(const frame& f, const mounted_train& t, const shaft_places& places,
                     check_list& list) {
  const int n_gears = static_cast<int>(t.gears.size());
  for (int i = 0; i < n_gears; ++i) {
    for (int j = i + 1; j < n_gears; ++j) {
      const mounted_gear& g = t.gears[static_cast<std::size_t>(i)];
      const mounted_gear& h = t.gears[static_cast<std::size_t>(j)];
      if (g.plane != h.plane || t.meshing(i, j) || g.shaft == h.shaft) continue;
      layout_check c;
      c.kind = check_kind::gear;
      c.subject = {{g.position, h.position}, {}, {}};
      c.between = {g.shaft, h.shaft};
      c.distance_mm = dist(places.centre(g.shaft), places.centre(h.shaft));
      c.limit_mm = g.tip_radius_mm + h.tip_radius_mm + f.clearance_mm;
      c.lowest = c.limit_mm;
      list.add(c, c.distance_mm - c.limit_mm);
    }
  }
}

// Each gear against each obstacle of its plane.
void add_obstacle_checks(const frame& f, const mounted_train& t, const shaft_places& places,
                         check_list& list) {
  for (const mounted_gear& g : t.gears) {
    for (std::size_t o = 0; o < f.obstacles->size(); ++o) {
      const lathe_obstacle& ob = (*f.obstacles)[o];
      if (!holds_plane(ob.planes, g.plane)) continue;
      layout_check c;
      c.kind = check_kind::obstacle;
      c.subject = {{g.position}, {}, {static_cast<int>(o)}};
      c.between = {g.shaft, g.shaft};
      c.distance_mm = dist(places.centre(g.shaft), {ob.x_mm, ob.y_mm});
      c.limit_mm = g.tip_radius_mm + ob.diameter_mm / 2 + f.clearance_mm;
      c.lowest = c.limit_mm;
      list.add(c, c.distance_mm - c.limit_mm);
    }
  }
}

}  // namespace

std::string layout_name(const train_arrangement& a) {
  switch (a.drivers.size()) {
    case 1:
      if (!a.idler) return "";
      return a.stud2_idler ? "A, idler, idler, D" : "A, idler, D";
    case 2:
      if (a.idler && a.stud2_idler) return "";
      return a.idler ? "A, idler, B-C, D" : a.stud2_idler ? "A, B-C, idler, D" : "A, B-C, D";
    case 3:
      return a.idler || a.stud2_idler ? "" : "A, B-C, D-E, F";
    default:
      return "";
  }
}

point axle_centre(const lathe_profile& p) { return {0.0, p.centres_mm}; }

train_layout place_train(const lathe_profile& p, const train_arrangement& a) {
  train_layout out;
  out.arrangement = a;
  const int k = static_cast<int>(a.drivers.size());
  if (k > kMaxLayoutPairs) {
    // No layout: the studs it would need, and none carried so many.
    layout_check meets;
    meets.kind = check_kind::meets;
    meets.subject.shafts = {shaft_id::stud1, shaft_id::stud2};
    meets.between = {shaft_id::leadscrew, shaft_id::stud2};
    meets.ok = false;
    layout_check studs;
    studs.kind = check_kind::studs;
    studs.between = {shaft_id::stud1, shaft_id::stud2};
    studs.distance_mm = k - 1;
    studs.limit_mm = p.studs;
    studs.side = limit_side::at_most;
    studs.ok = false;
    out.checks = {meets, studs};
    return out;
  }
  if (!well_formed(p, a)) return out;
  const frame f(p);
  const train_shape shape = shape_of(a);
  // Where neither assignment of planes is allowed, the first, its fault shown.
  chain_place best;
  shape_room(f, shape, kNone, std::numeric_limits<double>::infinity(), &best);
  const gear_chain chain = build_chain(f, shape, best.mirrored);
  const mounted_train mounted = mount_gears(f, chain);
  out.gears = mounted.gears;

  const chain_span span = chain_of(links_of(chain));
  const layout_check meets = meets_check(f, chain.studs, span);
  const layout_check studs = studs_check(chain.studs, p.studs);
  out.checks = {meets, studs};
  bool covered = true;
  if (p.largest_gear > 0) {
    out.checks.push_back(cover_check(out.gears, p.largest_gear));
    covered = out.checks.back().ok;
  }
  if (!meets.ok) {
    out.studs = nearest_studs(f, chain, meets.side == limit_side::at_most);
    out.room_mm = meets.slack_mm;
    return out;
  }
  if (best.studs.empty())
    chain_room(f, chain, kNone, std::numeric_limits<double>::infinity(), &best);
  out.studs = best.studs;
  out.placed = studs.ok;

  check_list list{out.checks, meets.slack_mm};
  const shaft_places places{f, axle_centre(p), out.studs};
  add_stud_checks(p, f, out.studs, list);
  add_plane_checks(f, mounted, list);
  add_shaft_checks(f, mounted, places, list);
  add_gear_checks(f, mounted, places, list);
  add_obstacle_checks(f, mounted, places, list);
  out.room_mm = list.room;
  out.fits = out.placed && covered && within_limit(list.room);
  return out;
}

const layout_check* worst_check(const train_layout& l) {
  const layout_check* worst = nullptr;
  for (const layout_check& c : l.checks)
    if (!c.ok && (!worst || c.slack_mm < worst->slack_mm)) worst = &c;
  return worst;
}

namespace {

constexpr double kAny = std::numeric_limits<double>::infinity();

// The gears of a train to arrange: the drivers (the axle gear first, when
// there is one) and the driven, `fixed_first` drivers kept in place.
struct train_gear_sets {
  std::array<int, kMaxLayoutPairs> dr{}, dn{};
  std::size_t pairs = 0, fixed_first = 0;
};

// The order of `g` and its idlers with the most room, when at least
// `floor`: each order of the drivers and of the driven, and for each the
// idler places `places` gives ({stud 1's, stud 2's} idlers). `best` holds
// the best so far and is raised.
struct order_search {
  const frame& f;
  double room = kNone;
  train_arrangement best;

  void try_orders(train_gear_sets g, std::span<const std::array<int, 2>> places, double floor) {
    const auto dr_first = g.dr.begin() + static_cast<std::ptrdiff_t>(g.fixed_first);
    const auto dr_end = g.dr.begin() + static_cast<std::ptrdiff_t>(g.pairs);
    const auto dn_end = g.dn.begin() + static_cast<std::ptrdiff_t>(g.pairs);
    sort_few(g.dr.data() + g.fixed_first, g.pairs - g.fixed_first);
    do {
      sort_few(g.dn.data(), g.pairs);
      do {
        for (const std::array<int, 2>& idlers : places) {
          const double at_least = room == kNone ? floor : room;
          const train_shape s{g.dr.data(), g.dn.data(), static_cast<int>(g.pairs), idlers[0],
                              idlers[1]};
          const double r = shape_room(f, s, at_least, kAny);
          if (within_limit(r - at_least) && (room == kNone || r > room)) {
            room = r;
            best.drivers.assign(g.dr.begin(), dr_end);
            best.driven.assign(g.dn.begin(), dn_end);
            best.idler = idlers[0];
            best.stud2_idler = idlers[1];
          }
        }
      } while (std::next_permutation(g.dn.begin(), dn_end));
    } while (std::next_permutation(dr_first, dr_end));
  }
};

// The distinct tooth counts of `spare` (ascending), each with how many.
std::vector<std::pair<int, int>> counted(std::span<const int> spare) {
  std::vector<std::pair<int, int>> c;
  for (int z : spare) {
    if (z <= 0) continue;
    if (!c.empty() && c.back().first == z)
      ++c.back().second;
    else
      c.push_back({z, 1});
  }
  return c;
}

// A 1-pair train on two studs, A, idler, idler, D: the two spare idlers of
// fewest teeth in all that fit, then the fewer on stud 1.
std::optional<train_arrangement> two_idlers(const frame& f, int driver, int driven,
                                            std::span<const int> spare) {
  const std::vector<std::pair<int, int>> counts = counted(spare);
  std::vector<std::array<int, 2>> pairs;
  for (const auto& [x, nx] : counts)
    for (const auto& [y, ny] : counts)
      if (x != y || nx >= 2) pairs.push_back({x, y});
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a[0] + a[1] < b[0] + b[1]; });
  for (const std::array<int, 2>& idlers : pairs) {
    // The leadscrew's idler stands its pitches from the leadscrew.
    if (f.pitch(driven) + f.pitch(idlers[1]) > f.reach_max_mm) continue;
    const train_shape s{&driver, &driven, 1, idlers[0], idlers[1]};
    if (within_limit(shape_room(f, s, -kLimitToleranceMm, 0.0)))
      return train_arrangement{{driver}, {driven}, idlers[0], idlers[1]};
  }
  return std::nullopt;
}

// A 2-pair train on two studs with an idler before or after its compound:
// the spare idler of fewest teeth that fits in some order and place, and
// of those the most room.
std::optional<train_arrangement> one_idler(const frame& f, const train_gear_sets& g,
                                           std::span<const int> spare) {
  for (const auto& [z, n] : counted(spare)) {
    (void)n;
    const std::array<std::array<int, 2>, 2> places = {{{z, 0}, {0, z}}};
    order_search search{f, kNone, {}};
    search.try_orders(g, places, -kLimitToleranceMm);
    if (search.room != kNone) return search.best;
  }
  return std::nullopt;
}

}  // namespace

std::optional<train_arrangement> best_arrangement(const lathe_profile& p,
                                                  std::span<const int> drivers,
                                                  std::span<const int> driven,
                                                  std::span<const int> spare) {
  const std::size_t k = driven.size();
  const std::size_t fixed_first = p.axle_gear > 0 ? 1 : 0;
  if (k < 1 || k > static_cast<std::size_t>(kMaxLayoutPairs) || drivers.size() + fixed_first != k ||
      p.module_mm <= 0 || p.centres_mm <= 0)
    return std::nullopt;
  if (k == 3 && p.studs < 2) return std::nullopt;
  const frame f(p);
  train_gear_sets g;
  g.pairs = k;
  g.fixed_first = fixed_first;
  if (fixed_first) g.dr[0] = p.axle_gear;
  for (std::size_t i = 0; i < drivers.size(); ++i) g.dr[i + fixed_first] = drivers[i];
  for (std::size_t i = 0; i < k; ++i) g.dn[i] = driven[i];
  for (std::size_t i = 0; i < k; ++i)
    if (g.dr[i] <= 0 || g.dn[i] <= 0 || !under_cover(p, g.dr[i]) || !under_cover(p, g.dn[i]))
      return std::nullopt;
  // An idler too goes under the cover.
  std::vector<int> idlers;
  for (int z : spare)
    if (under_cover(p, z)) idlers.push_back(z);

  if (k == 1) {
    for (const auto& [idler, n] : counted(idlers)) {
      (void)n;
      // Ascending idlers only stand farther from the leadscrew.
      if (f.pitch(g.dn[0]) + f.pitch(idler) > f.reach_max_mm) break;
      const train_shape s{g.dr.data(), g.dn.data(), 1, idler, 0};
      if (within_limit(shape_room(f, s, -kLimitToleranceMm, 0.0)))
        return train_arrangement{{g.dr[0]}, {g.dn[0]}, idler, 0};
    }
    if (p.studs < 2) return std::nullopt;
    return two_idlers(f, g.dr[0], g.dn[0], idlers);
  }
  // Every order, lexicographic in the drivers then the driven; the first of
  // equal room is kept.
  order_search search{f, kNone, {}};
  const std::array<std::array<int, 2>, 1> no_idlers = {{{0, 0}}};
  search.try_orders(g, no_idlers, -kLimitToleranceMm);
  if (search.room != kNone) return search.best;
  if (k == 2 && p.studs >= 2) return one_idler(f, g, idlers);
  return std::nullopt;
}

}  // namespace frontend
