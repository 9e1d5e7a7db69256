// The table way: the drivers taken in the order of the table, so that the
// place of pd / target among the driven sets only moves up.
#include <algorithm>
#include <cmath>

#include "frontend/core/split/split_prepare.h"
#include "frontend/core/split/split_walk.h"

namespace frontend::split_detail {

void sweep_table(size_walk& w, std::size_t from, std::size_t to) {
  using entry = split_tables::entry;
  const std::vector<entry>& tab = w.tables.tables[w.pairs];
  const double t = w.target.value;
  std::size_t at = 0;
  if (from < to) {
    // A run may start anywhere in the table, so its first place is found by binary search; later
    // ones are reached by stepping up, as the keys ascend.
    const double centre = tab[from].key / t;
    at = static_cast<std::size_t>(
        std::lower_bound(tab.begin(), tab.end(), centre,
                         [](const entry& e, double x) { return e.key < x; }) -
        tab.begin());
  }
  for (std::size_t i = from; i < to; ++i) {
    const entry& dr = tab[i];
    if (!w.pulse.tick()) return;
    for (int n = 0; n < w.pairs; ++n) {
      w.drivers[n] = code_index(dr.code, n, w.tables.code_bits);
      w.used[w.drivers[n]] = 1;
    }
    w.drivers_product = dr.key;
    const double centre = w.drivers_product / t;
    while (at < tab.size() && tab[at].key < centre) ++at;
    // The estimate grows on both sides of the centre, which lets the walk end at the first element
    // beyond the bound. With t = 2 and a drivers' product of 1200 the centre is 600, and a driven
    // product of 625 gives 0.04.
    w.walk(
        tab, at, [&](const entry& e) { return std::fabs(w.drivers_product / (t * e.key) - 1); },
        [&](const entry& e) {
          for (int n = 0; n < w.pairs; ++n) {
            w.driven[n] = code_index(e.code, n, w.tables.code_bits);
            if (w.used[w.driven[n]]) return;
          }
          w.offer();
        });
    // Cleared because `w` serves the next driver set and run.
    for (int n = 0; n < w.pairs; ++n) w.used[w.drivers[n]] = 0;
    w.pulse.add_done(1);
  }
}

}  // namespace frontend::split_detail
