/*
 * Turns a list of tooth counts into what the split search runs on. survey() comes first: it groups
 * equal gears, counts multisets and half-trains without listing them, and uses those counts to
 * choose a way for each size. build_tables() then lists and sorts the multisets of the sizes
 * marked for a table, and gives nothing if stopped. The unit functions read the same counts and
 * ways to weigh the work for the progress.
 */
#include "frontend/core/split/split_prepare.h"

#include <algorithm>
#include <stdexcept>

#include "frontend/core/split/split_ticker.h"

namespace frontend::split_detail {
namespace {

using entry = split_tables::entry;

// Equal products are common, so the code breaks the tie and the sorted order does not depend on
// the order of listing.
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
  // Picks values in ascending index order, taking 1 to `count` copies of each before moving on, so
  // no multiset comes up twice. With values {20, 30}, counts {2, 1} and k = 2 it appends 600 (20 *
  // 30), then 400 (20 * 20). The product stays an integer until the entry is made, so it is
  // rounded once at most.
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
        // The first pick takes the lowest bits. With 8 bits per index, picks 0 and 1 give 0 | 1 <<
        // 8 = 256, which code_index() reads back as 0 and 1.
        c |= static_cast<std::uint64_t>(j) << (t_.code_bits * (depth + n - 1));
        walk(j + 1, r - n, q, c, depth + n);
      }
    }
  }

  const split_tables& t_;
  std::vector<entry>& out_;
  ticker& tk_;
};

// The low half-trains that pair with some high one in a train of k pairs.
double low_half_trains(const split_tables& t, int k) {
  double u = 0;
  for (int a = 0; a <= k; ++a)
    for (int b = 0; b <= k; ++b)
      if (t.half_trains[1][k - a][k - b] > 0) u += t.half_trains[0][a][b];
  return u;
}

}  // namespace

int index_bits(std::size_t values) {
  // 256 values still fit 8 bits, since their indices end at 255; 257 values need 9.
  int bits = kMinIndexBits;
  while (bits < kCodeBits && (std::size_t{1} << bits) < values) ++bits;
  return bits;
}

void check_teeth(const std::vector<int>& teeth) {
  if (const status s = searchable_teeth(teeth); !s.ok()) throw std::invalid_argument(s.message);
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
  // Sorting has put equal counts side by side: {30, 20, 20} becomes values {20, 30} with counts
  // {2, 1}.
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
    // A fresh array keeps a value from being multiplied in twice. Counts {2, 1} give (1 + x +
    // x^2)(1 + x) = 1 + 2x + 2x^2 + x^3, so there are two multisets of size 2.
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
      // Entries left at 0 mean that fewer than r gears remain from value i on; the branch and
      // bound stops its loops on that 0.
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
      // Starting from a copy covers leaving the value out. The value then joins either the c
      // drivers or the d driven, never both, which is why no term mixes x and y.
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
  t.code_bits = index_bits(t.values.size());
  bool tables = true;
  for (int k = 1; k <= max_pairs; ++k) {
    // Once one size fails, `tables` stays false for all larger ones, so the sizes with tables run
    // from 1 up without a gap. `kept` adds up the entries of all tables so far, making the limit
    // one on their total.
    tables = tables && k * t.code_bits <= kCodeBits &&
             (t.code_bits == kMinIndexBits || k <= kMaxWideTableSize) &&
             kept + t.multisets[k] <= static_cast<double>(limits.table_entries);
    if (tables) {
      kept += t.multisets[k];
      t.way[k] = split_way::table;
      continue;
    }
    // Halves: every shape of the high half held at once, and the multisets
    // of each half listed, within the bound; value masks of 64 bits.
    bool fits = m - t.split_at <= 64 && t.split_at <= 64;
    // The shapes with d = 0 already bound the plain multisets of the high half, so only those of
    // the low half need a check of their own. A size that fits neither way keeps the branch and
    // bound set above.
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

int tail_size(const split_tables& t, int k) {
  int tail = 0;
  for (int j = 1; j < k; ++j)
    if (t.way[j] == split_way::table) tail = j;
  return tail;
}

double bnb_weight(const split_tables& t, int k) {
  // For k = 5 with a tail of 2 this is the number of 3-multisets. With no table below k the tail
  // is 0 and all k-multisets count. The floor of 1 keeps a driver set from weighing nothing.
  return std::max(1.0, t.multisets[k - tail_size(t, k)]);
}

double size_units(const split_tables& t, int k) {
  // A train of k pairs uses k drivers and k driven gears, so 2k gears must be there.
  if (2 * k > t.gears) return 0;
  switch (t.way[k]) {
    case split_way::table:
      return t.multisets[k];
    case split_way::halves:
      return low_half_trains(t, k);
    case split_way::branch_and_bound:
      return t.multisets[k] * bnb_weight(t, k);
  }
  return 0;
}

double search_units(const split_tables& t, int max_pairs) {
  double u = 0;
  for (int k = 1; k <= max_pairs && 2 * k <= t.gears; ++k) u += size_units(t, k);
  return u;
}

std::optional<split_tables> build_tables(split_tables t, ticker& tk) {
  if (!tk.ask()) return std::nullopt;
  for (int k = 1; k <= t.max_pairs; ++k) {
    if (t.way[k] != split_way::table) continue;
    std::vector<entry>& v = t.tables[k];
    // The count from survey() is the number of entries the builder will append, so the vector need
    // not grow on the way.
    v.reserve(static_cast<std::size_t>(t.multisets[k]));
    table_builder(t, v, tk).build(k);
    // Reports the making of the entries, one of the two units each has in table_units(); the other
    // belongs to the sort.
    tk.add_done(static_cast<double>(v.size()));
    // A stop during the listing leaves multisets out, so everything is dropped rather than
    // returning an incomplete table.
    if (tk.stopped() || !sort_asking(v, entry_less{}, tk, true)) return std::nullopt;
  }
  return t;
}

}  // namespace frontend::split_detail
