// A train's layout on the lathe: the frame, the named faults on two real
// lathes, the choice of order and idler, and the fitter against a plain
// one (every check from the mounting rules, a fine sweep for 3 pairs) on
// random lathes and trains.
#include "frontend/core/lathe/train_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "frontend/core/lathe/arrangement_search.h"
#include "frontend/core/lathe/train_chain.h"
#include "frontend/render/check_text.h"
#include "tests/layout_fixture.h"

namespace frontend {
namespace {

// A bench lathe of the 8x14 kind with a 56 fixed on the spindle's output
// and a banjo with two studs; plausible figures, not one maker's: measure
// your own.
lathe_profile bench_lathe() {
  lathe_profile p;
  p.module_mm = 1.5;
  p.centres_mm = 120;
  p.studs = 2;
  p.reach_min_mm = 60;
  p.reach_max_mm = 160;
  p.angle_min_deg = -30;
  p.angle_max_deg = 120;
  p.axle_shaft_mm = 20;
  p.leadscrew_shaft_mm = 20;
  p.stud_shaft_mm = 20;
  p.clearance_mm = 1;
  p.axle_gear = 56;
  return p;
}

const std::vector<int> kMiniGears = {20, 20, 30, 35, 40, 40, 45, 50, 55, 57, 60, 65, 80, 80};

train_arrangement train(std::vector<int> drivers, std::vector<int> driven, int idler = 0) {
  return {std::move(drivers), std::move(driven), idler};
}

std::string arrangement_shown(const train_arrangement& a) {
  std::string s;
  for (std::size_t i = 0; i < a.drivers.size(); ++i)
    s += (i ? "-" : "") + std::to_string(a.drivers[i]) + ":" + std::to_string(a.driven[i]);
  return s;
}

std::vector<std::string> faults_of(const train_layout& l) {
  std::vector<std::string> f;
  for (const layout_check& c : l.checks)
    if (!c.ok) f.push_back(fault_text(l, c));
  return f;
}

// --- The plain fitter: the mounting rules written out, every stud place
// tried. ---

struct plain_gear {
  int teeth, shaft, plane;  // shafts: 0 axle, 1 stud 1, 2 stud 2, 3 leadscrew
};

struct plain_train {
  std::vector<plain_gear> gears;
  std::vector<std::array<int, 2>> meshes;
  std::vector<double> links;  // axle to stud 1, ..., last stud to the leadscrew
};

// The gears shaft by shaft from the axle, each with the pair it belongs to
// (1 to 3): the pair sets its plane. An idler belongs to the pair it
// carries on; a compound's two gears to the pair before and after.
plain_train plain_of(const lathe_profile& p, const train_arrangement& a, bool mirrored) {
  struct item {
    int teeth, shaft, pair;
  };
  std::vector<item> items;
  const auto& d = a.drivers;
  const auto& n = a.driven;
  if (d.size() == 1) {
    items = {{d[0], 0, 1}, {a.idler, 1, 1}};
    if (a.stud2_idler) items.push_back({a.stud2_idler, 2, 1});
    items.push_back({n[0], 3, 1});
  } else if (d.size() == 2 && a.idler) {
    items = {{d[0], 0, 1}, {a.idler, 1, 1}, {n[0], 2, 1}, {d[1], 2, 2}, {n[1], 3, 2}};
  } else if (d.size() == 2 && a.stud2_idler) {
    items = {{d[0], 0, 1}, {n[0], 1, 1}, {d[1], 1, 2}, {a.stud2_idler, 2, 2}, {n[1], 3, 2}};
  } else if (d.size() == 2) {
    items = {{d[0], 0, 1}, {n[0], 1, 1}, {d[1], 1, 2}, {n[1], 3, 2}};
  } else {
    items = {{d[0], 0, 1}, {n[0], 1, 1}, {d[1], 1, 2}, {n[1], 2, 2}, {d[2], 2, 3}, {n[2], 3, 3}};
  }
  plain_train t;
  for (const item& i : items) {
    // Two planes: pair 1 in one, pair 2 in the other, pair 3 back in the first.
    int plane = p.planes == 3 ? i.pair : (i.pair == 2 ? 2 : 1);
    if (mirrored) plane = p.planes + 1 - plane;
    t.gears.push_back({i.teeth, i.shaft, plane});
  }
  for (std::size_t i = 0; i + 1 < items.size(); ++i) {
    if (items[i].shaft == items[i + 1].shaft) continue;  // a compound's two gears
    t.meshes.push_back({static_cast<int>(i), static_cast<int>(i + 1)});
    t.links.push_back(p.module_mm * (items[i].teeth + items[i + 1].teeth) / 2);
  }
  return t;
}

bool in_planes(unsigned set, int plane) { return (set >> (plane - 1)) & 1u; }

double length(double x, double y) { return std::sqrt(x * x + y * y); }

double plain_room_at(const lathe_profile& p, const plain_train& t, const point& s1,
                     const point& s2) {
  const double m = p.module_mm;
  const point centre[4] = {{0, p.centres_mm}, s1, s2, {0, 0}};
  const double shaft_d[4] = {p.axle_shaft_mm, p.stud_shaft_mm, p.stud_shaft_mm,
                             p.leadscrew_shaft_mm};
  const int studs = static_cast<int>(t.links.size()) - 1;
  auto tip = [m](int z) { return m * (z + 2) / 2; };
  auto meshing = [&](int i, int j) {
    for (auto [x, y] : t.meshes)
      if ((x == i && y == j) || (x == j && y == i)) return true;
    return false;
  };
  double room = 1e300;
  for (int s = 1; s <= studs; ++s) {
    const double r = length(centre[s].x, centre[s].y);
    room = std::min({room, r - p.reach_min_mm, p.reach_max_mm - r});
    if (p.angle_min_deg > -180 || p.angle_max_deg < 180) {
      const double a = std::atan2(-centre[s].x, centre[s].y) * 180 / std::numbers::pi;
      room = std::min(
          room, r * std::min(a - p.angle_min_deg, p.angle_max_deg - a) * std::numbers::pi / 180);
    }
  }
  // Each change gear's root circle clears the shaft it sits on (the
  // profile's axle gear is its maker's).
  for (std::size_t i = p.axle_gear ? 1 : 0; i < t.gears.size(); ++i) {
    const double bore = m * (t.gears[i].teeth - 2.5) / 2 - shaft_d[t.gears[i].shaft] / 2;
    if (bore < 0) room = std::min(room, bore);
  }
  // A stud's shaft and nut cross every plane: every obstacle.
  for (int s = 1; s <= studs; ++s)
    for (const lathe_obstacle& o : p.obstacles)
      room = std::min(room, length(centre[s].x - o.x_mm, centre[s].y - o.y_mm) -
                                (p.stud_shaft_mm + o.diameter_mm) / 2 - p.clearance_mm);
  const int n = static_cast<int>(t.gears.size());
  for (int i = 0; i < n; ++i) {
    const plain_gear& g = t.gears[static_cast<std::size_t>(i)];
    for (int s : {0, 1, 2, 3}) {
      if (s == g.shaft || (s == 2 && studs < 2)) continue;
      bool mate_on_it = false;
      for (int j = 0; j < n; ++j)
        if (meshing(i, j) && t.gears[static_cast<std::size_t>(j)].shaft == s) mate_on_it = true;
      if (mate_on_it) continue;
      const double gap = length(centre[g.shaft].x - centre[s].x, centre[g.shaft].y - centre[s].y);
      room = std::min(room, gap - (tip(g.teeth) + shaft_d[s] / 2 + p.clearance_mm));
    }
    for (const lathe_obstacle& o : p.obstacles) {
      if (!in_planes(o.planes, g.plane)) continue;
      const double gap = length(centre[g.shaft].x - o.x_mm, centre[g.shaft].y - o.y_mm);
      room = std::min(room, gap - (tip(g.teeth) + o.diameter_mm / 2 + p.clearance_mm));
    }
    for (int j = i + 1; j < n; ++j) {
      const plain_gear& h = t.gears[static_cast<std::size_t>(j)];
      if (g.plane != h.plane || meshing(i, j)) continue;
      const double gap =
          length(centre[g.shaft].x - centre[h.shaft].x, centre[g.shaft].y - centre[h.shaft].y);
      room = std::min(room, gap - (tip(g.teeth) + tip(h.teeth) + p.clearance_mm));
    }
  }
  return room;
}

// Where circle(a, ra) meets circle(b, rb): `n` points of two.
struct meeting {
  int n = 0;
  std::array<point, 2> at;
};
meeting meet(point a, double ra, point b, double rb) {
  const double d = length(b.x - a.x, b.y - a.y);
  if (d == 0 || d > ra + rb || d < std::fabs(ra - rb)) return {};
  const double along = (ra * ra - rb * rb + d * d) / (2 * d);
  const double h = std::sqrt(std::max(0.0, ra * ra - along * along));
  const double ux = (b.x - a.x) / d, uy = (b.y - a.y) / d;
  const point base{a.x + along * ux, a.y + along * uy};
  return {2, {{{base.x - h * uy, base.y + h * ux}, {base.x + h * uy, base.y - h * ux}}}};
}

std::optional<double> plain_fit_room(const lathe_profile& p, const train_arrangement& a) {
  const point axle{0, p.centres_mm};
  std::optional<double> best;
  bool placed = false;
  auto offer = [&best](double r) { best = best ? std::max(*best, r) : r; };
  for (bool mirrored : {false, true}) {
    const plain_train t = plain_of(p, a, mirrored);
    // However the studs stand, the centres may move only so far before the
    // chain of links no longer closes.
    double sum = 0, longest = 0;
    for (double l : t.links) sum += l, longest = std::max(longest, l);
    const double chain =
        std::min(sum - p.centres_mm, p.centres_mm - std::max(0.0, 2 * longest - sum));
    const bool allowed = in_planes(p.axle_planes, t.gears.front().plane) &&
                         in_planes(p.leadscrew_planes, t.gears.back().plane);
    std::optional<double> here;
    auto offer_here = [&here, chain](double r) {
      r = std::min(r, chain);
      here = here ? std::max(*here, r) : r;
    };
    if (t.links.size() == 3 && p.posts_one_slot) {
      // Posts in one slot: stud 1 on stud 2's line through the leadscrew,
      // r2 beyond it or nearer; where its distance from the axle crosses
      // r1, found by halving between samples of stud 2's angle.
      const double r1 = t.links[0], r2 = t.links[1], r3 = t.links[2];
      for (double rho : {r3 + r2, r3 - r2}) {
        if (rho <= 0) continue;
        auto miss = [&](double angle) {
          return length(-rho * std::sin(angle), rho * std::cos(angle) - p.centres_mm) - r1;
        };
        constexpr int kSteps = 3600;
        for (int i = 0; i < kSteps; ++i) {
          double lo = -std::numbers::pi + 2 * std::numbers::pi * i / kSteps;
          double hi = lo + 2 * std::numbers::pi / kSteps;
          if ((miss(lo) > 0) == (miss(hi) > 0)) continue;
          for (int k = 0; k < 60; ++k) {
            const double mid = (lo + hi) / 2;
            ((miss(mid) > 0) == (miss(lo) > 0) ? lo : hi) = mid;
          }
          const point s1{-rho * std::sin(lo), rho * std::cos(lo)};
          const point s2{-r3 * std::sin(lo), r3 * std::cos(lo)};
          offer_here(plain_room_at(p, t, s1, s2));
        }
      }
    } else if (t.links.size() == 2) {
      const meeting m1 = meet(axle, t.links[0], {0, 0}, t.links[1]);
      for (int i = 0; i < m1.n; ++i)
        offer_here(plain_room_at(p, t, m1.at[static_cast<std::size_t>(i)], {}));
    } else {
      // Stud 2 swung about the leadscrew, stud 1 where it meets it; then
      // stud 1 swung about the axle, stud 2 where it meets it: where one
      // stud's place runs fast, the other's runs slowly.
      constexpr int kSteps = 9000;  // 0.04 degrees
      for (int i = 0; i < kSteps; ++i) {
        const double angle = -std::numbers::pi + 2 * std::numbers::pi * i / kSteps;
        const point s2{-t.links[2] * std::sin(angle), t.links[2] * std::cos(angle)};
        const meeting m1 = meet(axle, t.links[0], s2, t.links[1]);
        for (int j = 0; j < m1.n; ++j)
          offer_here(plain_room_at(p, t, m1.at[static_cast<std::size_t>(j)], s2));
        const point s1{-t.links[0] * std::sin(angle), p.centres_mm + t.links[0] * std::cos(angle)};
        const meeting m2 = meet({0, 0}, t.links[2], s1, t.links[1]);
        for (int j = 0; j < m2.n; ++j)
          offer_here(plain_room_at(p, t, s1, m2.at[static_cast<std::size_t>(j)]));
      }
    }
    placed = placed || here.has_value();
    // Planes the shafts do not take: placed, but never a fit.
    if (here) offer(allowed ? *here : std::min(*here, -1.0));
  }
  if (!placed) return std::nullopt;
  return best;
}

// --- The frame. ---

TEST(TrainLayout, AStudAtPlus90DegreesStandsLeftOfTheLeadscrew) {
  lathe_profile p = testing_support::mini_lathe();
  p.centres_mm = 100;
  p.axle_shaft_mm = p.leadscrew_shaft_mm = p.stud_shaft_mm = 0;
  p.reach_min_mm = 10;
  p.reach_max_mm = 200;
  // 75 from the leadscrew and 125 from the axle: square to the centres.
  const train_arrangement a = train({100, 50}, {150, 100});
  for (auto [lo, hi, x] : {std::array<double, 3>{0, 180, -75}, {-180, 0, 75}}) {
    p.angle_min_deg = lo;
    p.angle_max_deg = hi;
    const train_layout l = place_train(p, a);
    ASSERT_TRUE(l.placed);
    ASSERT_EQ(l.studs.size(), 1u);
    EXPECT_NEAR(l.studs[0].x, x, 1e-9);
    EXPECT_NEAR(l.studs[0].y, 0, 1e-9);
  }
  EXPECT_EQ(axle_centre(p).y, 100);
  EXPECT_EQ(axle_centre(p).x, 0);
}

TEST(TrainLayout, GearsGoOnInPositionOrderAndMatesStandTheirPitchesApart) {
  const lathe_profile p = bench_lathe();
  const train_layout three = place_train(p, train({56, 40, 30}, {60, 50, 72}));
  const train_layout one = place_train(p, train({56}, {40}, 72));
  struct want {
    int teeth;
    shaft_id shaft;
    int plane;
    char position;
  };
  const std::vector<want> three_want = {{56, shaft_id::axle, 1, 'A'},
                                        {60, shaft_id::stud1, 1, 'B'},
                                        {40, shaft_id::stud1, 2, 'C'},
                                        {50, shaft_id::stud2, 2, 'D'},
                                        // Two planes: E and F back in plane 1.
                                        {30, shaft_id::stud2, 1, 'E'},
                                        {72, shaft_id::leadscrew, 1, 'F'}};
  const std::vector<want> one_want = {{56, shaft_id::axle, 1, 'A'},
                                      {72, shaft_id::stud1, 1, 'I'},
                                      {40, shaft_id::leadscrew, 1, 'D'}};
  for (const auto& [l, w] : {std::pair{&three, &three_want}, std::pair{&one, &one_want}}) {
    ASSERT_EQ(l->gears.size(), w->size());
    for (std::size_t i = 0; i < w->size(); ++i) {
      const mounted_gear& g = l->gears[i];
      EXPECT_EQ(g.teeth, (*w)[i].teeth);
      EXPECT_EQ(g.shaft, (*w)[i].shaft);
      EXPECT_EQ(g.plane, (*w)[i].plane);
      EXPECT_EQ(g.position, (*w)[i].position);
      EXPECT_DOUBLE_EQ(g.pitch_radius_mm, 1.5 * g.teeth / 2);
      EXPECT_DOUBLE_EQ(g.tip_radius_mm, 1.5 * (g.teeth + 2) / 2);
    }
  }
  ASSERT_EQ(three.studs.size(), 2u);
  const point axle = axle_centre(p), s1 = three.studs[0], s2 = three.studs[1];
  EXPECT_NEAR(std::hypot(s1.x - axle.x, s1.y - axle.y), 1.5 * (56 + 60) / 2, 1e-9);
  EXPECT_NEAR(std::hypot(s1.x - s2.x, s1.y - s2.y), 1.5 * (40 + 50) / 2, 1e-9);
  EXPECT_NEAR(std::hypot(s2.x, s2.y), 1.5 * (30 + 72) / 2, 1e-9);
  ASSERT_EQ(one.studs.size(), 1u);
  EXPECT_NEAR(std::hypot(one.studs[0].x - axle.x, one.studs[0].y - axle.y), 1.5 * (56 + 72) / 2,
              1e-9);
  EXPECT_NEAR(std::hypot(one.studs[0].x, one.studs[0].y), 1.5 * (40 + 72) / 2, 1e-9);
}

// --- Named faults on two real lathes. ---

struct fault_case {
  const char* name;
  train_arrangement a;
  std::vector<std::string> faults;  // every failed check's text; none: it fits
  // Whether those are all: a train that cannot fit has its studs where the
  // room is least bad, which may break other checks too.
  bool all = true;
};

// What the search's filter makes of `a`'s gears (the profile's axle gear
// left out of the drivers, the idler the one spare gear): the order of
// them that fits with the most room, if one fits.
std::optional<train_arrangement> filtered(const lathe_profile& p, const train_arrangement& a) {
  std::vector<int> drivers = a.drivers;
  if (p.axle_gear && !drivers.empty() && drivers.front() == p.axle_gear)
    drivers.erase(drivers.begin());
  std::vector<int> spare;
  if (a.idler) spare.push_back(a.idler);
  if (a.stud2_idler) spare.push_back(a.stud2_idler);
  std::sort(spare.begin(), spare.end());
  return best_arrangement(p, drivers, a.driven, spare);
}

// The search's filter against the placement `l` of `a` (case `n`): it keeps
// this order or a better one when this fits, and what it keeps goes on.
std::optional<train_arrangement> expect_filter_agrees(const lathe_profile& p,
                                                      const train_arrangement& a,
                                                      const train_layout& l, int n) {
  const std::optional<train_arrangement> kept = filtered(p, a);
  if (l.fits) {
    EXPECT_TRUE(kept) << n;
  }
  if (kept) {
    EXPECT_TRUE(place_train(p, *kept).fits) << n;
  }
  return kept;
}

// The room of `a` as placed; nothing when it has no place.
std::optional<double> placed_room(const lathe_profile& p, const train_arrangement& a) {
  const train_layout l = place_train(p, a);
  if (!l.placed) return std::nullopt;
  return l.room_mm;
}

void expect_faults(const lathe_profile& p, const fault_case& c) {
  const train_layout l = place_train(p, c.a);
  const std::vector<std::string> found = faults_of(l);
  if (c.all) {
    EXPECT_EQ(found, c.faults) << c.name;
  } else {
    for (const std::string& f : c.faults)
      EXPECT_NE(std::find(found.begin(), found.end(), f), found.end()) << c.name << ": " << f;
  }
  EXPECT_EQ(l.fits, c.faults.empty()) << c.name;
  EXPECT_EQ(l.fits, l.placed && l.room_mm >= 0) << c.name;
  // The search's filter agrees: it keeps an order of the gears when this
  // one fits, and only orders that fit; a 1-pair train has one order.
  const std::optional<train_arrangement> kept = filtered(p, c.a);
  if (l.fits) {
    EXPECT_TRUE(kept) << c.name;
  }
  if (c.a.drivers.size() == 1) {
    EXPECT_EQ(kept.has_value(), l.fits) << c.name;
  }
  if (kept) {
    EXPECT_TRUE(place_train(p, *kept).fits) << c.name;
  }
}

TEST(TrainLayout, MiniLatheFaultsByName) {
  const fault_case cases[] = {
      {"a 40:40 with a 65 idler fits", train({40}, {40}, 65), {}},
      {"a compound whose 40-40 acts as an idler fits", train({55, 40}, {40, 65}), {}},
      {"the idler too small to span the centres",
       train({30}, {80}, 20),
       {"30 and 80 cannot both mesh 20 on stud 1: the gears reach 75.0 mm; the axle is 82.0 mm "
        "from the leadscrew"}},
      {"four gears of 140 teeth cannot span 82 mm",
       train({20, 40}, {30, 50}),
       {"30 and 40 on stud 1 cannot mesh both 20 on the axle and 50 on the leadscrew: the gears "
        "reach 70.0 mm; the axle is 82.0 mm from the leadscrew"}},
      {"the stud too near the leadscrew",
       train({40, 40}, {40, 45}),
       {"stud 1 out of reach: 42.5 mm from the leadscrew, at least 44.0"}},
      {"a large gear on the stud against the leadscrew's nut",
       train({20, 30}, {80, 60}),
       {"80 on stud 1 fouls the leadscrew: 45.0 mm between centres, needs 48.0"}},
      {"the stud's second gear against the axle",
       train({20, 40}, {30, 80}),
       {"40 on stud 1 fouls the axle: 25.0 mm between centres, needs 30.0"}},
      {"two 80s in the idler's plane",
       train({80}, {80}, 20),
       {"80 on the axle fouls 80 on the leadscrew: 82.0 mm between centres, needs 83.0"}},
      // Placed as if it had two studs: in two planes 40 on stud 1 and 40
      // on stud 2 stand in plane 1, 40 mm apart, whatever their places.
      {"3 pairs on one stud",
       train({20, 30, 40}, {40, 50, 60}),
       {"a train of 3 pairs needs 2 studs; the banjo carries 1",
        "40 on stud 1 fouls 40 on stud 2: 40.0 mm between centres, needs 43.0"},
       false},
  };
  for (const fault_case& c : cases) expect_faults(testing_support::mini_lathe(), c);

  // The 65 idler's stud stands at 38.7 degrees on either side: on a banjo
  // that swings from 0 to 30 the nearer side is 8.7 degrees out.
  lathe_profile narrow = testing_support::mini_lathe();
  narrow.angle_min_deg = 0;
  narrow.angle_max_deg = 30;
  expect_faults(narrow, {"the idler's stud beyond the banjo's swing",
                         train({40}, {40}, 65),
                         {"stud 1 outside the banjo's angle: 38.7 degrees, at most 30.0"}});
}

TEST(TrainLayout, TheCoverTakesNoGearAboveTheLargest) {
  lathe_profile p = testing_support::mini_lathe();
  auto cover_checks = [](const train_layout& l) {
    std::vector<layout_check> found;
    for (const layout_check& c : l.checks)
      if (c.kind == check_kind::cover) found.push_back(c);
    return found;
  };
  // No largest gear: no cover check.
  EXPECT_TRUE(cover_checks(place_train(p, train({40}, {40}, 65))).empty());

  // The 65 idler is more than a cover of 60 takes: placed, but it does not
  // fit, and the check names the idler and its teeth.
  p.largest_gear = 60;
  const train_layout over = place_train(p, train({40}, {40}, 65));
  EXPECT_TRUE(over.placed);
  EXPECT_FALSE(over.fits);
  EXPECT_GE(over.room_mm, 0) << "the cover is no matter of room";
  EXPECT_EQ(faults_of(over),
            std::vector<std::string>{"65 on stud 1: more teeth than the gear cover takes, 65, at "
                                     "most 60"});
  ASSERT_EQ(cover_checks(over).size(), 1u);
  const layout_check c = cover_checks(over).front();
  EXPECT_EQ(c.subject.gears, std::vector<char>{'I'});
  EXPECT_EQ(c.measure, 65);
  EXPECT_EQ(c.limit, 60);
  EXPECT_EQ(c.side, limit_side::at_most);
  // It comes after meets and studs, before the bore and the reach.
  EXPECT_EQ(over.checks[2].kind, check_kind::cover);
  EXPECT_EQ(over.checks[3].kind, check_kind::bore);
  EXPECT_EQ(over.checks[4].kind, check_kind::reach);

  // Two gears over the limit are both named; a train within it names its
  // largest gear (the first of two of that size), and fits.
  p.largest_gear = 55;
  const layout_check one = cover_checks(place_train(p, train({20, 40}, {50, 60}))).front();
  EXPECT_FALSE(one.ok);
  EXPECT_EQ(one.subject.gears, std::vector<char>{'D'});
  const layout_check two = cover_checks(place_train(p, train({57, 20}, {30, 65}))).front();
  EXPECT_EQ(two.subject.gears, (std::vector<char>{'A', 'D'}));
  EXPECT_EQ(two.measure, 65);
  p.largest_gear = 60;
  const train_layout within = place_train(p, train({20, 40}, {60, 60}));
  EXPECT_TRUE(cover_checks(within).front().ok);
  EXPECT_EQ(cover_checks(within).front().subject.gears, std::vector<char>{'B'});

  // The search's fitter offers no arrangement with a gear too large: not
  // the compound of 65, nor the 65 idler where nothing smaller reaches.
  const lathe_profile open = testing_support::mini_lathe();
  EXPECT_TRUE(best_arrangement(open, {{55, 40}}, {{40, 65}}, {}));
  EXPECT_FALSE(best_arrangement(p, {{55, 40}}, {{40, 65}}, {}));
  const std::vector<int> spare = {20, 30, 35, 45, 65};
  EXPECT_EQ(best_arrangement(open, {{40}}, {{40}}, spare)->idler, 65);
  EXPECT_FALSE(best_arrangement(p, {{40}}, {{40}}, spare));
}

TEST(TrainLayout, MiniLatheTwoPairsMeetFrom164TeethOn) {
  // The stud stands (A+B)/2 from the axle and (C+D)/2 from the leadscrew:
  // on 82 mm centres they meet only when the four make 164 teeth or more.
  const lathe_profile p = testing_support::mini_lathe();
  for (int a : kMiniGears)
    for (int b : kMiniGears)
      for (int c : {20, 40, 60, 80})
        for (int d : {20, 45, 65}) {
          const train_layout l = place_train(p, train({a, c}, {b, d}));
          EXPECT_EQ(l.checks[0].ok, a + b + c + d >= 164) << a << ":" << b << "-" << c << ":" << d;
          EXPECT_EQ(l.placed, l.checks[0].ok);
        }
}

TEST(TrainLayout, BenchLatheFaultsByName) {
  const lathe_profile p = bench_lathe();
  const fault_case cases[] = {
      {"the fixed 56 to a 40 through a 72 idler", train({56}, {40}, 72), {}},
      {"an idler too small for the fixed 56",
       train({56}, {20}, 20),
       {"56 and 20 cannot both mesh 20 on stud 1: the gears reach 87.0 mm; the axle is 120.0 mm "
        "from the leadscrew"}},
      {"2 pairs on the first stud", train({56, 30}, {72, 60}), {}},
      {"3 pairs on both studs", train({56, 30, 20}, {48, 52, 60}), {}},
      // In two planes the 60 on stud 1 and the 30 on stud 2 share plane 1,
      // their studs 67.5 mm apart.
      {"3 pairs whose B and E share a plane",
       train({56, 40, 30}, {60, 50, 72}),
       {"60 on stud 1 fouls 30 on stud 2: 67.5 mm between centres, needs 71.5"},
       false},
      {"stud 2 too near the leadscrew, its 50 on the leadscrew's nut",
       train({56, 40, 20}, {60, 50, 24}),
       {"stud 2 out of reach: 33.0 mm from the leadscrew, at least 60.0",
        "50 on stud 2 fouls the leadscrew: 33.0 mm between centres, needs 50.0"},
       false},
      {"3 pairs too short for the centres",
       train({56, 20, 20}, {20, 20, 20}),
       {"the studs cannot carry 20-20 and 20-20 between 56 on the axle and 20 on the leadscrew: "
        "the gears reach 117.0 mm; the axle is 120.0 mm from the leadscrew"}},
  };
  for (const fault_case& c : cases) expect_faults(p, c);
  // In three planes, pair i in plane i, that train goes on.
  lathe_profile three = p;
  three.planes = 3;
  three.axle_planes = three.leadscrew_planes = every_plane(3);
  expect_faults(three, {"3 planes", train({56, 40, 30}, {60, 50, 72}), {}});
}

// A 7x14 of the kind with a fixed 54 on the spindle, as one calculator
// states it: module 1, 165 mm centres, the posts within 131.5 mm of the
// leadscrew, 23 mm shafts, 1 mm between tips; the least reach is ours.
lathe_profile fixed_54_lathe() {
  lathe_profile p = testing_support::mini_lathe(2);
  p.centres_mm = 165;
  p.reach_min_mm = 30;
  p.reach_max_mm = 131.5;
  p.axle_shaft_mm = p.leadscrew_shaft_mm = p.stud_shaft_mm = 23;
  p.axle_gear = 54;
  return p;
}

// An MW210V-class lathe with a fixed 56, as one calculator states it: 143
// mm centres, the posts within 135 mm, a 56 mm spindle and a 23 mm
// leadscrew, 0 mm between tips; the studs' size and least reach are ours.
lathe_profile fixed_56_lathe() {
  lathe_profile p = testing_support::mini_lathe(2);
  p.centres_mm = 143;
  p.reach_min_mm = 30;
  p.reach_max_mm = 135;
  p.axle_shaft_mm = 56;
  p.leadscrew_shaft_mm = 23;
  p.stud_shaft_mm = 16;
  p.clearance_mm = 0;
  p.axle_gear = 56;
  return p;
}

TEST(TrainLayout, TwoPlaneFaultsByName) {
  // The studs (40 + 60) / 2 = 50 mm apart, the 72 and the 66 in plane 1.
  expect_faults(fixed_54_lathe(),
                {"54:72-40:60-66:52 fouls in plane 1",
                 train({54, 40, 66}, {72, 60, 52}),
                 {"72 on stud 1 fouls 66 on stud 2: 50.0 mm between centres, needs 72.0"},
                 false});
  // The same five gears: one order collides, the other goes on.
  const fault_case cases[] = {
      {"56:84-80:35-20:48 goes on", train({56, 80, 20}, {84, 35, 48}), {}},
      {"56:35-20:84-80:48 collides",
       train({56, 20, 80}, {35, 84, 48}),
       {"35 on stud 1 fouls 80 on stud 2: 52.0 mm between centres, needs 59.5"},
       false},
  };
  for (const fault_case& c : cases) expect_faults(fixed_56_lathe(), c);
}

TEST(TrainLayout, PlanesTheShaftsTakeChooseTheAssignmentOrItsMirror) {
  lathe_profile p = testing_support::mini_lathe();
  const train_arrangement a = train({20, 40}, {50, 60});
  // Pair 1 in plane 1, pair 2 in plane 2; mirrored when the leadscrew takes
  // its gear in plane 1 only; no layout when the axle also takes plane 1
  // only.
  struct plane_case {
    plane_set axle, leadscrew;
    int a_plane, d_plane;
    bool fits;
  };
  for (const plane_case& c : {plane_case{0b11, 0b11, 1, 2, true},
                              {0b11, 0b01, 2, 1, true},
                              {0b10, 0b11, 2, 1, true},
                              {0b01, 0b01, 1, 2, false}}) {
    p.axle_planes = c.axle;
    p.leadscrew_planes = c.leadscrew;
    const train_layout l = place_train(p, a);
    ASSERT_EQ(l.gears.size(), 4u);
    EXPECT_EQ(l.gears.front().plane, c.a_plane) << c.axle << " " << c.leadscrew;
    EXPECT_EQ(l.gears.back().plane, c.d_plane) << c.axle << " " << c.leadscrew;
    EXPECT_EQ(l.fits, c.fits) << c.axle << " " << c.leadscrew;
    EXPECT_EQ(best_arrangement(p, a.drivers, a.driven, {}).has_value(), c.fits);
  }
  EXPECT_EQ(faults_of(place_train(p, a)),
            std::vector<std::string>{"60 on the leadscrew stands in plane 2, which the leadscrew "
                                     "does not take, in either assignment of the planes"});
}

// An idler's idle partner stands on the idler's stud, beside the idler's
// plane: the next, or the one before where the idler is in the last; it
// meshes nothing, so the gears after it mesh the idler.
TEST(TrainLayout, AnIdlePartnerStandsBesideItsIdlersPlane) {
  struct partner_case {
    int planes;
    plane_set shafts;  // the planes the axle and the leadscrew take
    int idler_plane, partner_plane;
  };
  for (const partner_case& c :
       {partner_case{2, 0b11, 1, 2}, {2, 0b10, 2, 1}, {3, 0b111, 1, 2}, {3, 0b100, 3, 2}}) {
    lathe_profile p = testing_support::mini_lathe(1, c.planes);
    p.axle_planes = p.leadscrew_planes = c.shafts;
    train_arrangement a = train({30}, {60});
    a.idler = 45;
    a.idler_partner = 20;
    const train_layout l = place_train(p, a);
    ASSERT_EQ(l.gears.size(), 4u);
    EXPECT_EQ(l.gears[1].position, 'I');
    EXPECT_EQ(l.gears[1].plane, c.idler_plane) << c.planes << " " << c.shafts;
    EXPECT_EQ(l.gears[2].position, 'i');
    EXPECT_EQ(l.gears[2].teeth, 20);
    EXPECT_EQ(l.gears[2].shaft, shaft_id::stud1);
    EXPECT_EQ(l.gears[2].plane, c.partner_plane) << c.planes << " " << c.shafts;
    // The 45, not the 20, meshes the 60 on the leadscrew.
    ASSERT_EQ(l.studs.size(), 1u);
    EXPECT_NEAR(std::hypot(l.studs[0].x, l.studs[0].y), (45 + 60) / 2.0, 1e-9);
  }
}

TEST(TrainLayout, AnObstacleFoulsTheGearsOfItsPlanesOnly) {
  // 20:50-40:60 on the mini lathe, its axle's gear in plane 1: a 10 mm
  // boss in plane 2 15 mm beyond its stud sends the stud to the mirror
  // place; a second boss beyond that leaves it none. Only C and D, the
  // gears of plane 2, are held to the bosses.
  lathe_profile p = testing_support::mini_lathe();
  p.axle_planes = 0b01;
  const train_arrangement a = train({20, 40}, {50, 60});
  const train_layout free = place_train(p, a);
  ASSERT_TRUE(free.fits);
  const point stud = free.studs[0];
  lathe_obstacle boss;
  const double beyond = stud.x < 0 ? -15 : 15;
  boss.x_mm = stud.x + beyond;
  boss.y_mm = stud.y;
  boss.diameter_mm = 10;
  boss.planes = 0b10;
  p.obstacles = {boss};
  const train_layout moved = place_train(p, a);
  EXPECT_TRUE(moved.fits);
  EXPECT_NEAR(moved.studs[0].x, -stud.x, 1e-9);
  EXPECT_NEAR(moved.studs[0].y, stud.y, 1e-9);
  boss.x_mm = -boss.x_mm;
  p.obstacles.push_back(boss);
  const train_layout l = place_train(p, a);
  EXPECT_FALSE(l.fits);
  std::vector<std::string> subjects;
  for (const layout_check& c : l.checks)
    if (c.kind == check_kind::obstacle) subjects.push_back(subject_text(l, c));
  // The stud's shaft crosses every plane: it is held to both as well.
  EXPECT_EQ(subjects, (std::vector<std::string>{
                          "40 on stud 1 / obstacle 1", "40 on stud 1 / obstacle 2",
                          "60 on the leadscrew / obstacle 1", "60 on the leadscrew / obstacle 2",
                          "stud 1 / obstacle 1", "stud 1 / obstacle 2"}));
  // On the axle, in every plane: A fouls it whatever the order.
  p.obstacles = {boss};
  p.obstacles[0].planes = 0b11;
  p.obstacles[0].x_mm = 0;
  p.obstacles[0].y_mm = 82;
  EXPECT_FALSE(best_arrangement(p, {{20, 40}}, {{50, 60}}, {}));
  EXPECT_EQ(faults_of(place_train(p, a)),
            std::vector<std::string>{
                "20 on the axle fouls obstacle 1: 0.0 mm from its centre, needs 17.0"});
}

// Stud 2 swept onto the axle's centre, where the two circles that place
// stud 1 have one centre: a place that fouls, with every number finite.
TEST(TrainLayout, StudTwoOnTheAxlesCentreIsAFoulNotANumberLost) {
  lathe_profile p = testing_support::mini_lathe(2);
  p.centres_mm = 115;
  p.reach_min_mm = 45;
  p.reach_max_mm = 150;
  p.angle_min_deg = -30;
  p.angle_max_deg = 120;
  // 200-2002-200-30: the idlers' links 1101 and 1101, stud 2 115 from the
  // leadscrew, as far as the axle.
  const train_layout l = place_train(p, {{200}, {30}, 2002, 200});
  EXPECT_FALSE(l.fits);
  for (const point& s : l.studs) EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
  for (const layout_check& c : l.checks)
    EXPECT_FALSE(std::isnan(c.measure)) << static_cast<int>(c.kind);
  EXPECT_FALSE(std::isnan(l.room_mm));
}

TEST(TrainLayout, ATouchAtTheClearanceIsTheClearance) {
  // The 50 on the stud stands exactly its tip, the axle's radius and the
  // clearance from the axle; the 80s of 20:80-80:40 likewise.
  const lathe_profile p = testing_support::mini_lathe();
  for (const train_arrangement& a : {train({30, 50}, {40, 60}), train({20, 80}, {80, 40})}) {
    const train_layout l = place_train(p, a);
    EXPECT_TRUE(l.fits) << arrangement_shown(a);
    EXPECT_NEAR(l.room_mm, 0.0, 1e-9) << arrangement_shown(a);
    EXPECT_TRUE(filtered(p, a)) << arrangement_shown(a);
  }
}

// --- Orders and idlers. ---

TEST(TrainLayout, BestArrangementHasTheMostRoomOfEveryOrder) {
  struct order_case {
    lathe_profile p;
    std::vector<int> drivers, driven;
  };
  const order_case cases[] = {
      {testing_support::mini_lathe(), {40, 55}, {65, 40}},
      {testing_support::mini_lathe(), {20, 60}, {80, 45}},
      {bench_lathe(), {30}, {60, 72}},
      {bench_lathe(), {40, 30}, {72, 50, 60}},
      {bench_lathe(), {44, 24}, {48, 66, 36}},
      // Several orders share the best room, 1.5 mm, held by one fixed check.
      {bench_lathe(), {30, 24}, {52, 40, 36}},
  };
  for (const order_case& c : cases) {
    const std::optional<train_arrangement> best = best_arrangement(c.p, c.drivers, c.driven, {});
    // Every order by hand, in the same lexicographic order.
    std::vector<int> dr = c.drivers, dn = c.driven;
    std::sort(dr.begin(), dr.end());
    std::optional<double> most;
    train_arrangement first_best;
    do {
      std::sort(dn.begin(), dn.end());
      do {
        std::vector<int> full = dr;
        if (c.p.axle_gear) full.insert(full.begin(), c.p.axle_gear);
        const train_arrangement a = train(full, dn);
        const std::optional<double> r = placed_room(c.p, a);
        if (r && *r >= 0 && (!most || *r > *most + 1e-9)) most = *r, first_best = a;
      } while (std::next_permutation(dn.begin(), dn.end()));
    } while (std::next_permutation(dr.begin(), dr.end()));
    ASSERT_EQ(best.has_value(), most.has_value()) << c.drivers[0];
    if (!best) continue;
    EXPECT_EQ(best->drivers, first_best.drivers);
    EXPECT_EQ(best->driven, first_best.driven);
    EXPECT_NEAR(*placed_room(c.p, *best), *most, 1e-9);
    EXPECT_TRUE(place_train(c.p, *best).fits);
    if (c.p.axle_gear) {
      EXPECT_EQ(best->drivers[0], c.p.axle_gear);
    }
  }
}

// The room of `a` with `idler` in its place, by placing it.
double room_with_idler(const lathe_profile& p, train_arrangement a, int idler) {
  (a.idler ? a.idler : a.stud2_idler) = idler;
  return place_train(p, a).room_mm;
}

TEST(TrainLayout, TheIdlerIsChosenForRoom) {
  // 40:40 on the mini lathe: of every spare idler that fits, the one that
  // leaves the most room, as placing each finds it.
  const lathe_profile mini = testing_support::mini_lathe();
  const std::vector<int> spare = {20, 30, 35, 45, 50, 55, 57, 60, 65, 80};
  const std::optional<train_arrangement> a = best_arrangement(mini, {{40}}, {{40}}, spare);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->drivers, std::vector<int>{40});
  EXPECT_EQ(a->driven, std::vector<int>{40});
  const double room = place_train(mini, *a).room_mm;
  for (int z : spare) EXPECT_LE(room_with_idler(mini, *a, z), room + 1e-9) << z;
  // The fewest teeth that fit, 50, leaves less.
  EXPECT_GT(room, room_with_idler(mini, *a, 50) + 1);
  // Two 80s foul each other whatever the idler.
  EXPECT_FALSE(best_arrangement(mini, {{80}}, {{80}}, spare));
  // Nothing spare that reaches: no arrangement.
  EXPECT_FALSE(best_arrangement(mini, {{40}}, {{40}}, {{20, 30, 35, 45}}));

  // The 56 of a two-stud lathe: 56:40-20:70 with an idler 50 spans its 143
  // mm dead straight (53 + 45 + 45), no room; a 60 or a 72 leaves 10 mm.
  lathe_profile m56;
  m56.module_mm = 1;
  m56.axle_gear = 56;
  m56.centres_mm = 143;
  m56.studs = 2;
  m56.reach_max_mm = 135;
  m56.axle_shaft_mm = 56;
  m56.leadscrew_shaft_mm = 23;
  m56.stud_shaft_mm = 16;
  m56.clearance_mm = 0;
  const std::vector<int> idlers = {50, 60, 72};
  const std::optional<train_arrangement> b = best_arrangement(m56, {{20}}, {{40, 70}}, idlers);
  ASSERT_TRUE(b);
  const int idler = b->idler ? b->idler : b->stud2_idler;
  EXPECT_NE(idler, 50);
  const double most = place_train(m56, *b).room_mm;
  EXPECT_GE(most, 9.9);
  for (int z : idlers) EXPECT_LE(room_with_idler(m56, *b, z), most + 1e-9) << z;
  // The search's filter keeps what the best finds.
  EXPECT_TRUE(first_arrangement(m56, {{20}}, {{40, 70}}, idlers));
}

TEST(TrainLayout, NoArrangementWithoutStudsOrSpan) {
  EXPECT_FALSE(best_arrangement(testing_support::mini_lathe(), {{20, 30, 40}}, {{40, 50, 60}}, {}));
  EXPECT_FALSE(best_arrangement(testing_support::mini_lathe(), {{20, 30}}, {{35, 40}}, {}));
  // The bench lathe's drivers come without its fixed 56.
  EXPECT_FALSE(best_arrangement(bench_lathe(), {{56, 30}}, {{72, 60}}, {}));
}

// --- Against the plain fitter. ---

TEST(TrainLayout, AgreesWithThePlainFitterOnRandomLathes) {
  std::mt19937 rng(20240611);
  auto uniform = [&rng](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  auto teeth = [&rng] { return std::uniform_int_distribution<int>(18, 90)(rng); };
  int fits = 0, fails = 0, compared = 0;
  for (int n = 0; n < 450; ++n) {
    lathe_profile p;
    p.module_mm = std::array<double, 4>{1.0, 1.25, 1.5, 25.4 / 20}[static_cast<std::size_t>(n % 4)];
    p.centres_mm = p.module_mm * uniform(60, 110);
    p.studs = 2;
    p.reach_min_mm = p.module_mm * uniform(25, 50);
    p.reach_max_mm = p.reach_min_mm + p.module_mm * uniform(30, 80);
    if (n % 2) {
      p.angle_min_deg = uniform(-90, 20);
      p.angle_max_deg = uniform(40, 160);
    }
    p.axle_shaft_mm = uniform(0, 22);
    p.leadscrew_shaft_mm = uniform(0, 22);
    p.stud_shaft_mm = uniform(0, 22);
    p.clearance_mm = uniform(0, 1.5);
    // Two planes mostly; a shaft that takes one plane now and then; an
    // obstacle in every third lathe.
    p.planes = n % 5 == 4 ? 3 : 2;
    p.axle_planes = p.leadscrew_planes = every_plane(p.planes);
    if (n % 7 == 3) p.leadscrew_planes = 1u << (n % p.planes);
    if (n % 11 == 5) p.axle_planes = 1u;
    if (n % 3 == 1) {
      lathe_obstacle o;
      o.x_mm = uniform(-80, 80);
      o.y_mm = uniform(-40, p.centres_mm + 40);
      o.diameter_mm = uniform(5, 50);
      o.planes = n % 2 ? every_plane(p.planes) : 2u;
      p.obstacles.push_back(o);
    }
    const int k = 1 + n % 3;
    train_arrangement a;
    for (int i = 0; i < k; ++i) {
      a.drivers.push_back(teeth());
      a.driven.push_back(teeth());
    }
    // Idlers in every layout there is: 1 pair with one or two, 2 pairs
    // with none, one before the compound or one after.
    const int shape = (n / 3) % 3;
    if (k == 1) {
      a.idler = teeth();
      if (shape == 1) a.stud2_idler = teeth();
    } else if (k == 2 && shape == 1) {
      a.idler = teeth();
    } else if (k == 2 && shape == 2) {
      a.stud2_idler = teeth();
    }
    const bool two_studs = k == 3 || a.stud2_idler || (k == 2 && a.idler);
    const std::optional<double> plain = plain_fit_room(p, a);
    const train_layout l = place_train(p, a);
    ASSERT_EQ(l.placed, plain.has_value()) << n;
    if (!plain) continue;
    const double room = l.room_mm;
    if (std::fabs(*plain) < 0.1) continue;
    ++compared;
    (*plain >= 0 ? fits : fails) += 1;
    EXPECT_EQ(l.fits, *plain >= 0) << n;
    // The sweep only finds places there are, 0.04 degrees apart: the fitter
    // finds as much room, and not more than the sweep's steps could miss.
    EXPECT_GE(room, *plain - (two_studs ? 0.01 : 1e-9)) << n;
    EXPECT_LE(room, *plain + (two_studs ? 0.1 : 1e-9)) << n;
    // The search's filter, which finds the room without placing, agrees:
    // it keeps this order or a better one when this fits, and a 1-pair
    // train only when it fits.
    const std::optional<train_arrangement> kept = expect_filter_agrees(p, a, l, n);
    if (k == 1 && !a.stud2_idler) {
      EXPECT_EQ(kept.has_value(), l.fits) << n;
    }
  }
  // The random lathes give both verdicts often enough to mean something.
  EXPECT_GT(fits, 30);
  EXPECT_GT(fails, 30);
  EXPECT_GT(compared, 200);
}

// Two lathes a red team found, where the studs' search once stopped short
// beside an obstacle: the filter kept 61:30-43:78 with its idler 39 while
// the place shown fouled by 0.8 mm, and 90:38-85:84-74:88 was "does not
// fit" with a place 7.7 mm clear of everything. The first's best place
// (0.689 mm with the gears alone held to the obstacle) puts stud 1's shaft
// into it, by 0.016 mm: the place, the filter and the sweep agree it does
// not go on.
TEST(TrainLayout, TwoStudsFindTheirRoomBesideAnObstacle) {
  struct obstacle_case {
    lathe_profile p;
    train_arrangement a;
    double room;  // as a fine sweep finds it
  };
  lathe_profile near = testing_support::mini_lathe(2, 3);
  near.centres_mm = 142;
  near.reach_min_mm = 50;
  near.reach_max_mm = 95;
  near.axle_shaft_mm = near.leadscrew_shaft_mm = 20;
  near.stud_shaft_mm = 9;
  near.axle_planes = 0b101;
  near.obstacles = {{15.6511, 93.6556, 43.8243, 0b010, true}};
  lathe_profile far = testing_support::mini_lathe(2, 3);
  far.centres_mm = 180;
  far.reach_min_mm = 33;
  far.reach_max_mm = 190;
  far.axle_shaft_mm = 16;
  far.leadscrew_shaft_mm = 5;
  far.stud_shaft_mm = 20;
  far.obstacles = {{14.8839, 52.3053, 58.6564, 0b011, true}};
  const obstacle_case cases[] = {
      {near, {{61, 43}, {30, 78}, 39}, -0.016},
      {far, {{90, 85, 74}, {38, 84, 88}}, 7.723},
  };
  for (const obstacle_case& c : cases) {
    const train_layout l = place_train(c.p, c.a);
    EXPECT_EQ(l.fits, c.room > 0) << arrangement_shown(c.a);
    EXPECT_NEAR(l.room_mm, c.room, 0.01) << arrangement_shown(c.a);
    EXPECT_NEAR(l.room_mm, *plain_fit_room(c.p, c.a), 0.01) << arrangement_shown(c.a);
    const std::optional<train_arrangement> kept = filtered(c.p, c.a);
    EXPECT_EQ(kept.has_value(), l.fits) << arrangement_shown(c.a);
    if (kept) {
      EXPECT_TRUE(place_train(c.p, *kept).fits) << arrangement_shown(c.a);
    }
  }
}

// Obstacles where the studs go: between the axle and the leadscrew, in the
// planes of the studs' gears. The search finds the plain sweep's room to
// within 0.01 mm, and what the filter keeps is placed as it was kept.
TEST(TrainLayout, TwoStudsAgreeWithThePlainSweepAmongObstacles) {
  std::mt19937 rng(20270103);
  auto uniform = [&rng](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  auto teeth = [&rng] { return std::uniform_int_distribution<int>(18, 100)(rng); };
  int fits = 0, compared = 0;
  for (int n = 0; n < 160; ++n) {
    lathe_profile p = testing_support::mini_lathe(2, 3);
    p.centres_mm = uniform(80, 180);
    p.reach_min_mm = uniform(20, 60);
    p.reach_max_mm = p.reach_min_mm + uniform(30, 140);
    p.axle_shaft_mm = uniform(5, 25);
    p.leadscrew_shaft_mm = uniform(5, 25);
    p.stud_shaft_mm = uniform(5, 25);
    p.clearance_mm = uniform(0, 1.5);
    if (n % 2) {
      p.angle_min_deg = uniform(-120, 0);
      p.angle_max_deg = uniform(20, 170);
    }
    for (int o = 0; o <= n % 2; ++o)
      p.obstacles.push_back({uniform(-60, 60), uniform(10, p.centres_mm - 10), uniform(5, 60),
                             static_cast<plane_set>(1 + n % 7), true});
    train_arrangement a;
    const int k = n % 3 == 0 ? 2 : 3;
    for (int i = 0; i < k; ++i) {
      a.drivers.push_back(teeth());
      a.driven.push_back(teeth());
    }
    if (k == 2) (n % 2 ? a.idler : a.stud2_idler) = teeth();
    const std::optional<double> plain = plain_fit_room(p, a);
    const train_layout l = place_train(p, a);
    ASSERT_EQ(l.placed, plain.has_value()) << n;
    if (!plain || *plain < -20) continue;
    ++compared;
    fits += l.fits;
    EXPECT_GE(l.room_mm, *plain - 0.01) << n;
    EXPECT_LE(l.room_mm, *plain + 0.1) << n;
    // The filter tries every order: it keeps this one or a better one.
    expect_filter_agrees(p, a, l, n);
  }
  EXPECT_GT(fits, 15);
  EXPECT_GT(compared, 60);
}

// Two posts in one slot of a bar that swings about the leadscrew: both
// studs on one line through its centre, at the place the plain search
// finds by halving, and the filter keeping what then goes on.
TEST(TrainLayout, PostsInOneSlotStandOnOneLineThroughTheLeadscrew) {
  std::mt19937 rng(20270104);
  auto uniform = [&rng](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  auto teeth = [&rng] { return std::uniform_int_distribution<int>(18, 100)(rng); };
  int fits = 0, compared = 0, free_fits_only = 0;
  for (int n = 0; n < 300; ++n) {
    lathe_profile p = testing_support::mini_lathe(2, n % 2 ? 3 : 2);
    p.centres_mm = uniform(80, 170);
    p.reach_min_mm = uniform(0, 40);
    p.reach_max_mm = p.reach_min_mm + uniform(60, 140);
    p.posts_one_slot = 1;
    if (n % 3 == 0)
      p.obstacles.push_back({uniform(-60, 60), uniform(10, p.centres_mm - 10), uniform(5, 40),
                             static_cast<plane_set>(1 + n % 3), true});
    train_arrangement a;
    const int k = n % 4 == 0 ? 2 : 3;
    for (int i = 0; i < k; ++i) {
      a.drivers.push_back(teeth());
      a.driven.push_back(teeth());
    }
    if (k == 2) (n % 2 ? a.idler : a.stud2_idler) = teeth();
    const std::optional<double> plain = plain_fit_room(p, a);
    const train_layout l = place_train(p, a);
    if (!plain || !l.placed || *plain < -30) continue;
    ++compared;
    fits += l.fits;
    EXPECT_NEAR(l.room_mm, *plain, 1e-6) << n;
    const point s1 = l.studs[0], s2 = l.studs[1];
    EXPECT_NEAR(s1.x * s2.y - s1.y * s2.x, 0.0, 1e-6) << n;  // one line through 0 0
    EXPECT_GT(s1.x * s2.x + s1.y * s2.y, 0.0) << n;          // on one side of it
    lathe_profile free = p;
    free.posts_one_slot = 0;
    if (!l.fits && place_train(free, a).fits) ++free_fits_only;
    expect_filter_agrees(p, a, l, n);
  }
  EXPECT_GT(compared, 100);
  EXPECT_GT(fits, 20);
  // The slot holds the studs to less: trains go on free that do not in it.
  EXPECT_GT(free_fits_only, 5);
}

// A belt pulley behind the spindle gear, 73 mm across, stands in no plane
// of the gears: only the studs' shafts reach it. The gear that meets a 56
// on the axle then has at least 33 teeth, as a 33 puts stud 1's 16 mm
// shaft just clear of it.
TEST(TrainLayout, AStudsShaftClearsAnObstacleBehindTheGears) {
  lathe_profile p = testing_support::mini_lathe(2);
  p.axle_gear = 56;
  p.centres_mm = 143;
  p.reach_min_mm = 0;
  p.reach_max_mm = 135;
  p.axle_shaft_mm = 56;
  p.leadscrew_shaft_mm = 23;
  p.stud_shaft_mm = 16;
  p.clearance_mm = 0;
  p.obstacles = {{0, 143, 73, 0, true}};
  for (int b : {32, 33}) {
    const train_layout l = place_train(p, train({56, 40, 30}, {b, 60, 70}));
    const layout_check* pulley = nullptr;
    for (const layout_check& c : l.checks)
      if (c.kind == check_kind::obstacle) {
        EXPECT_TRUE(c.subject.gears.empty()) << "no gear stands in its plane";
        if (c.subject.shafts == std::vector<shaft_id>{shaft_id::stud1}) pulley = &c;
      }
    ASSERT_TRUE(pulley) << b;
    EXPECT_NEAR(pulley->measure, (56 + b) / 2.0, 1e-9) << b;
    EXPECT_NEAR(pulley->slack_mm, b == 33 ? 0.0 : -0.5, 1e-9) << b;
    EXPECT_EQ(pulley->ok, b == 33) << b;
    if (b == 32) {
      EXPECT_FALSE(l.fits);
      EXPECT_EQ(fault_text(l, *pulley),
                "stud 1 fouls obstacle 1: 44.0 mm from its centre, needs 44.5");
    }
  }
}

// Each row of the table of layouts: its written form says what its fields
// say (the shafts from the axle, a stud an idler alone or a compound), and
// an arrangement of its pairs and idlers is placed in it and named by it.
TEST(TrainLayout, EachLayoutOfTheTableIsWhatItsFormSays) {
  for (const layout_row& row : kLayouts) {
    SCOPED_TRACE(std::string(row.form));
    std::vector<std::string> shafts;
    std::string part;
    for (char ch : row.form) {
      if (ch == ':') {
        shafts.push_back(part);
        part.clear();
      } else {
        part += ch;
      }
    }
    shafts.push_back(part);
    ASSERT_EQ(static_cast<int>(shafts.size()), row.studs + 2);
    int compounds = 0;
    for (int i = 0; i < row.studs; ++i) {
      const std::string& on = shafts[static_cast<std::size_t>(i) + 1];
      const bool idler = on == "I" || on == "J";
      EXPECT_EQ(idler, idler_on(row, i)) << on;
      if (!idler) {
        EXPECT_EQ(on.size(), 3u) << on;
        EXPECT_EQ(on[1], '-') << on;
        ++compounds;
      }
    }
    EXPECT_EQ(row.pairs, compounds + 1);
    train_arrangement a;
    for (int i = 0; i < row.pairs; ++i) {
      a.drivers.push_back(40);
      a.driven.push_back(40);
    }
    if (idler_on(row, 0)) a.idler = 40;
    if (idler_on(row, 1)) a.stud2_idler = 40;
    EXPECT_EQ(layout_of(a), &row);
    const train_layout l = place_train(testing_support::mini_lathe(2), a);
    ASSERT_EQ(l.gears.size(),
              static_cast<std::size_t>(row.pairs * 2 + idler_on(row, 0) + idler_on(row, 1)));
    std::string positions;
    for (const mounted_gear& g : l.gears) positions += g.position;
    std::string letters;
    for (char ch : row.form)
      if (ch != ':' && ch != '-') letters += ch;
    EXPECT_EQ(positions, letters);
    EXPECT_EQ(layout_name(a), layout_row_name(row));
  }
  // A 1-pair train without an idler, or a 3-pair train with one, has none.
  EXPECT_EQ(layout_of(train({40}, {40})), nullptr);
  EXPECT_EQ(layout_of(train({40, 40, 40}, {40, 40, 40}, 40)), nullptr);
  EXPECT_EQ(layout_name(train({40}, {40})), "");
}

}  // namespace
}  // namespace frontend
