// The table way: the drivers taken in the order of the table, so that the
// place of pd / target among the driven sets only moves up.
#include <algorithm>
#include <cmath>

#include "frontend/core/split/split_prepare.h"
#include "frontend/core/split/split_walk.h"

namespace frontend::split_detail {

void sweep_table(size_walk& w, std::size_t from, std::size_t to) {
  using entry = split_tables::entry;
  const std::vector<entry>& tab = w.t.tables[w.k];
  const double t = w.target.value;
  std::size_t at = 0;
  if (from < to) {
    const double centre = tab[from].key / t;
    at = static_cast<std::size_t>(
        std::lower_bound(tab.begin(), tab.end(), centre,
                         [](const entry& e, double x) { return e.key < x; }) -
        tab.begin());
  }
  for (std::size_t i = from; i < to; ++i) {
    const entry& dr = tab[i];
    if (!w.tk.tick()) return;
    for (int n = 0; n < w.k; ++n) {
      w.d[n] = code_index(dr.code, n, w.t.code_bits);
      w.used[w.d[n]] = 1;
    }
    w.pd = dr.key;
    const double centre = w.pd / t;
    while (at < tab.size() && tab[at].key < centre) ++at;
    w.walk(
        tab, at, [&](const entry& e) { return std::fabs(w.pd / (t * e.key) - 1); },
        [&](const entry& e) {
          for (int n = 0; n < w.k; ++n) {
            w.v[n] = code_index(e.code, n, w.t.code_bits);
            if (w.used[w.v[n]]) return;
          }
          w.offer();
        });
    for (int n = 0; n < w.k; ++n) w.used[w.d[n]] = 0;
    w.tk.add_done(1);
  }
}

}  // namespace frontend::split_detail
