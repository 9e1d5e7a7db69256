#include "frontend/commands/job.h"

#include <algorithm>

#include "frontend/core/lathe/train_fit.h"

namespace frontend {

split_rules search_rules(const options& o, const job& j) {
  split_rules rules;
  rules.equal_pair = true;
  if (!j.profile) return rules;
  if (o.fit) {
    rules.filter = fit_filter(*j.profile, j.teeth);
  } else if (const int axle = j.profile->axle_gear) {
    rules.filter = [axle](train_gears& g) {
      return std::find(g.drivers.begin(), g.drivers.begin() + g.pairs, axle) !=
             g.drivers.begin() + g.pairs;
    };
  }
  return rules;
}

std::optional<train_layout> layout_of(const job& j, const train& t) {
  if (!j.profile) return std::nullopt;
  const std::optional<train_arrangement> a =
      fitting_arrangement(*j.profile, j.teeth, t.drivers, t.driven);
  if (!a) return std::nullopt;
  return place_train(*j.profile, *a);
}

}  // namespace frontend
