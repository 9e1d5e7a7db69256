/*
 * Turns a train's tooth counts into a chain of shafts, gears, planes and mesh distances, and
 * measures the room that chain leaves on a lathe. A layout row is looked up first, build_chain
 * lays the gears out by it, and the measures below read the finished chain. needs_of folds the
 * clearance rules into the largest need per pair of shafts, so it must run, on the same profile
 * and chain, before fixed_slack or obstacle_slack. A negative slack is the distance by which
 * something falls short. State passes through arguments alone.
 */
#include "frontend/core/lathe/train_chain.h"

#include <algorithm>
#include <limits>

#include "util/portable_math.h"

namespace frontend {
namespace {

// The plane of a mesh after `compounds` compounds, on `planes` planes: with
// three each pair has its own, with two a third pair comes back into the
// first. A mirror reads them from the other end.
int plane_after(int compounds, int planes, bool mirrored) {
  // For 0, 1 and 2 compounds this gives planes 1, 2, 3 on three planes and 1, 2, 1 on two;
  // mirrored, 3, 2, 1 and 2, 1, 2.
  const int q = planes >= 3 ? compounds + 1 : compounds % 2 + 1;
  return mirrored ? planes + 1 - q : q;
}

}  // namespace

namespace {

// A one-stud row answers false for its second stud, so it matches only when no second idler is
// asked for. One pair without an idler matches no row and gives null. The pointer is into the
// constant table, so nobody frees it.
const layout_row* layout_with(int pairs, bool idler1, bool idler2) {
  for (const layout_row& row : kLayouts)
    if (row.pairs == pairs && idler_on(row, 0) == idler1 && idler_on(row, 1) == idler2) return &row;
  return nullptr;
}

}  // namespace

const layout_row* layout_of(const train_arrangement& a) {
  return layout_with(static_cast<int>(a.drivers.size()), a.idler > 0, a.stud2_idler > 0);
}

const layout_row* layout_of(const train_shape& s) {
  return layout_with(s.pairs, s.idler > 0, s.stud2_idler > 0);
}

std::string layout_row_name(const layout_row& row) {
  std::string name;
  std::size_t start = 0;
  while (start <= row.form.size()) {
    std::size_t end = row.form.find(':', start);
    if (end == std::string_view::npos) end = row.form.size();
    const std::string_view shaft = row.form.substr(start, end - start);
    if (!name.empty()) name += ", ";
    name += shaft == "I" || shaft == "J" ? std::string("idler") : std::string(shaft);
    // After the last shaft this steps one past the form's size, which ends the loop.
    start = end + 1;
  }
  return name;
}

// The shape points into the arrangement's own lists, so it must not outlive them or be used after
// they are resized.
train_shape shape_of(const train_arrangement& a) {
  return {a.drivers.data(),
          a.driven.data(),
          static_cast<int>(a.drivers.size()),
          a.idler,
          a.stud2_idler,
          a.idler_partner,
          a.stud2_idler_partner};
}

bool gear_chain::meshing(int i, int j) const {
  for (int m = 0; m < mesh_count; ++m) {
    const auto& [x, y] = meshes[static_cast<std::size_t>(m)];
    if ((x == i && y == j) || (x == j && y == i)) return true;
  }
  return false;
}

// The row must be the one found for this shape: it decides how many drivers and driven are read,
// and which idler counts are used.
gear_chain build_chain(const lathe_profile& p, const train_shape& s, const layout_row& row,
                       bool mirrored) {
  gear_chain c;
  c.studs = row.studs;
  int compounds = 0, next = 0;  // the next pair's driven
  char letter = 'A', idler_letter = 'I';
  int driving = -1;  // the gear the next one meshes: an idler's, not its idle partner
  auto add = [&](int teeth, int shaft, char position, bool meshes_before) {
    c.gears[static_cast<std::size_t>(c.count)] = {
        teeth, shaft, plane_after(compounds, p.planes, mirrored), position};
    if (meshes_before) {
      const chain_gear& before = c.gear(driving);
      // The count still indexes the gear just written, as it goes up only below. Each step to a
      // new shaft adds one mesh, so mesh and link numbers agree and link i leaves shaft i. At
      // module 1, 40 and 60 teeth give 20 + 30 = 50 mm.
      c.meshes[static_cast<std::size_t>(c.mesh_count)] = {driving, c.count};
      c.links[static_cast<std::size_t>(c.mesh_count++)] =
          pitch_mm(p, before.teeth) + pitch_mm(p, teeth);
    }
    driving = c.count++;
  };
  add(s.drivers[0], 0, letter++, false);
  for (int stud = 1; stud <= row.studs; ++stud) {
    if (idler_on(row, stud - 1)) {
      const char position = idler_letter++;
      add(stud == 1 ? s.idler : s.stud2_idler, stud, position, true);
      const int partner = stud == 1 ? s.idler_partner : s.stud2_idler_partner;
      if (partner > 0) {
        // Beside the idler's plane: the next, or the one before at the last.
        const int q = c.last().plane;
        // Written without the lambda so that the idler stays the gear the next one meshes. On two
        // planes an idler in plane 2 puts its partner in plane 1.
        c.gears[static_cast<std::size_t>(c.count++)] = {partner, stud,
                                                        q < p.planes ? q + 1 : std::max(1, q - 1),
                                                        static_cast<char>(position - 'I' + 'i')};
      }
      continue;
    }
    add(s.driven[next], stud, letter++, true);
    // Must stand between the two gears: the driven keeps the plane of the gear it meshes, and the
    // driver fixed to it moves to the next.
    ++compounds;
    add(s.drivers[next + 1], stud, letter++, false);
    ++next;
  }
  // With one pair the running letter is only at B here, but the layouts call the leadscrew's gear
  // D.
  add(s.driven[next], kLeadscrew, row.pairs == 1 ? 'D' : letter, true);
  return c;
}

std::vector<mounted_gear> mounted_gears(const lathe_profile& p, const gear_chain& c) {
  std::vector<mounted_gear> gears;
  for (int i = 0; i < c.count; ++i) {
    const chain_gear& g = c.gear(i);
    // The cast relies on shaft_id numbering the shafts as the chain does.
    gears.push_back({g.teeth, static_cast<shaft_id>(g.shaft), g.plane, g.position,
                     pitch_mm(p, g.teeth), tip_mm(p, g.teeth)});
  }
  return gears;
}

chain_span span_of(std::span<const double> links) {
  double sum = 0, big = 0;
  for (double l : links) {
    sum += l;
    big = std::max(big, l);
  }
  // The longest link less the others is big - (sum - big). Links 50, 30 and 10 span 10 to 90; 40,
  // 35 and 30 would give -25, so they fold down to 0.
  return {std::max(0.0, 2 * big - sum), sum};
}

std::vector<clearance_rule> clearance_rules(const lathe_profile& p, const gear_chain& c) {
  std::vector<clearance_rule> rules;
  rules.reserve(32);
  each_clearance_rule(p, c, [&rules](const clearance_rule& r) { rules.push_back(r); });
  return rules;
}

double chain_needs::need(int a, int b) const {
  // Each pair has one cell, the lower shaft first, so the order of the arguments does not matter;
  // raise writes by the same scheme.
  const auto lo = static_cast<std::size_t>(std::min(a, b)) % kShafts;
  const auto hi = static_cast<std::size_t>(std::max(a, b)) % kShafts;
  return between[lo * kShafts + hi];
}

void chain_needs::raise(const clearance_rule& r) {
  const auto from = static_cast<std::size_t>(r.from) % kShafts;
  double& x = r.kind == check_kind::obstacle
                  ? obstacle[static_cast<std::size_t>(r.other) * kShafts + from]
                  : between[std::min(from, static_cast<std::size_t>(r.to) % kShafts) * kShafts +
                            std::max(from, static_cast<std::size_t>(r.to) % kShafts)];
  x = std::max(x, r.need);
}

chain_needs needs_of(const lathe_profile& p, const gear_chain& c) {
  chain_needs n;
  // Starting from minus infinity lets the first rule raised set the need, and marks the pairs that
  // no rule touches.
  n.between.fill(kNoBound);
  n.obstacle.assign(p.obstacles.size() * kShafts, kNoBound);
  each_clearance_rule(p, c, [&n](const clearance_rule& r) { n.raise(r); });
  return n;
}

double obstacle_slack(const lathe_profile& p, const chain_needs& n, int s, point at) {
  // Stays infinite when no obstacle concerns the shaft, so it drops out of the caller's minimum.
  double v = std::numeric_limits<double>::infinity();
  for (std::size_t o = 0; o < p.obstacles.size(); ++o) {
    const double need = n.obstacle[o * kShafts + static_cast<std::size_t>(s)];
    if (need == kNoBound) continue;
    const lathe_obstacle& ob = p.obstacles[o];
    v = std::min(v, util::hypot(at.x - ob.x_mm, at.y - ob.y_mm) - need);
  }
  return v;
}

int fewest_teeth_on_a_shaft(const lathe_profile& p) {
  double thinnest = std::min(shaft_radius_mm(p, 1), shaft_radius_mm(p, kLeadscrew));
  if (p.axle_gear <= 0) thinnest = std::min(thinnest, shaft_radius_mm(p, 0));
  // The root circle grows with the teeth: the first that clears is the least.
  constexpr int kMostTeeth = 10000;
  // At module 1 and a shaft radius of 5 mm, tolerance aside, (z - 2.5) / 2 first reaches 5 at 13
  // teeth. If none clears, the cap itself is returned.
  int z = 1;
  while (z < kMostTeeth && !clears_bore(p, z, thinnest)) ++z;
  return z;
}

bore_room bore_of(const lathe_profile& p, const gear_chain& c) {
  bore_room b{std::numeric_limits<double>::infinity(), -1};
  // Gear 0 is the axle's, skipped when the profile fixes it. Idle partners count too, and a tie
  // keeps the earlier gear.
  for (int i = p.axle_gear > 0 ? 1 : 0; i < c.count; ++i) {
    const chain_gear& g = c.gear(i);
    const double room = p.module_mm * (g.teeth - 2.5) / 2 - shaft_radius_mm(p, g.shaft);
    if (room < b.room) b = {room, i};
  }
  return b;
}

double fixed_slack(const lathe_profile& p, const gear_chain& c, const chain_needs& n) {
  const chain_span span = span_of(c.all_links());
  double v =
      std::min(p.centres_mm - n.need(0, kLeadscrew), meets_slack(p, span.shortest, span.longest));
  v = std::min(v, bore_slack(bore_of(p, c)));
  const int last_stud = c.studs;
  v = std::min(v, reach_slack(p, c.links[static_cast<std::size_t>(last_stud)]));
  for (int i = 0; i <= last_stud; ++i) {
    // With one stud the links join shafts 0-1 and 1-3, passing over the unused index 2. Pairs that
    // are not neighbours, such as the axle and stud 2, depend on where the studs stand and are
    // left out.
    const int a = i, b = i == last_stud ? kLeadscrew : i + 1;
    v = std::min(v, c.links[static_cast<std::size_t>(i)] - n.need(a, b));
  }
  if (!p.obstacles.empty()) {
    // The leadscrew is the origin and the axle stands straight above it at the centre distance.
    v = std::min(v, obstacle_slack(p, n, 0, {0.0, p.centres_mm}));
    v = std::min(v, obstacle_slack(p, n, kLeadscrew, {}));
  }
  return v;
}

}  // namespace frontend
