// A train as a chain of shafts from the axle to the leadscrew: the layouts
// a banjo takes, the gears each shaft carries and their planes, and the
// clearance rules the chain keeps wherever its studs stand. The stud
// search minimises over those rules and the report turns them into checks.
#ifndef TOOTHSET_FRONTEND_CORE_LATHE_TRAIN_CHAIN_H_
#define TOOTHSET_FRONTEND_CORE_LATHE_TRAIN_CHAIN_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_layout.h"

namespace frontend {

/// A slack or need that bounds nothing.
inline constexpr double kNoBound = -std::numeric_limits<double>::infinity();
/// Radians in a degree.
inline constexpr double kRadPerDeg = std::numbers::pi / 180.0;

inline constexpr int kShafts = 4;  ///< axle, stud 1, stud 2, leadscrew
/// A 3-pair train's six; as many as a 2-pair train's five with its idler's
/// idle partner, or a 1-pair train's two idlers and both their partners.
inline constexpr int kMaxGears = 2 * kMaxLayoutPairs;
inline constexpr int kLeadscrew = 3;  ///< the leadscrew's index among the shafts

/// What a stud carries: one gear alone, or a compound of two fixed together.
enum class stud_load { idler, compound };

/// One layout: a number of pairs, what each stud carries from the axle,
/// and the written form of its positions as the gears go on (':' between
/// two gears that mesh, '-' between two on one stud).
struct layout_row {
  int pairs;
  int studs;
  std::array<stud_load, 2> carries;  ///< the first `studs` hold
  std::string_view form;
};

/// Every layout the program places, fewest gears first within a number of
/// pairs (a 1-pair train always takes an idler: its two gears do not reach).
inline constexpr std::array<layout_row, 6> kLayouts = {{
    {1, 1, {stud_load::idler, stud_load::idler}, "A:I:D"},
    {1, 2, {stud_load::idler, stud_load::idler}, "A:I:J:D"},
    {2, 1, {stud_load::compound, stud_load::compound}, "A:B-C:D"},
    {2, 2, {stud_load::idler, stud_load::compound}, "A:I:B-C:D"},
    {2, 2, {stud_load::compound, stud_load::idler}, "A:B-C:I:D"},
    {3, 2, {stud_load::compound, stud_load::compound}, "A:B-C:D-E:F"},
}};

/// Whether stud `i` (0 or 1) of `row` carries an idler.
inline bool idler_on(const layout_row& row, int i) {
  return i < row.studs && row.carries[static_cast<std::size_t>(i)] == stud_load::idler;
}

/// The layout of `a`: its pairs, an idler on stud 1 exactly when `idler`,
/// on stud 2 exactly when `stud2_idler`; null when no row has it.
const layout_row* layout_of(const train_arrangement& a);

/// The layout's name: the form with its shafts parted by ", " and each
/// idler called "idler" ("A, idler, B-C, D").
std::string layout_row_name(const layout_row& row);

/// The gears of a train and its idlers, without owning them: the fitters'
/// view of a train_arrangement that allocates nothing.
struct train_shape {
  const int* drivers;
  const int* driven;
  int pairs;
  int idler;                    ///< on stud 1; 0 none
  int stud2_idler;              ///< on stud 2; 0 none
  int idler_partner = 0;        ///< fixed to stud 1's idler, idle; 0 none
  int stud2_idler_partner = 0;  ///< fixed to stud 2's idler, idle; 0 none
};

/// The shape of `a`.
train_shape shape_of(const train_arrangement& a);

/// The layout of `s`, as layout_of an arrangement.
const layout_row* layout_of(const train_shape& s);

/// A gear of a chain: its shaft by index (0 axle, 1 and 2 the studs, 3 the
/// leadscrew).
struct chain_gear {
  int teeth;
  int shaft;
  int plane;
  char position;
};

/// A train laid out by its layout row: the gears from the axle to the
/// leadscrew, each meshing the one before it but for a compound's second
/// and an idler's idle partner (on the idler's stud, in the plane beside
/// the idler's, meshing nothing), and the centre distance of each mesh. No
/// allocation.
struct gear_chain {
  std::array<chain_gear, kMaxGears> gears{};
  int count = 0;
  std::array<std::array<int, 2>, kMaxLayoutPairs> meshes{};  ///< indices into gears
  int mesh_count = 0;
  std::array<double, kMaxLayoutPairs> links{};  ///< shaft to shaft: axle to stud 1, ...
  int studs = 0;

  /// Whether gears `i` and `j` mesh.
  bool meshing(int i, int j) const;
  const chain_gear& gear(int i) const { return gears[static_cast<std::size_t>(i)]; }
  const chain_gear& last() const { return gear(count - 1); }
  double link(int i) const { return links[static_cast<std::size_t>(i)]; }
  /// The links from the axle to the leadscrew.
  std::span<const double> all_links() const {
    return {links.data(), static_cast<std::size_t>(studs + 1)};
  }
  /// Whether shaft `s` carries a gear of the train.
  bool uses(int s) const { return s == 0 || s == kLeadscrew || s <= studs; }
};

/// The chain of `s` in the layout `row`, its planes mirrored or not.
gear_chain build_chain(const lathe_profile& p, const train_shape& s, const layout_row& row,
                       bool mirrored);

/// The gear positions in standing order, as mounted on `p`.
std::vector<mounted_gear> mounted_gears(const lathe_profile& p, const gear_chain& c);

// --- The profile's figures as the chain measures them. ---

/// The pitch and the tip radius of a gear of `z` teeth.
inline double pitch_mm(const lathe_profile& p, int z) { return p.module_mm * z / 2; }
inline double tip_mm(const lathe_profile& p, int z) { return p.module_mm * (z + 2) / 2; }
/// The radius of shaft `s` by index.
inline double shaft_radius_mm(const lathe_profile& p, int s) {
  return (s == 0 ? p.axle_shaft_mm : s == kLeadscrew ? p.leadscrew_shaft_mm : p.stud_shaft_mm) / 2;
}
/// Whether the banjo turns less than all the way round.
inline bool angle_limited(const lathe_profile& p) {
  return p.angle_min_deg > -180.0 || p.angle_max_deg < 180.0;
}
/// How far a stud at reach `r` keeps within stud-reach.
inline double reach_slack(const lathe_profile& p, double r) {
  return std::min(r - p.reach_min_mm, p.reach_max_mm - r);
}
/// The arc by which a stud at reach `r` and banjo angle `a` (radians)
/// keeps within the banjo's angle; negative outside.
inline double angle_slack(const lathe_profile& p, double a, double r) {
  if (!angle_limited(p)) return std::numeric_limits<double>::infinity();
  return r * std::min(a - p.angle_min_deg * kRadPerDeg, p.angle_max_deg * kRadPerDeg - a);
}
/// How far the centres could move, nearer or farther, and a chain whose
/// links span `shortest` to `longest` still close.
inline double meets_slack(const lathe_profile& p, double shortest, double longest) {
  return std::min(longest - p.centres_mm, p.centres_mm - shortest);
}

/// The span of centre distances a chain of links closes over: from the
/// longest link less the others to the sum of all.
struct chain_span {
  double shortest, longest;
};
chain_span span_of(std::span<const double> links);

// --- The clearance rules. ---

/// One rule of clearance: while the studs move, the centres of shafts
/// `from` and `to` (for an obstacle, `from` and the obstacle's centre)
/// keep at least `need` apart.
struct clearance_rule {
  check_kind kind;  ///< shaft, gear or obstacle
  int gear;         ///< the chain's gear that must clear; -1: the shaft `from` itself
  /// What it clears: the shaft (shaft), the other gear, after `gear` in
  /// standing order (gear), the obstacle's index in the profile (obstacle).
  int other;
  int from, to;  ///< the shafts measured; `to` is -1 for an obstacle
  double need;
};

/// Every clearance rule of `c` on `p`, in the report's order: each gear in
/// standing order against each shaft but its own and its mates' (axle,
/// stud 1, stud 2, leadscrew), then each two gears of a plane on other
/// shafts that do not mesh, then each gear against each obstacle of its
/// plane, then each stud's shaft against every obstacle (a shaft and its
/// nut cross every plane).
std::vector<clearance_rule> clearance_rules(const lathe_profile& p, const gear_chain& c);

/// Calls `f` with each clearance rule of `c` on `p`, in clearance_rules'
/// order, building no list: the one place the rules are written.
template <class F>
void each_clearance_rule(const lathe_profile& p, const gear_chain& c, F&& f) {
  // For each gear, the shafts its mates stand on, as bits.
  std::array<unsigned, kMaxGears> mate_shafts{};
  for (int m = 0; m < c.mesh_count; ++m) {
    const auto [x, y] = c.meshes[static_cast<std::size_t>(m)];
    mate_shafts[static_cast<std::size_t>(x)] |= 1u << c.gear(y).shaft;
    mate_shafts[static_cast<std::size_t>(y)] |= 1u << c.gear(x).shaft;
  }
  for (int i = 0; i < c.count; ++i) {
    const chain_gear& g = c.gear(i);
    for (int s = 0; s < kShafts; ++s) {
      if (s == g.shaft || !c.uses(s) || (mate_shafts[static_cast<std::size_t>(i)] >> s) & 1u)
        continue;
      const double need = tip_mm(p, g.teeth) + shaft_radius_mm(p, s) + p.clearance_mm;
      f(clearance_rule{check_kind::shaft, i, s, g.shaft, s, need});
    }
  }
  for (int i = 0; i < c.count; ++i) {
    for (int j = i + 1; j < c.count; ++j) {
      const chain_gear &g = c.gear(i), &h = c.gear(j);
      if (g.plane != h.plane || g.shaft == h.shaft || c.meshing(i, j)) continue;
      const double need = tip_mm(p, g.teeth) + tip_mm(p, h.teeth) + p.clearance_mm;
      f(clearance_rule{check_kind::gear, i, j, g.shaft, h.shaft, need});
    }
  }
  for (int i = 0; i < c.count; ++i) {
    const chain_gear& g = c.gear(i);
    for (std::size_t o = 0; o < p.obstacles.size(); ++o) {
      const lathe_obstacle& ob = p.obstacles[o];
      if (!holds_plane(ob.planes, g.plane)) continue;
      const double need = tip_mm(p, g.teeth) + ob.diameter_mm / 2 + p.clearance_mm;
      f(clearance_rule{check_kind::obstacle, i, static_cast<int>(o), g.shaft, -1, need});
    }
  }
  // A stud's shaft and nut cross every plane, and reach what stands behind.
  for (int stud = 1; stud <= c.studs; ++stud) {
    for (std::size_t o = 0; o < p.obstacles.size(); ++o) {
      const double need =
          shaft_radius_mm(p, stud) + p.obstacles[o].diameter_mm / 2 + p.clearance_mm;
      f(clearance_rule{check_kind::obstacle, -1, static_cast<int>(o), stud, -1, need});
    }
  }
}

/// The rules gathered by what moves: the least distance each two shafts
/// keep, and each shaft from each obstacle; kNoBound where nothing is to
/// clear. What the stud search minimises over.
struct chain_needs {
  std::array<double, kShafts * kShafts> between;
  std::vector<double> obstacle;  ///< [obstacle * kShafts + shaft]

  double need(int a, int b) const;
  /// Raises the need of the shafts, or of the shaft and the obstacle, of `r`.
  void raise(const clearance_rule& r);
};

/// The needs of every clearance rule of `c` on `p`.
chain_needs needs_of(const lathe_profile& p, const gear_chain& c);

/// The least slack of shaft `s`, standing at `at`, against every obstacle.
double obstacle_slack(const lathe_profile& p, const chain_needs& n, int s, point at);

/// Whether a gear of `z` teeth has its root circle clear of a shaft of
/// radius `shaft_radius`.
inline bool clears_bore(const lathe_profile& p, int z, double shaft_radius) {
  return p.module_mm * (z - 2.5) / 2 - shaft_radius >= -kLimitToleranceMm;
}

/// The fewest teeth of a gear that some shaft of `p` can carry, its root
/// circle clear of the thinnest shaft a loose gear may stand on: the axle
/// (where the profile fixes no axle gear), a stud or the leadscrew.
int fewest_teeth_on_a_shaft(const lathe_profile& p);

/// The least room a gear of `c` leaves between its root circle and the
/// shaft it sits on, but the profile's fixed axle gear (which its maker
/// fits), and which gear that is (its index).
struct bore_room {
  double room;
  int gear;
};
bore_room bore_of(const lathe_profile& p, const gear_chain& c);

/// The bore's slack as the fit counts it: none when every gear clears its
/// shaft (the bore leaves the room to the other checks), else how far the
/// worst falls short.
inline double bore_slack(const bore_room& b) {
  return b.room >= 0 ? std::numeric_limits<double>::infinity() : b.room;
}

/// The least slack of what does not move once the links are known: the
/// bore, the axle against the leadscrew, each link against what its shafts
/// must clear, the fixed shafts against the obstacles, the last stud's
/// reach, and how far the chain is from stretched straight or folded shut.
double fixed_slack(const lathe_profile& p, const gear_chain& c, const chain_needs& n);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_LATHE_TRAIN_CHAIN_H_
