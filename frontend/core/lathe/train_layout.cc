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
        clearance_mm(p.clearance_mm) {}

  double pitch(int z) const { return module_mm * z / 2; }
  double tip(int z) const { return module_mm * (z + 2) / 2; }
  double reach_slack(double r) const { return std::min(r - reach_min_mm, reach_max_mm - r); }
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

// --- The fast fitters: the room only, no texts, no allocation. ---

// 1 pair driver:driven with the idler on stud 1.
double one_pair_room(const frame& f, int driver, int driven, int idler) {
  const double from_axle = f.pitch(driver) + f.pitch(idler);
  const double from_lead = f.pitch(driven) + f.pitch(idler);
  const std::optional<double> a = stud_angle(f.centres_mm, from_axle, from_lead);
  if (!a) return kNone;
  const double c = f.centres_mm;
  double room = f.reach_slack(from_lead);
  room = std::min(room, c - f.clears_shaft(driver, f.leadscrew_radius_mm));
  room = std::min(room, c - f.clears_shaft(driven, f.axle_radius_mm));
  room = std::min(room, c - (f.tip(driver) + f.tip(driven) + f.clearance_mm));
  return std::min(room, std::max(f.angle_slack(*a, from_lead), f.angle_slack(-*a, from_lead)));
}

// 2 pairs d1:n1-d2:n2, n1 and d2 on stud 1; the stud's banjo angle where it
// has the most room in `angle_out`.
double two_pair_room(const frame& f, const int* drivers, const int* driven,
                     double* angle_out = nullptr) {
  const double from_axle = f.pitch(drivers[0]) + f.pitch(driven[0]);
  const double from_lead = f.pitch(drivers[1]) + f.pitch(driven[1]);
  const std::optional<double> a = stud_angle(f.centres_mm, from_axle, from_lead);
  if (!a) return kNone;
  const double c = f.centres_mm;
  double room = f.reach_slack(from_lead);
  room = std::min(room, c - f.clears_shaft(drivers[0], f.leadscrew_radius_mm));
  room = std::min(room, from_lead - f.clears_shaft(driven[0], f.leadscrew_radius_mm));
  room = std::min(room, from_axle - f.clears_shaft(drivers[1], f.axle_radius_mm));
  room = std::min(room, c - f.clears_shaft(driven[1], f.axle_radius_mm));
  const double left = f.angle_slack(*a, from_lead), right = f.angle_slack(-*a, from_lead);
  // Ties go to the stud on the left, the positive angle.
  if (angle_out) *angle_out = left >= right ? *a : -*a;
  return std::min(room, std::max(left, right));
}

// Where a 3-pair train's two studs stand for one banjo angle of stud 2.
struct three_pair_studs {
  point stud1, stud2;
  double axle_to_stud2;
};

// A 3-pair train: stud 2 stands on a circle of fixed radius about the
// leadscrew, its banjo angle t the one free parameter; stud 1 is where the
// circle about the axle meets the circle about stud 2, on one of two
// branches.
struct three_pair_train {
  const frame& f;
  double axle_to_stud1, stud1_to_stud2, stud2_to_lead;
  double fixed;        // the least slack of every check that does not move
  double stud2_needs;  // what stud 2's distance from the axle must reach
  double stud1_needs;  // what stud 1's distance from the leadscrew must reach

  three_pair_train(const frame& fr, const int* drivers, const int* driven) : f(fr) {
    axle_to_stud1 = f.pitch(drivers[0]) + f.pitch(driven[0]);
    stud1_to_stud2 = f.pitch(drivers[1]) + f.pitch(driven[1]);
    stud2_to_lead = f.pitch(drivers[2]) + f.pitch(driven[2]);
    const double c = f.centres_mm, axle = f.axle_radius_mm, lead = f.leadscrew_radius_mm,
                 stud = f.stud_radius_mm;
    fixed = f.reach_slack(stud2_to_lead);
    fixed = std::min(fixed, c - f.clears_shaft(drivers[0], lead));               // A, the leadscrew
    fixed = std::min(fixed, stud1_to_stud2 - f.clears_shaft(driven[0], stud));   // B, stud 2
    fixed = std::min(fixed, axle_to_stud1 - f.clears_shaft(drivers[1], axle));   // C, the axle
    fixed = std::min(fixed, stud2_to_lead - f.clears_shaft(driven[1], lead));    // D, the leadscrew
    fixed = std::min(fixed, stud1_to_stud2 - f.clears_shaft(drivers[2], stud));  // E, stud 1
    fixed = std::min(fixed, c - f.clears_shaft(driven[2], axle));                // F, the axle
    stud2_needs =
        std::max({f.tip(drivers[0]) + stud, f.tip(driven[1]) + axle, f.tip(drivers[2]) + axle}) +
        f.clearance_mm;  // A, D, E against stud 2 / the axle
    stud1_needs =
        std::max({f.tip(driven[0]) + lead, f.tip(drivers[1]) + lead, f.tip(driven[2]) + stud}) +
        f.clearance_mm;  // B, C, F against stud 1 / the leadscrew
  }

  // The studs at stud 2's banjo angle t (its cos and sin given): stud 1 where
  // the circle of radius axle_to_stud1 about the axle meets the one of
  // radius stud1_to_stud2 about stud 2; branch +1 on the left of the way
  // from the axle to stud 2, -1 on its right.
  three_pair_studs studs_at(double cos_t, double sin_t, int branch) const {
    const double c = f.centres_mm, r1 = axle_to_stud1, r2 = stud1_to_stud2;
    const point s2{-stud2_to_lead * sin_t, stud2_to_lead * cos_t};
    const double dx = s2.x, dy = s2.y - c;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double along = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, r1 * r1 - along * along));
    const double ux = dx / d, uy = dy / d;
    return {{along * ux - branch * h * uy, c + along * uy + branch * h * ux}, s2, d};
  }
  three_pair_studs studs_at(double t, int branch) const {
    return studs_at(util::cos(t), util::sin(t), branch);
  }

  // The least slack of the moving checks at stud 2's angle t (cos, sin given).
  double room_at(double t, double cos_t, double sin_t, int branch) const {
    const three_pair_studs s = studs_at(cos_t, sin_t, branch);
    const double rs1 = std::sqrt(s.stud1.x * s.stud1.x + s.stud1.y * s.stud1.y);
    double v = std::min({fixed, s.axle_to_stud2 - stud2_needs, rs1 - stud1_needs,
                         rs1 - f.reach_min_mm, f.reach_max_mm - rs1});
    if (f.angle_limited)
      v = std::min({v, f.angle_slack(t, stud2_to_lead),
                    f.angle_slack(util::atan2(-s.stud1.x, s.stud1.y), rs1)});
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
std::optional<three_pair_place> sweep_three_pairs(const three_pair_train& train,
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
three_pair_place refine_bracket(const three_pair_train& train, const sweep_bracket& b) {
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

// The most room of a 3-pair train when it is at least `floor`; else
// something below `floor` (kNone when no place reaches it).
three_pair_place best_three_pair_place(const three_pair_train& train, double floor) {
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
                c + r1 - f.reach_min_mm, f.reach_max_mm - std::fabs(c - r1)});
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

bool well_formed(const lathe_profile& p, std::span<const int> drivers, std::span<const int> driven,
                 int idler) {
  if (drivers.size() != driven.size() || drivers.empty() || p.module_mm <= 0 || p.centres_mm <= 0)
    return false;
  for (std::size_t i = 0; i < drivers.size(); ++i)
    if (drivers[i] <= 0 || driven[i] <= 0) return false;
  return drivers.size() != 1 || idler > 0;
}

// The room of a train of `pairs` pairs of `drivers` and `driven`, exact when
// at least `floor`, else below it; kNone when it has no place at all.
double room_of(const frame& f, int studs, const int* drivers, const int* driven, int pairs,
               int idler, double floor) {
  switch (pairs) {
    case 1:
      return one_pair_room(f, drivers[0], driven[0], idler);
    case 2:
      return two_pair_room(f, drivers, driven);
    case 3:
      if (studs < 2) return kNone;
      return best_three_pair_place(three_pair_train(f, drivers, driven), floor).room;
    default:
      return kNone;
  }
}

// At most kMaxLayoutPairs values: an insertion sort, which also keeps g++
// from warning of std::sort's unrolled reach past so short an array.
void sort_few(int* v, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i)
    for (std::size_t j = i; j > 0 && v[j] < v[j - 1]; --j) std::swap(v[j], v[j - 1]);
}

// --- The full placement, with every check. ---

// A train's gears as mounted, in position order, and who meshes whom.
struct mounted_train {
  std::vector<mounted_gear> gears;
  std::vector<std::pair<int, int>> meshes;  // indices into gears

  bool meshing(int i, int j) const {
    for (auto [x, y] : meshes)
      if ((x == i && y == j) || (x == j && y == i)) return true;
    return false;
  }
};

mounted_train mount_gears(const frame& f, const train_arrangement& a) {
  mounted_train t;
  auto mount = [&](int teeth, shaft_id s, int plane, char pos) {
    t.gears.push_back({teeth, s, plane, pos, f.pitch(teeth), f.tip(teeth)});
  };
  const int k = static_cast<int>(a.drivers.size());
  if (k == 1) {
    mount(a.drivers[0], shaft_id::axle, 1, 'A');
    mount(a.idler, shaft_id::stud1, 1, 'I');
    mount(a.driven[0], shaft_id::leadscrew, 1, 'D');
    t.meshes = {{0, 1}, {1, 2}};
    return t;
  }
  char pos = 'A';
  for (int i = 0; i < k; ++i) {
    const shaft_id from = i == 0 ? shaft_id::axle : static_cast<shaft_id>(i);
    const shaft_id to = i == k - 1 ? shaft_id::leadscrew : static_cast<shaft_id>(i + 1);
    mount(a.drivers[static_cast<std::size_t>(i)], from, i + 1, pos++);
    mount(a.driven[static_cast<std::size_t>(i)], to, i + 1, pos++);
    t.meshes.push_back({2 * i, 2 * i + 1});
  }
  return t;
}

// The links of the chain from the axle to the leadscrew: each the distance
// between two shafts whose gears mesh.
struct train_chain {
  std::array<double, kMaxLayoutPairs> links{};
  int count = 0;

  std::span<const double> all() const { return {links.data(), static_cast<std::size_t>(count)}; }
  double last() const { return links[static_cast<std::size_t>(count - 1)]; }
};

train_chain chain_links(const frame& f, const train_arrangement& a) {
  train_chain chain;
  const int k = static_cast<int>(a.drivers.size());
  if (k == 1) {
    chain.links = {f.pitch(a.drivers[0]) + f.pitch(a.idler),
                   f.pitch(a.driven[0]) + f.pitch(a.idler)};
    chain.count = 2;
    return chain;
  }
  for (int i = 0; i < k && i < kMaxLayoutPairs; ++i)
    chain.links[static_cast<std::size_t>(chain.count++)] =
        f.pitch(a.drivers[static_cast<std::size_t>(i)]) +
        f.pitch(a.driven[static_cast<std::size_t>(i)]);
  return chain;
}

int studs_needed(int pairs) { return pairs == 1 ? 1 : pairs - 1; }

// Stud `n` (1 or 2) by its id.
shaft_id stud_id(std::size_t n) { return n == 1 ? shaft_id::stud1 : shaft_id::stud2; }

// Whether the chain closes between the axle and the leadscrew: about the
// studs, and shown by the leadscrew's link to the stud next to it.
layout_check meets_check(double centres, int pairs, const chain_span& span) {
  layout_check c;
  c.kind = check_kind::meets;
  c.subject.shafts = {shaft_id::stud1};
  if (pairs > 2) c.subject.shafts.push_back(shaft_id::stud2);
  c.between = {shaft_id::leadscrew, pairs > 2 ? shaft_id::stud2 : shaft_id::stud1};
  c.distance_mm = centres;
  const bool too_far = centres > span.longest, too_close = centres < span.shortest;
  c.limit_mm = too_close ? span.shortest : span.longest;
  c.side = too_close ? limit_side::at_least : limit_side::at_most;
  c.ok = pairs <= kMaxLayoutPairs && !too_far && !too_close;
  return c;
}

// Whether the banjo carries the studs: about the last stud the train needs,
// measured from the shaft before it.
layout_check studs_check(int pairs, int carried) {
  const int needed = studs_needed(pairs);
  layout_check c;
  c.kind = check_kind::studs;
  if (needed <= 2) {
    const shaft_id last = stud_id(static_cast<std::size_t>(needed));
    c.subject.shafts = {last};
    c.between = {needed == 1 ? shaft_id::axle : shaft_id::stud1, last};
  } else {
    c.between = {shaft_id::stud1, shaft_id::stud2};
  }
  c.distance_mm = needed;
  c.limit_mm = carried;
  c.side = limit_side::at_most;
  c.ok = needed <= carried;
  return c;
}

// Where the studs of a chain that does not close are drawn: where they come
// nearest, on the line between the centres.
std::vector<point> nearest_studs(const frame& f, int pairs, const train_chain& chain,
                                 bool too_far) {
  const double toward = too_far ? 1.0 : -1.0;
  if (pairs <= 2) return {{0.0, toward * chain.last()}};
  const point axle{0.0, f.centres_mm};
  const point s2{0.0, toward * chain.links[2]};
  const double dy = s2.y - axle.y;
  const double dir = dy == 0 ? -1.0 : (dy > 0 ? 1.0 : -1.0);
  return {{0.0, axle.y + dir * chain.links[0]}, s2};
}

// Where the studs of a chain that closes stand with the most room.
std::vector<point> best_studs(const frame& f, const train_arrangement& a,
                              const train_chain& chain) {
  const int k = static_cast<int>(a.drivers.size());
  if (k == 1) {
    const double from_lead = chain.links[1];
    double angle = *stud_angle(f.centres_mm, chain.links[0], from_lead);
    if (f.angle_slack(-angle, from_lead) > f.angle_slack(angle, from_lead)) angle = -angle;
    return {at_angle(chain.last(), angle)};
  }
  if (k == 2) {
    double angle = 0;
    two_pair_room(f, a.drivers.data(), a.driven.data(), &angle);
    return {at_angle(chain.last(), angle)};
  }
  const three_pair_train train(f, a.drivers.data(), a.driven.data());
  const three_pair_place best = best_three_pair_place(train, kNone);
  const three_pair_studs studs = train.studs_at(best.t, best.branch);
  return {studs.stud1, studs.stud2};
}

// The checks of a placed train as they are added, and the least slack.
struct check_list {
  std::vector<layout_check>& checks;
  double room = std::numeric_limits<double>::infinity();

  void add(layout_check c, double slack) {
    c.ok = slack >= 0;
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
  double radius(shaft_id s) const {
    return s == shaft_id::axle        ? f.axle_radius_mm
           : s == shaft_id::leadscrew ? f.leadscrew_radius_mm
                                      : f.stud_radius_mm;
  }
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
    list.add(c, f.angle_slack(a_rad, dist(studs[i], lead)));
  }
}

// Each gear against each shaft but its own and its mates'.
void add_shaft_checks(const frame& f, const mounted_train& t, const shaft_places& places,
                      check_list& list) {
  constexpr std::array<shaft_id, 4> kShafts = {shaft_id::axle, shaft_id::stud1, shaft_id::stud2,
                                               shaft_id::leadscrew};
  const int n_gears = static_cast<int>(t.gears.size());
  for (int i = 0; i < n_gears; ++i) {
    const mounted_gear& g = t.gears[static_cast<std::size_t>(i)];
    for (shaft_id s : kShafts) {
      if (!places.used(s) || s == g.shaft) continue;
      bool mate = false;
      for (int j = 0; j < n_gears; ++j)
        if (t.meshing(i, j) && t.gears[static_cast<std::size_t>(j)].shaft == s) mate = true;
      if (mate) continue;
      layout_check c;
      c.kind = check_kind::shaft;
      c.subject = {{g.position}, {s}};
      c.between = {g.shaft, s};
      c.distance_mm = dist(places.centre(g.shaft), places.centre(s));
      c.limit_mm = g.tip_radius_mm + places.radius(s) + f.clearance_mm;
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
      c.subject = {{g.position, h.position}, {}};
      c.between = {g.shaft, h.shaft};
      c.distance_mm = dist(places.centre(g.shaft), places.centre(h.shaft));
      c.limit_mm = g.tip_radius_mm + h.tip_radius_mm + f.clearance_mm;
      list.add(c, c.distance_mm - c.limit_mm);
    }
  }
}

}  // namespace

point axle_centre(const lathe_profile& p) { return {0.0, p.centres_mm}; }

train_layout place_train(const lathe_profile& p, const train_arrangement& a) {
  train_layout out;
  out.arrangement = a;
  const int k = static_cast<int>(a.drivers.size());
  if (!well_formed(p, a.drivers, a.driven, a.idler)) return out;
  const frame f(p);
  const mounted_train mounted = mount_gears(f, a);
  out.gears = mounted.gears;

  const train_chain chain = chain_links(f, a);
  const chain_span span = chain_of(chain.all());
  const layout_check meets = meets_check(f.centres_mm, k, span);
  const layout_check studs = studs_check(k, p.studs);
  out.checks = {meets, studs};
  if (k > kMaxLayoutPairs) return out;
  if (!meets.ok) {
    const bool too_far = meets.side == limit_side::at_most;
    out.studs = nearest_studs(f, k, chain, too_far);
    out.room_mm = too_far ? span.longest - f.centres_mm : f.centres_mm - span.shortest;
    return out;
  }
  out.studs = best_studs(f, a, chain);
  out.placed = studs.ok;

  check_list list{out.checks};
  const shaft_places places{f, axle_centre(p), out.studs};
  add_stud_checks(p, f, out.studs, list);
  add_shaft_checks(f, mounted, places, list);
  add_gear_checks(f, mounted, places, list);
  out.room_mm = list.room;
  out.fits = out.placed && list.room >= 0;
  return out;
}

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
  std::array<int, kMaxLayoutPairs> dr{}, dn{};
  if (fixed_first) dr[0] = p.axle_gear;
  for (std::size_t i = 0; i < drivers.size(); ++i) dr[i + fixed_first] = drivers[i];
  for (std::size_t i = 0; i < k; ++i) dn[i] = driven[i];
  for (std::size_t i = 0; i < k; ++i)
    if (dr[i] <= 0 || dn[i] <= 0) return std::nullopt;

  if (k == 1) {
    for (int idler : spare) {
      if (idler <= 0) continue;
      // Ascending idlers only stand farther from the leadscrew.
      if (f.pitch(dn[0]) + f.pitch(idler) > f.reach_max_mm) break;
      if (one_pair_room(f, dr[0], dn[0], idler) >= 0)
        return train_arrangement{{dr[0]}, {dn[0]}, idler};
    }
    return std::nullopt;
  }
  // Every order, lexicographic in the drivers then the driven; the first of
  // equal room is kept.
  const auto dr_first = dr.begin() + static_cast<std::ptrdiff_t>(fixed_first);
  const auto dr_end = dr.begin() + static_cast<std::ptrdiff_t>(k);
  const auto dn_end = dn.begin() + static_cast<std::ptrdiff_t>(k);
  sort_few(dr.data() + fixed_first, k - fixed_first);
  double best = kNone;
  std::array<int, kMaxLayoutPairs> best_dr{}, best_dn{};
  do {
    sort_few(dn.data(), k);
    do {
      const double floor = best == kNone ? 0.0 : best;
      const double r = room_of(f, p.studs, dr.data(), dn.data(), static_cast<int>(k), 0, floor);
      if (r >= floor && (best == kNone || r > best)) {
        best = r;
        best_dr = dr;
        best_dn = dn;
      }
    } while (std::next_permutation(dn.begin(), dn_end));
  } while (std::next_permutation(dr_first, dr_end));
  if (best == kNone) return std::nullopt;
  train_arrangement a;
  a.drivers.assign(best_dr.begin(), best_dr.begin() + static_cast<std::ptrdiff_t>(k));
  a.driven.assign(best_dn.begin(), best_dn.begin() + static_cast<std::ptrdiff_t>(k));
  return a;
}

}  // namespace frontend
