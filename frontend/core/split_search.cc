#include "frontend/core/split_search.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "frontend/core/train_rank.h"
#include "util/piece_sort.h"

namespace frontend {
namespace {

using clock_type = std::chrono::steady_clock;
using entry = split_tables::entry;

constexpr double kInf = std::numeric_limits<double>::infinity();
// Relative slack on every double estimate of a product or an error: far
// above their rounding (a few 1e-15), far below any error worth a walk.
constexpr double kSlack = 1e-12;
// The largest size whose multisets pack into one 64-bit code, 8 bits per
// value index.
constexpr int kMaxPackedPairs = 8;
constexpr int kMaxPackedValues = 256;

// Hands the share of the work done to the progress now and then, and
// remembers a stop.
class ticker {
 public:
  ticker(const progress_fn& fn, double lo, double hi, double total)
      : fn_(fn), lo_(lo), hi_(hi), total_(total), last_(clock_type::now()) {}

  // Asks the progress once, at once.
  bool ask() {
    if (!stopped_ && fn_ && !fn_(share())) stopped_ = true;
    last_ = clock_type::now();
    return !stopped_;
  }
  // Counts one small step of work; false once stopped.
  bool tick() {
    if ((++ticks_ & 255u) != 0) return !stopped_;
    return poll();
  }
  // Asks the progress when some time has passed since the last time.
  bool poll() {
    if (stopped_) return false;
    const auto now = clock_type::now();
    if (now - last_ < std::chrono::milliseconds(20)) return true;
    return ask();
  }
  void add_done(double units) { done_ += units; }
  bool stopped() const { return stopped_; }

 private:
  double share() const {
    const double s = total_ > 0 ? std::min(1.0, done_ / total_) : 0.0;
    return lo_ + (hi_ - lo_) * s;
  }

  const progress_fn& fn_;
  double lo_, hi_, total_;
  double done_ = 0.0;
  unsigned ticks_ = 0;
  bool stopped_ = false;
  clock_type::time_point last_;
};

struct entry_less {
  bool operator()(const entry& a, const entry& b) const {
    return a.key < b.key || (a.key == b.key && a.code < b.code);
  }
};

// Appends every k-multiset of the values (each value at most its count
// times) to `out`, with its product.
class table_builder {
 public:
  table_builder(const split_tables& t, std::vector<entry>& out, ticker& tk)
      : t_(t), out_(out), tk_(tk) {}

  void build(int k) { walk(0, k, 1, 0, 0); }

 private:
  void walk(int i, int r, unsigned __int128 p, std::uint64_t code, int depth) {
    if (r == 0) {
      out_.push_back({static_cast<double>(p), code});
      tk_.tick();
      return;
    }
    const int m = static_cast<int>(t_.values.size());
    for (int j = i; j < m && !tk_.stopped(); ++j) {
      unsigned __int128 q = p;
      std::uint64_t c = code;
      for (int n = 1; n <= std::min(t_.counts[j], r); ++n) {
        q *= static_cast<unsigned>(t_.values[j]);
        c |= static_cast<std::uint64_t>(j) << (8 * (depth + n - 1));
        walk(j + 1, r - n, q, c, depth + n);
      }
    }
  }

  const split_tables& t_;
  std::vector<entry>& out_;
  ticker& tk_;
};

// Sorts a table or a shape, asking the progress in between; counts each
// element sorted as done when `count` is set. False when stopped.
template <class T, class Less>
bool sort_asking(std::vector<T>& v, Less less, ticker& tk, bool count) {
  return util::sort_in_pieces(v, less, [&](std::size_t sorted) {
    if (count) tk.add_done(static_cast<double>(sorted));
    return tk.poll();
  });
}

void check_teeth(const std::vector<int>& teeth) {
  for (int t : teeth)
    if (t < 1 || t > common::kMaxTeeth)
      throw std::invalid_argument("split search: a tooth count out of range");
}

void check_pairs(int max_pairs) {
  if (max_pairs < 1 || max_pairs > common::kMaxPairs)
    throw std::invalid_argument("split search: pairs out of range");
}

// The distinct values, counts, multiset counts and product bounds.
split_tables survey(const std::vector<int>& teeth, int max_pairs, const split_limits& limits) {
  split_tables t;
  std::vector<int> sorted = teeth;
  std::sort(sorted.begin(), sorted.end());
  for (int v : sorted) {
    if (t.values.empty() || t.values.back() != v) {
      t.values.push_back(v);
      t.counts.push_back(0);
    }
    ++t.counts.back();
  }
  t.gears = static_cast<int>(teeth.size());
  t.max_pairs = max_pairs;
  const int m = static_cast<int>(t.values.size());
  // The number of k-multisets: the coefficients of prod (1 + x + ... + x^c).
  std::vector<double> poly(static_cast<std::size_t>(max_pairs) + 1, 0.0);
  poly[0] = 1;
  for (int c : t.counts) {
    std::vector<double> next(poly.size(), 0.0);
    for (std::size_t a = 0; a < poly.size(); ++a)
      for (int n = 0; n <= c && a + static_cast<std::size_t>(n) < poly.size(); ++n)
        next[a + static_cast<std::size_t>(n)] += poly[a];
    poly = next;
  }
  t.multisets = poly;
  // Bounds: the r smallest and r largest of the gears from value i on.
  t.min_product.assign(static_cast<std::size_t>(m) + 1,
                       std::vector<double>(static_cast<std::size_t>(max_pairs) + 1, 0.0));
  t.max_product = t.min_product;
  for (int i = m; i >= 0; --i) {
    std::vector<int> rest;
    for (int j = i; j < m; ++j)
      for (int n = 0; n < t.counts[j]; ++n) rest.push_back(t.values[j]);
    for (int r = 0; r <= max_pairs; ++r) {
      if (r > static_cast<int>(rest.size())) break;
      double lo = 1, hi = 1;
      for (int n = 0; n < r; ++n) {
        lo *= rest[static_cast<std::size_t>(n)];
        hi *= rest[rest.size() - 1 - static_cast<std::size_t>(n)];
      }
      t.min_product[i][r] = lo;
      t.max_product[i][r] = hi;
    }
  }
  // Half-trains of each shape in each half: the coefficients of
  // prod (1 + x + ... + x^c + y + ... + y^c) over the values of the half.
  t.split_at = m / 2;
  const std::size_t side = static_cast<std::size_t>(max_pairs) + 1;
  for (int h = 0; h < 2; ++h) {
    auto& hp = t.half_trains[h];
    hp.assign(side, std::vector<double>(side, 0.0));
    hp[0][0] = 1;
    for (int i = h == 0 ? 0 : t.split_at; i < (h == 0 ? t.split_at : m); ++i) {
      auto next = hp;
      for (std::size_t c = 0; c < side; ++c) {
        for (std::size_t d = 0; d < side; ++d) {
          for (std::size_t n = 1; n <= static_cast<std::size_t>(t.counts[i]); ++n) {
            if (c >= n) next[c][d] += hp[c - n][d];
            if (d >= n) next[c][d] += hp[c][d - n];
          }
        }
      }
      hp = next;
    }
  }
  t.tables.resize(side);
  t.way.assign(side, split_way::branch_and_bound);
  double kept = 0;
  bool tables = m <= kMaxPackedValues;
  for (int k = 1; k <= max_pairs; ++k) {
    tables = tables && k <= kMaxPackedPairs &&
             kept + t.multisets[k] <= static_cast<double>(limits.table_entries);
    if (tables) {
      kept += t.multisets[k];
      t.way[k] = split_way::table;
      continue;
    }
    // Halves: every shape of the high half held at once, and the multisets
    // of each half listed, within the bound; value masks of 64 bits.
    bool fits = m - t.split_at <= 64 && t.split_at <= 64;
    for (int c = 0; c <= k && fits; ++c) {
      for (int d = 0; d <= k && fits; ++d)
        fits = t.half_trains[1][c][d] <= static_cast<double>(limits.half_entries);
      fits = fits && t.half_trains[0][c][0] <= static_cast<double>(limits.half_entries);
    }
    if (fits) t.way[k] = split_way::halves;
  }
  return t;
}

double table_units(const split_tables& t) {
  double u = 0;
  for (int k = 1; k <= t.max_pairs; ++k)
    if (t.way[k] == split_way::table) u += 2 * t.multisets[k];
  return u;
}

// The low half-trains that pair with some high one in a train of k pairs.
double low_half_trains(const split_tables& t, int k) {
  double u = 0;
  for (int a = 0; a <= k; ++a)
    for (int b = 0; b <= k; ++b)
      if (t.half_trains[1][k - a][k - b] > 0) u += t.half_trains[0][a][b];
  return u;
}

// The largest size below k with a table, which ends the branch and bound
// over the driven sets of size k; 0 for none.
int tail_size(const split_tables& t, int k) {
  int tail = 0;
  for (int j = 1; j < k; ++j)
    if (t.way[j] == split_way::table) tail = j;
  return tail;
}

// The work of the branch and bound for one set of drivers of size k, in
// the units of a table lookup: one lookup per start of the driven set
// before its tail.
double bnb_weight(const split_tables& t, int k) {
  return std::max(1.0, t.multisets[k - tail_size(t, k)]);
}

double search_units(const split_tables& t, int max_pairs) {
  double u = 0;
  for (int k = 1; k <= max_pairs && 2 * k <= t.gears; ++k) {
    switch (t.way[k]) {
      case split_way::table:
        u += t.multisets[k];
        break;
      case split_way::halves:
        u += low_half_trains(t, k);
        break;
      case split_way::branch_and_bound:
        u += t.multisets[k] * bnb_weight(t, k);
        break;
    }
  }
  return u;
}

std::optional<split_tables> build_tables(split_tables t, ticker& tk) {
  if (!tk.ask()) return std::nullopt;
  for (int k = 1; k <= t.max_pairs; ++k) {
    if (t.way[k] != split_way::table) continue;
    std::vector<entry>& v = t.tables[k];
    v.reserve(static_cast<std::size_t>(t.multisets[k]));
    table_builder(t, v, tk).build(k);
    tk.add_done(static_cast<double>(v.size()));
    if (tk.stopped() || !sort_asking(v, entry_less{}, tk, true)) return std::nullopt;
  }
  return t;
}

// The search of one size after the other into one ranked list.
class searcher {
 public:
  searcher(const split_tables& t, const rank_target& target, std::size_t best, ticker& tk,
           const split_rules& rules)
      : t_(t), target_(target), best_(best), tk_(tk), rules_(rules), used_(t.values.size(), 0) {}

  // Adds the trains of `k` pairs.
  void search(int k) {
    k_ = k;
    if (2 * k > t_.gears) return;
    switch (t_.way[k]) {
      case split_way::table:
        sweep_table();
        break;
      case split_way::halves:
        search_halves();
        break;
      case split_way::branch_and_bound:
        tail_ = tail_size(t_, k);
        weight_ = bnb_weight(t_, k);
        drivers(0, k, 1.0, 0);
        break;
    }
    if (k == 1 && rules_.equal_pair) {
      for (size_t i = 0; i < t_.values.size(); ++i) {
        if (t_.counts[i] < 2) continue;
        d_[0] = v_[0] = static_cast<int>(i);
        offer();
      }
    }
  }

  // The kept trains, best first.
  std::vector<scored_train> ranked() const {
    std::vector<scored_train> r = kept_;
    std::sort_heap(r.begin(), r.end(), rank_order{target_});
    return r;
  }

 private:
  struct rank_order {
    const rank_target& target;
    bool operator()(const scored_train& a, const scored_train& b) const {
      return ranks_before(target, a, b);
    }
  };

  // The |error| to beat: the last kept train's, once there are enough.
  double threshold() const { return kept_.size() < best_ ? kInf : kept_.front().abs_error; }

  // Whether an estimated |error| is surely worse than every kept train.
  bool beyond(double est) const { return est > threshold() + kSlack * (1 + est); }

  // Every set of drivers in the order of the table, so that the place of
  // pd / target in it only moves up.
  void sweep_table() {
    const std::vector<entry>& tab = t_.tables[k_];
    std::size_t at = 0;
    for (const entry& d : tab) {
      if (!tk_.tick()) return;
      for (int n = 0; n < k_; ++n) {
        d_[n] = static_cast<int>((d.code >> (8 * n)) & 0xff);
        used_[d_[n]] = 1;
      }
      pd_ = d.key;
      const double centre = pd_ / target_.value;
      while (at < tab.size() && tab[at].key < centre) ++at;
      walk_table(at);
      for (int n = 0; n < k_; ++n) used_[d_[n]] = 0;
      tk_.add_done(1);
    }
  }

  // Every set of drivers, pruned where no driven set can come near enough,
  // for sizes without a table.
  void drivers(int i, int r, double p, int depth) {
    if (r == 0) {
      pd_ = p;
      driven_bnb(0, k_, 1.0, 0);
      tk_.add_done(weight_);
      return;
    }
    const int m = static_cast<int>(t_.values.size());
    const double v_lo = t_.min_product[0][k_] * target_.value;
    const double v_hi = t_.max_product[0][k_] * target_.value;
    for (int j = i; j < m && !tk_.stopped(); ++j) {
      if (t_.max_product[j][r] == 0) break;
      const double thr = threshold();
      const double lo_need = thr >= 1 ? 0 : v_lo * (1 - thr) * (1 - kSlack);
      const double hi_need = v_hi * (1 + thr) * (1 + kSlack);
      if (p * t_.min_product[j][r] > hi_need) break;
      if (p * t_.max_product[j][r] < lo_need) break;
      if (!tk_.tick()) return;
      double q = p;
      used_[j] = 1;
      for (int n = 1; n <= std::min(t_.counts[j], r); ++n) {
        q *= t_.values[j];
        d_[depth + n - 1] = j;
        drivers(j + 1, r - n, q, depth + n);
      }
      used_[j] = 0;
    }
  }

  // Walks a sorted list outward from `up` (the first at or above where the
  // train would be exact) and the one below it, the nearer first, as long
  // as the estimated |error| (`error_of` an element) can still beat the
  // kept trains; hands each element to `take`.
  template <class E, class Error, class Take>
  void walk(const std::vector<E>& list, std::size_t up, Error error_of, Take take) {
    std::size_t dn = up;  // the next one down is dn - 1
    while (!tk_.stopped()) {
      const double eu = up < list.size() ? error_of(list[up]) : kInf;
      const double ed = dn > 0 ? error_of(list[dn - 1]) : kInf;
      const bool take_up = eu <= ed;
      const double est = take_up ? eu : ed;
      if (est == kInf || beyond(est)) return;
      const E& e = take_up ? list[up] : list[dn - 1];
      if (take_up)
        ++up;
      else
        --dn;
      tk_.tick();
      take(e);
    }
  }

  // The driven sets of the table around pd / target.
  void walk_table(std::size_t up) {
    const double t = target_.value;
    walk(
        t_.tables[k_], up, [&](const entry& e) { return std::fabs(pd_ / (t * e.key) - 1); },
        [&](const entry& e) {
          for (int n = 0; n < k_; ++n) {
            v_[n] = static_cast<int>((e.code >> (8 * n)) & 0xff);
            if (used_[v_[n]]) return;
          }
          offer();
        });
  }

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
      tk_.tick();
      return;
    }
    for (int j = i; j < to && !tk_.stopped(); ++j) {
      double q = p;
      for (int n = 1; n <= std::min(t_.counts[j], r); ++n) {
        q *= t_.values[j];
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
    for (int j = i; j < to && !tk_.stopped(); ++j) {
      if (((banned >> (j - first)) & 1) != 0) continue;
      double q = p;
      std::uint64_t c = code;
      for (int n = 1; n <= std::min(t_.counts[j], r); ++n) {
        q *= t_.values[j];
        c |= static_cast<std::uint64_t>(j - first) << (6 * (depth + n - 1));
        others(j + 1, to, first, r - n, q, c, depth + n, banned, take);
      }
    }
  }

  // The trains of k_ pairs as a low and a high half-train, shape by shape.
  void search_halves() {
    const int s = t_.split_at;
    const int m = static_cast<int>(t_.values.size());
    const double t = target_.value;
    std::vector<std::vector<half_set>> low(static_cast<std::size_t>(k_) + 1),
        high(static_cast<std::size_t>(k_) + 1);
    std::array<std::uint8_t, common::kMaxPairs> index{};
    for (int j = 0; j <= k_; ++j) {
      list_sets(0, s, 0, j, 1.0, 0, index, 0, low[j]);
      list_sets(s, m, s, j, 1.0, 0, index, 0, high[j]);
    }
    std::vector<half_train> shape;
    for (int c = 0; c <= k_ && !tk_.stopped(); ++c) {
      for (int d = 0; d <= k_ && !tk_.stopped(); ++d) {
        const int a = k_ - c, b = k_ - d;
        if (t_.half_trains[0][a][b] == 0 || t_.half_trains[1][c][d] == 0) continue;
        shape.clear();
        shape.reserve(static_cast<std::size_t>(t_.half_trains[1][c][d]));
        for (std::uint32_t i = 0; i < high[c].size() && !tk_.stopped(); ++i) {
          const double pd = high[c][i].product;
          auto add = [&](double pv, std::uint64_t code) {
            shape.push_back({pd / pv, i, code});
            tk_.tick();
          };
          others(s, m, s, d, 1.0, 0, 0, high[c][i].mask, add);
        }
        if (tk_.stopped() || !sort_asking(shape, half_less{}, tk_, false)) return;
        const double lowest = shape.empty() ? 0 : shape.front().key;
        const double highest = shape.empty() ? 0 : shape.back().key;
        for (const half_set& dl : low[a]) {
          auto pair_with = [&](double pv, std::uint64_t vl) {
            if (!tk_.tick()) return;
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
            walk(
                shape, up, [&](const half_train& e) { return std::fabs(rl * e.key / t - 1); },
                [&](const half_train& e) {
                  const half_set& dh = high[c][e.d];
                  for (int n = 0; n < a; ++n) d_[n] = dl.index[n];
                  for (int n = 0; n < c; ++n) d_[a + n] = dh.index[n];
                  for (int n = 0; n < b; ++n) v_[n] = static_cast<int>((vl >> (6 * n)) & 63);
                  for (int n = 0; n < d; ++n)
                    v_[b + n] = s + static_cast<int>((e.v >> (6 * n)) & 63);
                  offer();
                });
            tk_.add_done(1);
          };
          others(0, s, 0, b, 1.0, 0, 0, dl.mask, pair_with);
          if (tk_.stopped()) return;
        }
      }
    }
  }

  // Branch and bound over the driven sets, for sizes without a table.
  void driven_bnb(int i, int r, double p, int depth) {
    if (r == 0) {
      if (!beyond(std::fabs(pd_ / (target_.value * p) - 1))) offer();
      return;
    }
    const int m = static_cast<int>(t_.values.size());
    const double centre = pd_ / target_.value;
    if (r <= tail_) {
      // The rest from the table of its size: around centre / p, each with
      // its smallest value from i on and none among the drivers.
      const std::vector<entry>& tab = t_.tables[r];
      const double t = target_.value;
      const double at = centre / p;
      const auto up = static_cast<std::size_t>(
          std::lower_bound(tab.begin(), tab.end(), at,
                           [](const entry& e, double x) { return e.key < x; }) -
          tab.begin());
      walk(
          tab, up, [&](const entry& e) { return std::fabs(pd_ / (t * p * e.key) - 1); },
          [&](const entry& e) {
            if (static_cast<int>(e.code & 0xff) < i) return;
            for (int n = 0; n < r; ++n) {
              v_[depth + n] = static_cast<int>((e.code >> (8 * n)) & 0xff);
              if (used_[v_[depth + n]]) return;
            }
            offer();
          });
      return;
    }
    if (r == 1) {
      // The last gear: straight to the first that can be near enough.
      const double thr = threshold();
      const double lo = thr >= 1 ? 0 : centre / (1 + thr) * (1 - kSlack) / p * (1 - kSlack);
      i = static_cast<int>(std::lower_bound(t_.values.begin() + i, t_.values.end(), lo) -
                           t_.values.begin());
    }
    for (int j = i; j < m && !tk_.stopped(); ++j) {
      if (used_[j]) continue;
      if (t_.max_product[j][r] == 0) break;
      const double thr = threshold();
      const double lo = thr >= 1 ? 0 : centre / (1 + thr) * (1 - kSlack);
      const double hi = thr >= 1 ? kInf : centre / (1 - thr) * (1 + kSlack);
      if (p * t_.min_product[j][r] > hi) break;
      if (p * t_.max_product[j][r] < lo) break;
      if (!tk_.tick()) return;
      double q = p;
      for (int n = 1; n <= std::min(t_.counts[j], r); ++n) {
        q *= t_.values[j];
        v_[depth + n - 1] = j;
        driven_bnb(j + 1, r - n, q, depth + n);
      }
    }
  }

  // Ranks the train of d_ over v_ among the kept ones.
  void offer() {
    std::array<int, common::kMaxPairs> dt{}, vt{};
    for (int n = 0; n < k_; ++n) {
      dt[n] = t_.values[d_[n]];
      vt[n] = t_.values[v_[n]];
    }
    scored_train s = score_train(target_, dt.data(), vt.data(), k_);
    if (kept_.size() >= best_ && !ranks_before(target_, s, kept_.front())) return;
    if (rules_.filter) {
      train_gears g;
      g.pairs = k_;
      g.drivers = dt;
      g.driven = vt;
      if (!rules_.filter(g)) return;
      if (g.pairs != k_ || g.drivers != dt || g.driven != vt) {
        s = score_train(target_, g.drivers.data(), g.driven.data(), g.pairs);
        if (kept_.size() >= best_ && !ranks_before(target_, s, kept_.front())) return;
      }
    }
    settle_error(target_, s);
    if (kept_.size() >= best_) {
      std::pop_heap(kept_.begin(), kept_.end(), rank_order{target_});
      kept_.pop_back();
    }
    kept_.push_back(s);
    std::push_heap(kept_.begin(), kept_.end(), rank_order{target_});
  }

  const split_tables& t_;
  const rank_target& target_;
  std::size_t best_;
  ticker& tk_;
  const split_rules& rules_;
  std::vector<char> used_;  // per value: among the drivers
  std::array<int, common::kMaxPairs> d_{}, v_{};
  int k_ = 0;
  int tail_ = 0;         // branch and bound: the size of the table that ends it
  double weight_ = 1.0;  // branch and bound: the units of work of one set of drivers
  double pd_ = 0;
  std::vector<scored_train> kept_;  // a heap, the last in rank on top
};

// The share of a combined preparation and search spent preparing.
double preparation_share(const split_tables& t, int max_pairs) {
  const double a = table_units(t);
  const double b = search_units(t, max_pairs);
  return a + b > 0 ? a / (a + b) : 0.0;
}

}  // namespace

std::optional<split_tables> prepare_split(const std::vector<int>& teeth, int max_pairs,
                                          const progress_fn& progress, const split_limits& limits) {
  check_teeth(teeth);
  check_pairs(max_pairs);
  split_tables t = survey(teeth, max_pairs, limits);
  ticker tk(progress, 0.0, 1.0, table_units(t));
  return build_tables(std::move(t), tk);
}

split_result find_trains_prepared(const split_tables& tables, const target_ratio& target,
                                  const split_query& query, const progress_fn& progress,
                                  const split_rules& rules) {
  check_pairs(query.max_pairs);
  if (query.max_pairs > tables.max_pairs)
    throw std::invalid_argument("split search: more pairs than prepared");
  if (query.best == 0) throw std::invalid_argument("split search: no trains asked for");
  const rank_target rt = make_rank_target(target);
  split_result result;
  ticker tk(progress, 0.0, 1.0, search_units(tables, query.max_pairs));
  if (!tk.ask()) {
    result.stopped = true;
    return result;
  }
  searcher s(tables, rt, std::min(query.best, kMaxBestTrains), tk, rules);
  for (int k = 1; k <= query.max_pairs && !tk.stopped(); ++k) s.search(k);
  if (tk.stopped()) {
    result.stopped = true;
    return result;
  }
  for (const scored_train& st : s.ranked()) result.trains.push_back(to_train(rt, st));
  return result;
}

split_result find_trains(const std::vector<int>& teeth, const target_ratio& target,
                         const split_query& query, const progress_fn& progress,
                         const split_rules& rules) {
  check_teeth(teeth);
  check_pairs(query.max_pairs);
  make_rank_target(target);
  if (query.best == 0) throw std::invalid_argument("split search: no trains asked for");
  split_tables t = survey(teeth, query.max_pairs, {});
  const double w = preparation_share(t, query.max_pairs);
  ticker tk(progress, 0.0, w, table_units(t));
  std::optional<split_tables> ready = build_tables(std::move(t), tk);
  if (!ready) return {{}, true};
  const progress_fn rest = [&progress, w](double s) {
    return !progress || progress(w + (1 - w) * s);
  };
  return find_trains_prepared(*ready, target, query, rest, rules);
}

chart_pick pick_for_chart_prepared(const split_tables& tables, const target_ratio& target,
                                   int max_pairs, double accuracy_percent,
                                   const progress_fn& progress, const split_rules& rules) {
  check_pairs(max_pairs);
  if (max_pairs > tables.max_pairs)
    throw std::invalid_argument("split search: more pairs than prepared");
  const rank_target rt = make_rank_target(target);
  chart_pick result;
  ticker tk(progress, 0.0, 1.0, search_units(tables, max_pairs));
  if (!tk.ask()) {
    result.stopped = true;
    return result;
  }
  searcher s(tables, rt, 1, tk, rules);
  for (int k = 1; k <= max_pairs; ++k) {
    s.search(k);
    if (tk.stopped()) {
      result.stopped = true;
      return result;
    }
    if (!s.ranked().empty()) {
      train best = to_train(rt, s.ranked().front());
      if (within(best, accuracy_percent)) {
        result.pick = std::move(best);
        result.within = true;
        return result;
      }
    }
  }
  if (!s.ranked().empty()) result.pick = to_train(rt, s.ranked().front());
  return result;
}

chart_pick pick_for_chart(const std::vector<int>& teeth, const target_ratio& target, int max_pairs,
                          double accuracy_percent, const progress_fn& progress) {
  check_teeth(teeth);
  check_pairs(max_pairs);
  make_rank_target(target);
  split_tables t = survey(teeth, max_pairs, {});
  const double w = preparation_share(t, max_pairs);
  ticker tk(progress, 0.0, w, table_units(t));
  std::optional<split_tables> ready = build_tables(std::move(t), tk);
  if (!ready) {
    chart_pick stopped;
    stopped.stopped = true;
    return stopped;
  }
  const progress_fn rest = [&progress, w](double s) {
    return !progress || progress(w + (1 - w) * s);
  };
  return pick_for_chart_prepared(*ready, target, max_pairs, accuracy_percent, rest);
}

}  // namespace frontend
