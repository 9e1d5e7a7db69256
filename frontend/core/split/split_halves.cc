// The halves way: the tooth counts split into a low and a high half; a
// train is a low half-train (drivers and driven among the low counts) and
// a high one. The high half-trains of each shape are sorted by ratio, and
// for each low half-train those nearest to what it leaves of the target
// are walked.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frontend/core/split/split_walk.h"

namespace frontend::split_detail {
namespace {

class halves_search {
 public:
  explicit halves_search(size_walk& w)
      : w_(w), tables_(w.tables), pulse_(w.pulse), pairs_(w.pairs) {}

  // A multiset of one half, as the halves search lists them.
  struct half_set {
    double product;
    std::uint64_t mask;  // bit i - first for value i of the half from `first`
    std::array<std::uint8_t, common::kMaxPairs> index;
  };
  // A high half-train: its ratio, its drivers in the list and its driven
  // as value indices from the start of the half, 6 bits each.
  struct half_train {
    double key;
    std::uint32_t d;
    std::uint64_t v;
  };
  struct half_less {
    bool operator()(const half_train& a, const half_train& b) const {
      return a.key < b.key || (a.key == b.key && (a.d < b.d || (a.d == b.d && a.v < b.v)));
    }
  };

  // Every r-multiset of the values from i to `to` (the half from `first`).
  void list_sets(int i, int to, int first, int r, double p, std::uint64_t mask,
                 std::array<std::uint8_t, common::kMaxPairs>& index, int depth,
                 std::vector<half_set>& out) {
    if (r == 0) {
      out.push_back({p, mask, index});
      pulse_.tick();
      return;
    }
    for (int j = i; j < to && !pulse_.stopped(); ++j) {
      double q = p;
      for (int n = 1; n <= std::min(tables_.counts[j], r); ++n) {
        q *= tables_.values[j];
        index[depth + n - 1] = static_cast<std::uint8_t>(j);
        list_sets(j + 1, to, first, r - n, q, mask | (std::uint64_t{1} << (j - first)), index,
                  depth + n, out);
      }
    }
  }

  // Hands `take` every r-multiset of the values from i to `to` (the half
  // from `first`) outside `banned`, with its product and its value indices
  // from `first` on, 6 bits each.
  template <class Take>
  void others(int i, int to, int first, int r, double p, std::uint64_t code, int depth,
              std::uint64_t banned, Take& take) {
    if (r == 0) {
      take(p, code);
      return;
    }
    for (int j = i; j < to && !pulse_.stopped(); ++j) {
      if (((banned >> (j - first)) & 1) != 0) continue;
      double q = p;
      std::uint64_t c = code;
      for (int n = 1; n <= std::min(tables_.counts[j], r); ++n) {
        q *= tables_.values[j];
        c |= static_cast<std::uint64_t>(j - first) << (6 * (depth + n - 1));
        others(j + 1, to, first, r - n, q, c, depth + n, banned, take);
      }
    }
  }

  // The trains of pairs_ pairs as a low and a high half-train, shape by shape.
  void run() {
    const int s = tables_.split_at;
    const int m = static_cast<int>(tables_.values.size());
    const double t = w_.target.value;
    std::vector<std::vector<half_set>> low(static_cast<std::size_t>(pairs_) + 1),
        high(static_cast<std::size_t>(pairs_) + 1);
    std::array<std::uint8_t, common::kMaxPairs> index{};
    for (int j = 0; j <= pairs_; ++j) {
      list_sets(0, s, 0, j, 1.0, 0, index, 0, low[j]);
      list_sets(s, m, s, j, 1.0, 0, index, 0, high[j]);
    }
    std::vector<half_train> shape;
    for (int c = 0; c <= pairs_ && !pulse_.stopped(); ++c) {
      for (int d = 0; d <= pairs_ && !pulse_.stopped(); ++d) {
        const int a = pairs_ - c, b = pairs_ - d;
        if (tables_.half_trains[0][a][b] == 0 || tables_.half_trains[1][c][d] == 0) continue;
        shape.clear();
        shape.reserve(static_cast<std::size_t>(tables_.half_trains[1][c][d]));
        for (std::uint32_t i = 0; i < high[c].size() && !pulse_.stopped(); ++i) {
          const double pd = high[c][i].product;
          auto add = [&](double pv, std::uint64_t code) {
            shape.push_back({pd / pv, i, code});
            pulse_.tick();
          };
          others(s, m, s, d, 1.0, 0, 0, high[c][i].mask, add);
        }
        if (pulse_.stopped() || !sort_asking(shape, half_less{}, pulse_, false)) return;
        const double lowest = shape.empty() ? 0 : shape.front().key;
        const double highest = shape.empty() ? 0 : shape.back().key;
        for (const half_set& dl : low[a]) {
          auto pair_with = [&](double pv, std::uint64_t vl) {
            if (!pulse_.tick()) return;
            const double rl = dl.product / pv;
            const double centre = t / rl;
            std::size_t up = 0;
            if (centre > highest)
              up = shape.size();
            else if (centre > lowest)
              up = static_cast<std::size_t>(
                  std::lower_bound(shape.begin(), shape.end(), centre,
                                   [](const half_train& e, double x) { return e.key < x; }) -
                  shape.begin());
            w_.walk(
                shape, up, [&](const half_train& e) { return std::fabs(rl * e.key / t - 1); },
                [&](const half_train& e) {
                  const half_set& dh = high[c][e.d];
                  for (int n = 0; n < a; ++n) w_.drivers[n] = dl.index[n];
                  for (int n = 0; n < c; ++n) w_.drivers[a + n] = dh.index[n];
                  for (int n = 0; n < b; ++n) w_.driven[n] = static_cast<int>((vl >> (6 * n)) & 63);
                  for (int n = 0; n < d; ++n)
                    w_.driven[b + n] = s + static_cast<int>((e.v >> (6 * n)) & 63);
                  w_.offer();
                });
            pulse_.add_done(1);
          };
          others(0, s, 0, b, 1.0, 0, 0, dl.mask, pair_with);
          if (pulse_.stopped()) return;
        }
      }
    }
  }

 private:
  size_walk& w_;
  const split_tables& tables_;
  ticker& pulse_;
  const int pairs_;
};

}  // namespace

void search_halves(size_walk& w) { halves_search(w).run(); }

}  // namespace frontend::split_detail
