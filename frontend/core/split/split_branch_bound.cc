// The branch and bound way, for sizes without a table: every set of
// drivers, pruned where no driven set can come near enough, and for each
// a branch and bound over the driven sets ending in the largest table
// below the size, in memory that does not grow with the size.
#include <algorithm>
#include <cmath>

#include "frontend/core/split/split_prepare.h"
#include "frontend/core/split/split_walk.h"

namespace frontend::split_detail {
namespace {

using entry = split_tables::entry;

class branch_and_bound {
 public:
  explicit branch_and_bound(size_walk& w)
      : w_(w),
        tables_(w.tables),
        target_(w.target),
        pulse_(w.pulse),
        pairs_(w.pairs),
        tail_(tail_size(w.tables, w.pairs)),
        weight_(bnb_weight(w.tables, w.pairs)) {}

  void run() { drivers(0, pairs_, 1.0, 0); }

 private:
  double threshold() const { return w_.kept.threshold(); }
  bool beyond(double est) const { return w_.kept.beyond(est); }

  // Every set of drivers, pruned where no driven set can come near enough,
  // for sizes without a table.
  void drivers(int i, int r, double p, int depth) {
    if (r == 0) {
      w_.drivers_product = p;
      driven_bnb(0, pairs_, 1.0, 0);
      pulse_.add_done(weight_);
      return;
    }
    const int m = static_cast<int>(tables_.values.size());
    const double v_lo = tables_.min_product[0][pairs_] * target_.value;
    const double v_hi = tables_.max_product[0][pairs_] * target_.value;
    for (int j = i; j < m && !pulse_.stopped(); ++j) {
      if (tables_.max_product[j][r] == 0) break;
      const double thr = threshold();
      const double lo_need = thr >= 1 ? 0 : v_lo * (1 - thr) * (1 - kSlack);
      const double hi_need = v_hi * (1 + thr) * (1 + kSlack);
      if (p * tables_.min_product[j][r] > hi_need) break;
      if (p * tables_.max_product[j][r] < lo_need) break;
      if (!pulse_.tick()) return;
      double q = p;
      w_.used[j] = 1;
      for (int n = 1; n <= std::min(tables_.counts[j], r); ++n) {
        q *= tables_.values[j];
        w_.drivers[depth + n - 1] = j;
        drivers(j + 1, r - n, q, depth + n);
      }
      w_.used[j] = 0;
    }
  }

  // Branch and bound over the driven sets, for sizes without a table.
  void driven_bnb(int i, int r, double p, int depth) {
    if (r == 0) {
      if (!beyond(std::fabs(w_.drivers_product / (target_.value * p) - 1))) w_.offer();
      return;
    }
    const int m = static_cast<int>(tables_.values.size());
    const double centre = w_.drivers_product / target_.value;
    if (r <= tail_) {
      // The rest from the table of its size: around centre / p, each with
      // its smallest value from i on and none among the drivers.
      const std::vector<entry>& tab = tables_.tables[r];
      const double t = target_.value;
      const double at = centre / p;
      const auto up = static_cast<std::size_t>(
          std::lower_bound(tab.begin(), tab.end(), at,
                           [](const entry& e, double x) { return e.key < x; }) -
          tab.begin());
      w_.walk(
          tab, up,
          [&](const entry& e) { return std::fabs(w_.drivers_product / (t * p * e.key) - 1); },
          [&](const entry& e) {
            if (code_index(e.code, 0, tables_.code_bits) < i) return;
            for (int n = 0; n < r; ++n) {
              w_.driven[depth + n] = code_index(e.code, n, tables_.code_bits);
              if (w_.used[w_.driven[depth + n]]) return;
            }
            w_.offer();
          });
      return;
    }
    if (r == 1) {
      // The last gear: straight to the first that can be near enough.
      const double thr = threshold();
      const double lo = thr >= 1 ? 0 : centre / (1 + thr) * (1 - kSlack) / p * (1 - kSlack);
      i = static_cast<int>(std::lower_bound(tables_.values.begin() + i, tables_.values.end(), lo) -
                           tables_.values.begin());
    }
    for (int j = i; j < m && !pulse_.stopped(); ++j) {
      if (w_.used[j]) continue;
      if (tables_.max_product[j][r] == 0) break;
      const double thr = threshold();
      const double lo = thr >= 1 ? 0 : centre / (1 + thr) * (1 - kSlack);
      const double hi = thr >= 1 ? kInf : centre / (1 - thr) * (1 + kSlack);
      if (p * tables_.min_product[j][r] > hi) break;
      if (p * tables_.max_product[j][r] < lo) break;
      if (!pulse_.tick()) return;
      double q = p;
      for (int n = 1; n <= std::min(tables_.counts[j], r); ++n) {
        q *= tables_.values[j];
        w_.driven[depth + n - 1] = j;
        driven_bnb(j + 1, r - n, q, depth + n);
      }
    }
  }

  size_walk& w_;
  const split_tables& tables_;
  const rank_target& target_;
  ticker& pulse_;
  const int pairs_;
  const int tail_;       // the size of the table that ends it
  const double weight_;  // the units of work of one set of drivers
};

}  // namespace

void search_branch_and_bound(size_walk& w) { branch_and_bound(w).run(); }

}  // namespace frontend::split_detail
