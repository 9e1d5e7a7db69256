/*
 * Places a train that fits in no arrangement as near as it comes, then judges whether the miss is
 * small enough to name. The near-miss test narrows the result of the general placement, and the
 * rules without fit let a search give such trains.
 */
#include "frontend/commands/near_miss.h"

#include "frontend/core/lathe/train_fit.h"

namespace frontend {

std::optional<misfit_train> misfit_of(const job& j, const train& t) {
  if (!j.profile || layout_of(j, t)) return std::nullopt;
  // The train may hold a gear the fit left out as going on no shaft.
  const std::vector<int> teeth = unfitted_teeth(j);
  std::optional<train_layout> l =
      nearest_layout(*j.profile, teeth, t.drivers, t.driven, idle_partners(j.compounds, j.teeth));
  if (l) return misfit_train{t, std::move(*l)};
  // With no layout found, only a 1-pair train that leaves no gear over is still reported: 30:60
  // from a list of just 30 and 60.
  if (t.driven.size() != 1 || !spare_gears(teeth, t.drivers, t.driven).empty()) return std::nullopt;
  misfit_train m{t, {}};
  m.no_idler = true;
  m.layout.arrangement = {t.drivers, t.driven};
  return m;
}

std::optional<misfit_train> near_miss_of(const job& j, const train& t) {
  std::optional<misfit_train> m = misfit_of(j, t);
  // The limit itself is excluded: a room of -1.9 mm passes, -2.0 mm does not.
  if (!m || m->no_idler || m->layout.room_mm <= -kNearMissMm) return std::nullopt;
  const layout_check* worst = worst_check(m->layout);
  if (worst && worst->slack_mm <= -kNearMissMm) return std::nullopt;
  return m;
}

split_rules rules_without_fit(const options& o, const job& j) {
  options unfitted = o;
  unfitted.fit = false;
  return handed_rules(unfitted, j, o.left);
}

}  // namespace frontend
