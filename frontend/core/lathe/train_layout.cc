#include "frontend/core/lathe/train_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "util/text.h"

namespace frontend {
namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();
constexpr double kDeg = std::numbers::pi / 180.0;

// The numbers of a profile the fitters use, in the units they use: radii of
// the shafts, angles in radians.
struct frame {
  double m, c;
  double rmin, rmax;
  bool angle_limited;
  double amin, amax;
  double axle_r, lead_r, stud_r, cl;

  explicit frame(const lathe_profile& p)
      : m(p.module_mm),
        c(p.centres_mm),
        rmin(p.reach_min_mm),
        rmax(p.reach_max_mm),
        angle_limited(p.angle_min_deg > -180.0 || p.angle_max_deg < 180.0),
        amin(p.angle_min_deg * kDeg),
        amax(p.angle_max_deg * kDeg),
        axle_r(p.axle_shaft_mm / 2),
        lead_r(p.leadscrew_shaft_mm / 2),
        stud_r(p.stud_shaft_mm / 2),
        cl(p.clearance_mm) {}

  double pitch(int z) const { return m * z / 2; }
  double tip(int z) const { return m * (z + 2) / 2; }
  double reach_slack(double r) const { return std::min(r - rmin, rmax - r); }
  // The arc by which a stud at reach r and banjo angle a stays inside the
  // banjo's angle; negative outside.
  double angle_slack(double a, double r) const {
    if (!angle_limited) return std::numeric_limits<double>::infinity();
    return r * std::min(a - amin, amax - a);
  }
};

double banjo_angle(point s) { return std::atan2(-s.x, s.y); }
point at_angle(double r, double a) { return {-r * std::sin(a), r * std::cos(a)}; }
double dist(point a, point b) { return std::hypot(a.x - b.x, a.y - b.y); }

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

// The stud of a 1- or 2-pair train: `from_axle` from the axle and
// `from_lead` from the leadscrew; branch +1 is the mirror point with the
// positive banjo angle. Nothing when the circles do not meet.
std::optional<double> stud_angle(double c, double from_axle, double from_lead) {
  if (from_axle + from_lead < c || std::fabs(from_axle - from_lead) > c) return std::nullopt;
  const double y = (from_lead * from_lead - from_axle * from_axle + c * c) / (2 * c);
  return std::acos(std::clamp(y / from_lead, -1.0, 1.0));
}

// --- The fast fitters: the room only, no texts, no allocation. ---

// 1 pair d:n with idler i on stud 1.
double room1(const frame& f, int d, int n, int i) {
  const double from_axle = f.pitch(d) + f.pitch(i), from_lead = f.pitch(n) + f.pitch(i);
  const std::optional<double> a = stud_angle(f.c, from_axle, from_lead);
  if (!a) return kNone;
  double room = f.reach_slack(from_lead);
  room = std::min(room, f.c - (f.tip(d) + f.lead_r + f.cl));
  room = std::min(room, f.c - (f.tip(n) + f.axle_r + f.cl));
  room = std::min(room, f.c - (f.tip(d) + f.tip(n) + f.cl));
  return std::min(room, std::max(f.angle_slack(*a, from_lead), f.angle_slack(-*a, from_lead)));
}

// 2 pairs d1:n1-d2:n2, n1 and d2 on stud 1.
double room2(const frame& f, const int* dr, const int* dn, double* angle_out = nullptr) {
  const double from_axle = f.pitch(dr[0]) + f.pitch(dn[0]);
  const double from_lead = f.pitch(dr[1]) + f.pitch(dn[1]);
  const std::optional<double> a = stud_angle(f.c, from_axle, from_lead);
  if (!a) return kNone;
  double room = f.reach_slack(from_lead);
  room = std::min(room, f.c - (f.tip(dr[0]) + f.lead_r + f.cl));
  room = std::min(room, from_lead - (f.tip(dn[0]) + f.lead_r + f.cl));
  room = std::min(room, from_axle - (f.tip(dr[1]) + f.axle_r + f.cl));
  room = std::min(room, f.c - (f.tip(dn[1]) + f.axle_r + f.cl));
  const double left = f.angle_slack(*a, from_lead), right = f.angle_slack(-*a, from_lead);
  // Ties go to the stud on the left, the positive angle.
  if (angle_out) *angle_out = left >= right ? *a : -*a;
  return std::min(room, std::max(left, right));
}

// 3 pairs: stud 2 stands on a circle of fixed radius about the leadscrew,
// its banjo angle t the one free parameter; stud 1 is where the circle about
// the axle meets the circle about stud 2, on one of two branches.
struct three {
  const frame& f;
  double r1, r2, r3;  // axle to stud 1, stud 1 to stud 2, stud 2 to the leadscrew
  double fixed;       // the least slack of every check that does not move
  double need_d;      // what stud 2's distance from the axle must reach
  double need_s1;     // what stud 1's distance from the leadscrew must reach

  three(const frame& fr, const int* dr, const int* dn) : f(fr) {
    r1 = f.pitch(dr[0]) + f.pitch(dn[0]);
    r2 = f.pitch(dr[1]) + f.pitch(dn[1]);
    r3 = f.pitch(dr[2]) + f.pitch(dn[2]);
    const double cl = f.cl;
    fixed = f.reach_slack(r3);
    fixed = std::min(fixed, f.c - (f.tip(dr[0]) + f.lead_r + cl));  // A clears the leadscrew
    fixed = std::min(fixed, r2 - (f.tip(dn[0]) + f.stud_r + cl));   // B clears stud 2
    fixed = std::min(fixed, r1 - (f.tip(dr[1]) + f.axle_r + cl));   // C clears the axle
    fixed = std::min(fixed, r3 - (f.tip(dn[1]) + f.lead_r + cl));   // D clears the leadscrew
    fixed = std::min(fixed, r2 - (f.tip(dr[2]) + f.stud_r + cl));   // E clears stud 1
    fixed = std::min(fixed, f.c - (f.tip(dn[2]) + f.axle_r + cl));  // F clears the axle
    need_d = std::max({f.tip(dr[0]) + f.stud_r, f.tip(dn[1]) + f.axle_r, f.tip(dr[2]) + f.axle_r}) +
             cl;  // A, D, E against stud 2 / the axle
    need_s1 =
        std::max({f.tip(dn[0]) + f.lead_r, f.tip(dr[1]) + f.lead_r, f.tip(dn[2]) + f.stud_r}) +
        cl;  // B, C, F against stud 1 / the leadscrew
  }

  void place(double t, int branch, point& s1, point& s2) const {
    s2 = at_angle(r3, t);
    const double dx = s2.x, dy = s2.y - f.c;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    const double ux = dx / d, uy = dy / d;
    s1 = {a * ux - branch * h * uy, f.c + a * uy + branch * h * ux};
  }

  // The least slack of the moving checks at stud 2's angle t (cos, sin given).
  double at(double t, double cos_t, double sin_t, int branch) const {
    const double s2x = -r3 * sin_t, s2y = r3 * cos_t;
    const double dx = s2x, dy = s2y - f.c;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    const double ux = dx / d, uy = dy / d;
    const double s1x = a * ux - branch * h * uy, s1y = f.c + a * uy + branch * h * ux;
    const double rs1 = std::sqrt(s1x * s1x + s1y * s1y);
    double v = std::min({fixed, d - need_d, rs1 - need_s1, rs1 - f.rmin, f.rmax - rs1});
    if (f.angle_limited)
      v = std::min({v, f.angle_slack(t, r3), f.angle_slack(std::atan2(-s1x, s1y), rs1)});
    return v;
  }
  double at(double t, int branch) const { return at(t, std::cos(t), std::sin(t), branch); }
};

struct three_best {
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

// The most room of a 3-pair train when it is at least `floor`; else
// something below `floor` (kNone when no place reaches it).
three_best solve3(const three& g, double floor) {
  three_best best;
  if (g.fixed < floor) {
    best.room = g.fixed;
    return best;
  }
  const frame& f = g.f;
  const double c = f.c, r3 = g.r3;
  // Stud 2's distance from the axle, d, must let stud 1 meet both circles,
  // and reach `need_d + floor` to leave `floor` of room.
  double d_lo = std::max(std::fabs(g.r1 - g.r2), std::fabs(c - r3));
  const double d_hi = std::min(g.r1 + g.r2, c + r3);
  if (d_lo > d_hi) return best;
  if (floor > kNone) d_lo = std::max(d_lo, g.need_d + floor);
  if (d_lo > d_hi) return best;
  // Stud 1 stands within r1 of the axle: its reach is bounded whatever t is.
  if (std::min(c + g.r1 - f.rmin, f.rmax - std::fabs(c - g.r1)) < floor) return best;
  // No place has more room than this: a sample that reaches it is the best.
  const double ceiling = std::min({g.fixed, d_hi - g.need_d, c + g.r1 - g.need_s1,
                                   c + g.r1 - f.rmin, f.rmax - std::fabs(c - g.r1)});
  auto angle_of = [&](double d) {
    return std::acos(std::clamp((r3 * r3 + c * c - d * d) / (2 * r3 * c), -1.0, 1.0));
  };
  const double t_lo = angle_of(d_lo), t_hi = angle_of(d_hi);
  double a_lo = -std::numbers::pi, a_hi = std::numbers::pi;
  if (f.angle_limited && floor > kNone) {
    a_lo = std::max(a_lo, f.amin + floor / r3);
    a_hi = std::min(a_hi, f.amax - floor / r3);
  }
  const std::array<std::array<double, 2>, 2> spans = {
      {{std::max(t_lo, a_lo), std::min(t_hi, a_hi)},
       {std::max(-t_hi, a_lo), std::min(-t_lo, a_hi)}}};
  const double step = std::min(kSweepStepRad, kSweepStepMm / r3);

  struct bracket {
    double value, lo, hi;
    int branch;
  };
  std::array<bracket, kRefined> top;
  int kept = 0;
  auto offer = [&](const bracket& b) {
    if (kept < kRefined) {
      top[static_cast<std::size_t>(kept++)] = b;
    } else {
      std::size_t worst = 0;
      for (std::size_t i = 1; i < top.size(); ++i)
        if (top[i].value < top[worst].value) worst = i;
      if (b.value <= top[worst].value) return;
      top[worst] = b;
    }
  };
  for (const auto& span : spans) {
    const double lo = span[0], hi = span[1];
    if (lo > hi) continue;
    const int n = std::max(4, static_cast<int>(std::ceil((hi - lo) / step)));
    const double h = (hi - lo) / n;
    // The samples' cos and sin by rotation, not by a call each.
    const double ch = std::cos(h), sh = std::sin(h);
    for (int branch : {1, -1}) {
      double cs = std::cos(lo), sn = std::sin(lo);
      double before = kNone, here = g.at(lo, cs, sn, branch);
      if (here >= ceiling) return {here, lo, branch};
      for (int i = 0; i <= n; ++i) {
        double after = kNone;
        if (i < n) {
          const double cs_next = cs * ch - sn * sh;
          sn = sn * ch + cs * sh;
          cs = cs_next;
          after = g.at(lo + (i + 1) * h, cs, sn, branch);
          if (after >= ceiling) return {after, lo + (i + 1) * h, branch};
        }
        if (here >= before && here >= after && here > kNone)
          offer({here, lo + std::max(0, i - 1) * h, lo + std::min(n, i + 1) * h, branch});
        before = here;
        here = after;
      }
    }
  }
  // Golden section within each bracket: the least slack is a minimum of
  // smooth curves, single-peaked so close to its best.
  constexpr double kInv = 0.6180339887498949;
  for (int k = 0; k < kept; ++k) {
    const bracket& b = top[static_cast<std::size_t>(k)];
    double lo = b.lo, hi = b.hi;
    double x1 = hi - kInv * (hi - lo), x2 = lo + kInv * (hi - lo);
    double f1 = g.at(x1, b.branch), f2 = g.at(x2, b.branch);
    for (int s = 0; s < kGoldenSteps; ++s) {
      if (f1 < f2) {
        lo = x1;
        x1 = x2;
        f1 = f2;
        x2 = lo + kInv * (hi - lo);
        f2 = g.at(x2, b.branch);
      } else {
        hi = x2;
        x2 = x1;
        f2 = f1;
        x1 = hi - kInv * (hi - lo);
        f1 = g.at(x1, b.branch);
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
        if (g.at(x, b.branch) >= v) v = g.at(x, b.branch), t = x;
    }
    if (v > best.room) best = {v, t, b.branch};
  }
  return best;
}

bool well_formed(const lathe_profile& p, std::span<const int> dr, std::span<const int> dn,
                 int idler) {
  if (dr.size() != dn.size() || dr.empty() || p.module_mm <= 0 || p.centres_mm <= 0) return false;
  for (std::size_t i = 0; i < dr.size(); ++i)
    if (dr[i] <= 0 || dn[i] <= 0) return false;
  return dr.size() != 1 || idler > 0;
}

// The room of the train over drivers `dr` and driven `dn` (k pairs), exact
// when at least `floor`, else below it; kNone when it has no place at all.
double room_of(const frame& f, int studs, const int* dr, const int* dn, int k, int idler,
               double floor) {
  switch (k) {
    case 1:
      return room1(f, dr[0], dn[0], idler);
    case 2:
      return room2(f, dr, dn);
    case 3:
      if (studs < 2) return kNone;
      return solve3(three(f, dr, dn), floor).room;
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

// --- The full placement, with every check by name. ---

const char* shaft_name(shaft_id s) {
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

std::string gear_name(const mounted_gear& g) {
  return std::to_string(g.teeth) + " on " + shaft_name(g.shaft);
}

struct placed_studs {
  std::vector<point> studs;
  bool placed = false;
  double meet_distance = 0, meet_limit = 0;
  bool too_far = false;
};

}  // namespace

point axle_centre(const lathe_profile& p) { return {0.0, p.centres_mm}; }

train_layout place_train(const lathe_profile& p, const train_arrangement& a) {
  train_layout out;
  out.arrangement = a;
  const int k = static_cast<int>(a.drivers.size());
  if (!well_formed(p, a.drivers, a.driven, a.idler)) return out;
  const frame f(p);
  const point axle = axle_centre(p), lead = leadscrew_centre();

  // The gears as mounted, in position order, and who meshes whom.
  auto mount = [&](int teeth, shaft_id s, int plane, char pos) {
    out.gears.push_back({teeth, s, plane, pos, f.pitch(teeth), f.tip(teeth)});
  };
  std::vector<std::pair<int, int>> meshes;  // indices into out.gears
  if (k == 1) {
    mount(a.drivers[0], shaft_id::axle, 1, 'A');
    mount(a.idler, shaft_id::stud1, 1, 'I');
    mount(a.driven[0], shaft_id::leadscrew, 1, 'D');
    meshes = {{0, 1}, {1, 2}};
  } else {
    char pos = 'A';
    for (int i = 0; i < k; ++i) {
      const shaft_id from = i == 0 ? shaft_id::axle : static_cast<shaft_id>(i);
      const shaft_id to = i == k - 1 ? shaft_id::leadscrew : static_cast<shaft_id>(i + 1);
      mount(a.drivers[static_cast<std::size_t>(i)], from, i + 1, pos++);
      mount(a.driven[static_cast<std::size_t>(i)], to, i + 1, pos++);
      meshes.push_back({2 * i, 2 * i + 1});
    }
  }
  const int studs_needed = k == 1 ? 1 : k - 1;

  // The links of the chain from the axle to the leadscrew.
  std::array<double, kMaxLayoutPairs> links{};
  int n_links = 0;
  if (k == 1) {
    links = {f.pitch(a.drivers[0]) + f.pitch(a.idler), f.pitch(a.driven[0]) + f.pitch(a.idler)};
    n_links = 2;
  } else {
    for (int i = 0; i < k && i < kMaxLayoutPairs; ++i)
      links[static_cast<std::size_t>(n_links++)] = f.pitch(a.drivers[static_cast<std::size_t>(i)]) +
                                                   f.pitch(a.driven[static_cast<std::size_t>(i)]);
  }

  // meets
  const chain_span span = chain_of(std::span<const double>(links.data(), n_links));
  layout_check meets;
  meets.kind = check_kind::meets;
  meets.subject = k == 1 ? "stud 1" : k == 2 ? "stud 1" : "studs 1 and 2";
  meets.distance_mm = f.c;
  const bool too_far = f.c > span.longest, too_close = f.c < span.shortest;
  meets.limit_mm = too_close ? span.shortest : span.longest;
  meets.ok = k <= kMaxLayoutPairs && !too_far && !too_close;
  if (!meets.ok && k <= kMaxLayoutPairs) {
    const auto t = [](int z) { return std::to_string(z); };
    std::string what;
    if (k == 1)
      what = t(a.drivers[0]) + " and " + t(a.driven[0]) + " cannot both mesh " + t(a.idler) +
             " on stud 1";
    else if (k == 2)
      what = t(a.driven[0]) + " and " + t(a.drivers[1]) + " on stud 1 cannot mesh both " +
             t(a.drivers[0]) + " on the axle and " + t(a.driven[1]) + " on the leadscrew";
    else
      what = "the studs cannot carry " + t(a.driven[0]) + "-" + t(a.drivers[1]) + " and " +
             t(a.driven[1]) + "-" + t(a.drivers[2]) + " between " + t(a.drivers[0]) +
             " on the axle and " + t(a.driven[2]) + " on the leadscrew";
    meets.fault = what + ": the axle and the leadscrew are " +
                  (too_far ? "too far apart, " : "too close together, ") + util::one_decimal(f.c) +
                  " mm, " + (too_far ? "at most " : "at least ") +
                  util::one_decimal(meets.limit_mm);
  }
  layout_check studs;
  studs.kind = check_kind::studs;
  studs.subject = "studs";
  studs.distance_mm = studs_needed;
  studs.limit_mm = p.studs;
  studs.ok = studs_needed <= p.studs;
  if (!studs.ok)
    studs.fault = "a train of " + std::to_string(k) + " pairs needs " +
                  std::to_string(studs_needed) + " studs; the banjo carries " +
                  std::to_string(p.studs);
  out.checks.push_back(meets);
  out.checks.push_back(studs);
  if (k > kMaxLayoutPairs) return out;

  // Where the studs stand.
  if (!meets.ok) {
    // Drawn where they come nearest: on the line between the centres.
    const double toward = too_far ? 1.0 : -1.0;
    if (k <= 2) {
      out.studs.push_back({0.0, toward * links[static_cast<std::size_t>(n_links - 1)]});
    } else {
      const point s2{0.0, toward * links[2]};
      const double dy = s2.y - axle.y;
      const double dir = dy == 0 ? -1.0 : (dy > 0 ? 1.0 : -1.0);
      out.studs.push_back({0.0, axle.y + dir * links[0]});
      out.studs.push_back(s2);
    }
    out.room_mm = too_far ? span.longest - f.c : f.c - span.shortest;
    return out;
  }
  if (k <= 2) {
    double angle = 0;
    if (k == 1) {
      const double from_lead = links[1];
      angle = *stud_angle(f.c, links[0], from_lead);
      if (f.angle_slack(-angle, from_lead) > f.angle_slack(angle, from_lead)) angle = -angle;
    } else {
      room2(f, a.drivers.data(), a.driven.data(), &angle);
    }
    out.studs.push_back(at_angle(links[static_cast<std::size_t>(n_links - 1)], angle));
  } else {
    const three g(f, a.drivers.data(), a.driven.data());
    const three_best b = solve3(g, kNone);
    point s1, s2;
    g.place(b.t, b.branch, s1, s2);
    out.studs = {s1, s2};
  }
  out.placed = studs.ok;

  auto centre_of = [&](shaft_id s) {
    switch (s) {
      case shaft_id::axle:
        return axle;
      case shaft_id::stud1:
        return out.studs[0];
      case shaft_id::stud2:
        return out.studs[1];
      case shaft_id::leadscrew:
        return lead;
    }
    return lead;
  };
  double room = std::numeric_limits<double>::infinity();
  auto add = [&](layout_check c, double slack) {
    c.ok = slack >= 0;
    room = std::min(room, slack);
    out.checks.push_back(std::move(c));
  };
  for (std::size_t i = 0; i < out.studs.size(); ++i) {
    layout_check c;
    c.kind = check_kind::reach;
    c.subject = "stud " + std::to_string(i + 1);
    c.distance_mm = dist(out.studs[i], lead);
    const bool low = c.distance_mm - f.rmin < f.rmax - c.distance_mm;
    c.limit_mm = low ? f.rmin : f.rmax;
    const double slack = f.reach_slack(c.distance_mm);
    if (slack < 0)
      c.fault = c.subject + " out of reach: " + util::one_decimal(c.distance_mm) +
                " mm from the leadscrew, " + (low ? "at least " : "at most ") +
                util::one_decimal(c.limit_mm);
    add(c, slack);
  }
  if (f.angle_limited) {
    for (std::size_t i = 0; i < out.studs.size(); ++i) {
      layout_check c;
      c.kind = check_kind::angle;
      c.subject = "stud " + std::to_string(i + 1);
      const double a_rad = banjo_angle(out.studs[i]);
      c.distance_mm = a_rad / kDeg;
      const bool low = a_rad - f.amin < f.amax - a_rad;
      c.limit_mm = low ? p.angle_min_deg : p.angle_max_deg;
      const double slack = f.angle_slack(a_rad, dist(out.studs[i], lead));
      if (slack < 0)
        c.fault = c.subject + " outside the banjo's angle: " + util::one_decimal(c.distance_mm) +
                  " degrees, " + (low ? "at least " : "at most ") + util::one_decimal(c.limit_mm);
      add(c, slack);
    }
  }
  const std::array<shaft_id, 4> shafts = {shaft_id::axle, shaft_id::stud1, shaft_id::stud2,
                                          shaft_id::leadscrew};
  auto shaft_used = [&](shaft_id s) {
    return s == shaft_id::axle || s == shaft_id::leadscrew ||
           static_cast<std::size_t>(s) <= out.studs.size();
  };
  auto radius_of = [&](shaft_id s) {
    return s == shaft_id::axle ? f.axle_r : s == shaft_id::leadscrew ? f.lead_r : f.stud_r;
  };
  auto meshing = [&](int i, int j) {
    for (auto [x, y] : meshes)
      if ((x == i && y == j) || (x == j && y == i)) return true;
    return false;
  };
  const int n_gears = static_cast<int>(out.gears.size());
  for (int i = 0; i < n_gears; ++i) {
    const mounted_gear& g = out.gears[static_cast<std::size_t>(i)];
    for (shaft_id s : shafts) {
      if (!shaft_used(s) || s == g.shaft) continue;
      bool mate = false;
      for (int j = 0; j < n_gears; ++j)
        if (meshing(i, j) && out.gears[static_cast<std::size_t>(j)].shaft == s) mate = true;
      if (mate) continue;
      layout_check c;
      c.kind = check_kind::shaft;
      c.subject = gear_name(g) + " / " + shaft_name(s);
      c.distance_mm = dist(centre_of(g.shaft), centre_of(s));
      c.limit_mm = g.tip_radius_mm + radius_of(s) + f.cl;
      const double slack = c.distance_mm - c.limit_mm;
      if (slack < 0)
        c.fault = gear_name(g) + " fouls " + shaft_name(s) + ": " +
                  util::one_decimal(c.distance_mm) + " mm between centres, needs " +
                  util::one_decimal(c.limit_mm);
      add(c, slack);
    }
  }
  for (int i = 0; i < n_gears; ++i) {
    for (int j = i + 1; j < n_gears; ++j) {
      const mounted_gear& g = out.gears[static_cast<std::size_t>(i)];
      const mounted_gear& h = out.gears[static_cast<std::size_t>(j)];
      if (g.plane != h.plane || meshing(i, j) || g.shaft == h.shaft) continue;
      layout_check c;
      c.kind = check_kind::gear;
      c.subject = gear_name(g) + " / " + gear_name(h);
      c.distance_mm = dist(centre_of(g.shaft), centre_of(h.shaft));
      c.limit_mm = g.tip_radius_mm + h.tip_radius_mm + f.cl;
      const double slack = c.distance_mm - c.limit_mm;
      if (slack < 0)
        c.fault = gear_name(g) + " fouls " + gear_name(h) + ": " +
                  util::one_decimal(c.distance_mm) + " mm between centres, needs " +
                  util::one_decimal(c.limit_mm);
      add(c, slack);
    }
  }
  out.room_mm = room;
  out.fits = out.placed && room >= 0;
  return out;
}

std::optional<double> fit_room(const lathe_profile& p, const train_arrangement& a) {
  if (!well_formed(p, a.drivers, a.driven, a.idler)) return std::nullopt;
  const double r = room_of(frame(p), p.studs, a.drivers.data(), a.driven.data(),
                           static_cast<int>(a.drivers.size()), a.idler, kNone);
  if (r == kNone) return std::nullopt;
  return r;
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
      if (f.pitch(dn[0]) + f.pitch(idler) > f.rmax) break;
      if (room1(f, dr[0], dn[0], idler) >= 0) return train_arrangement{{dr[0]}, {dn[0]}, idler};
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
