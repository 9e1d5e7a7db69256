/*
 * Turns an arrangement into a placed train with its list of checks. place_train matches it to a
 * layout, chooses the planes, builds the chain of shafts, then measures it; the geometry comes
 * from the chain, stud and check helpers. The checks are appended in a fixed order, and an early
 * return leaves the later ones out.
 */
#include "frontend/core/lathe/train_layout.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "frontend/core/lathe/layout_checks.h"
#include "frontend/core/lathe/stud_places.h"
#include "frontend/core/lathe/train_chain.h"

namespace frontend {
namespace {

constexpr double kAny = std::numeric_limits<double>::infinity();

// Whether `a` is a train of positive teeth in a layout of the table, on a
// profile that has a module and centres.
const layout_row* well_formed(const lathe_profile& p, const train_arrangement& a) {
  if (a.drivers.size() != a.driven.size() || a.drivers.empty() || p.module_mm <= 0 ||
      p.centres_mm <= 0 || a.idler < 0 || a.stud2_idler < 0)
    return nullptr;
  // Equal sizes are established above, so one index serves both lists.
  for (std::size_t i = 0; i < a.drivers.size(); ++i)
    if (a.drivers[i] <= 0 || a.driven[i] <= 0) return nullptr;
  return layout_of(a);
}

}  // namespace

std::vector<int> idler_teeth(const train_arrangement& a) {
  std::vector<int> idlers;
  for (int z : {a.idler, a.stud2_idler})
    if (z) idlers.push_back(z);
  return idlers;
}

std::string layout_name(const train_arrangement& a) {
  const layout_row* row = layout_of(a);
  return row ? layout_row_name(*row) : std::string();
}

point axle_centre(const lathe_profile& p) { return {0.0, p.centres_mm}; }

train_layout place_train(const lathe_profile& p, const train_arrangement& a) {
  train_layout out;
  out.arrangement = a;
  const int k = static_cast<int>(a.drivers.size());
  if (k > kMaxLayoutPairs) {
    out.checks = unplaceable_checks(p, k);
    return out;
  }
  const layout_row* row = well_formed(p, a);
  // Such a result has no checks at all, so worst_check gives null for it although `fits` is false.
  if (!row) return out;
  const train_shape shape = shape_of(a);
  // Where neither assignment of planes is allowed, the first, its fault shown.
  chain_place best;
  shape_room(p, shape, *row, kNoBound, kAny, &best);
  // Built after shape_room, because the chain depends on the mirroring chosen there.
  const gear_chain chain = build_chain(p, shape, *row, best.mirrored);
  out.gears = mounted_gears(p, chain);

  const chain_span span = span_of(chain.all_links());
  const layout_check meets = meets_check(p, chain.studs, span);
  const layout_check studs = studs_check(chain.studs, p.studs);
  out.checks = {meets, studs};
  // Kept apart because the room below starts from the meets and bore slacks alone; without a
  // largest gear it stays true.
  bool covered = true;
  if (p.largest_gear > 0) {
    out.checks.push_back(cover_check(out.gears, p.largest_gear));
    covered = out.checks.back().ok;
  }
  const layout_check bore = bore_check(p, chain);
  out.checks.push_back(bore);
  if (!meets.ok) {
    // With no meeting point there is nothing to measure clearances from, so the clearance checks
    // are left out and `placed` stays false.
    out.studs = nearest_studs(p, chain, meets.side == limit_side::at_most);
    out.room_mm = meets.slack_mm;
    return out;
  }
  if (best.studs.empty()) chain_room(p, chain, kNoBound, kAny, &best);
  out.studs = best.studs;
  // Too few studs do not stop the measuring; they only keep `placed`, and through it `fits`,
  // false.
  out.placed = studs.ok;
  const std::vector<clearance_rule> rules = clearance_rules(p, chain);
  out.room_mm = add_placed_checks(p, chain, rules, out.studs,
                                  std::min(meets.slack_mm, bore.slack_mm), out.checks);
  out.fits = out.placed && covered && within_limit(out.room_mm);
  return out;
}

const layout_check* worst_check(const train_layout& l) {
  const layout_check* worst = nullptr;
  // The strict comparison keeps the earlier check when two fail by the same amount.
  for (const layout_check& c : l.checks)
    if (!c.ok && (!worst || c.slack_mm < worst->slack_mm)) worst = &c;
  return worst;
}

}  // namespace frontend
