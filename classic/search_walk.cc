// At the last level the train's error is a monotone function of the last
// pair's ratio on each sign of that ratio: the product is multiplied or
// divided by it, then the required ratio is subtracted, the difference
// multiplied by 100 and divided by the required ratio, and IEEE rounding
// keeps each of these steps monotone. So the accepted last pairs form a
// run of the pairs sorted by ratio; a bisection with the very same
// arithmetic finds where it begins, a walk with the acceptance test
// itself finds where it ends, and the pairs of the run are then written
// in pair number order.
#include "classic/search_walk.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classic/result_line.h"

namespace classic {
namespace {

// Units of work between two beats of the writer.
constexpr unsigned kBeat = 1024;
// Rough units of work that one last level costs, and the last two met in
// the middle.
constexpr double kLastLevelWork = 30;
constexpr double kMeetWork = 60;
// Up to this many accepted last pairs of one prefix are put in pair order
// by insertion; more are put in order through a bit set.
constexpr std::size_t kFewCandidates = 32;

// A pair at the third level from last, before the last two are met.
struct meet_entry {
  int p;           // its pair number
  double product;  // the running product after it
  double lo, hi;   // the window of keys
  std::size_t at;  // the first place in the list not below lo
  std::size_t to;  // (while it is looked up: where it may lie)
};

}  // namespace

// Walks the trains whose first pair lies in a range, depth first, and
// writes every accepted one to `out`, asking it to go on every kBeat units
// of work.
class walker {
 public:
  explicit walker(const search_plan& plan) : plan_(plan) {
    used_.assign(static_cast<std::size_t>(plan.n), 0);
    if (plan.bisect) marks_.assign((static_cast<std::size_t>(plan.pairs) + 63) / 64, 0);
    found_.reserve(plan.sorted.size());
  }

  // The trains whose first pair number lies in [begin, end). False when
  // the writer stopped the walk.
  bool run(int begin, int end, util::chunk_writer& out) {
    out_ = &out;
    if (plan_.k == 1) return last(1.0);
    if (plan_.meet && plan_.k == 3) return meet_level(0, 1.0, begin, end);
    for (int p = begin; p < end; ++p) {
      if (!descend(0, p, 1.0)) return false;
    }
    return true;
  }

 private:
  bool spend(unsigned units) {
    work_ += units;
    if (work_ < kBeat) return true;
    work_ = 0;
    return out_->beat();
  }

  // Puts pair `p` at level j, below a running product `product`, and walks
  // the levels after it.
  bool descend(int j, int p, double product) {
    const pair_entry& e = plan_.pair[static_cast<std::size_t>(p)];
    if (!e.live || used_[e.first] || used_[e.second]) return true;
    double next;
    if (product > plan_.required) {
      next = product * e.ratio;
      seg_[j] = segment(p, true);
    } else {
      next = product / e.ratio;
      seg_[j] = segment(p, false);
    }
    used_[e.first] = used_[e.second] = 1;
    const bool go_on = plan_.meet && j + 4 == plan_.k ? meet_level(j + 1, next, 0, plan_.pairs)
                       : j + 2 == plan_.k             ? last(next)
                                                      : level(j + 1, next);
    used_[e.first] = used_[e.second] = 0;
    return go_on && spend(1);
  }

  // Calls `visit` with the pair number of every pair of two gears that no
  // earlier level holds, in pair number order, until it returns false.
  template <class Visit>
  bool each_free_pair(Visit&& visit) const {
    const int n = plan_.n;
    for (int a = 0; a + 1 < n; ++a) {
      if (used_[a]) continue;
      const int base = plan_.row_base[static_cast<std::size_t>(a)];
      for (int b = a + 1; b < n; ++b) {
        if (!used_[b] && !visit(base + b)) return false;
      }
    }
    return true;
  }

  // Every pair of free gears at level j, in pair number order.
  bool level(int j, double product) {
    return each_free_pair([&](int p) { return descend(j, p, product); });
  }

  // The train's ratio and error with pair `ratio` last, as the literal
  // search forms them.
  double ratio_with(double product, bool straight, double ratio) const {
    return straight ? product * ratio : product / ratio;
  }

  bool write(int p, double product, bool straight) {
    const pair_entry& e = plan_.pair[static_cast<std::size_t>(p)];
    const int j = plan_.k - 1;
    seg_[j] = segment(p, straight);
    const double ratio = ratio_with(product, straight, e.ratio);
    const double error = percent_error(ratio, plan_.required);
    // Always true for a train found through the accepted ratios; the test
    // is the one every train is judged by, and costs nothing beside the
    // line.
    if (!within_accuracy(error, plan_.accuracy)) return true;
    return add_line(ratio, error);
  }

  // A pair as the line writes it: the driver's teeth, then the driven
  // gear's; straight, the pair's first gear drives.
  struct segment_text {
    const tooth_text* left;
    const tooth_text* right;
  };
  segment_text segment(int p, bool straight) const {
    const pair_entry& e = plan_.pair[static_cast<std::size_t>(p)];
    const tooth_text* first = &plan_.teeth_text[static_cast<std::size_t>(e.first)];
    const tooth_text* second = &plan_.teeth_text[static_cast<std::size_t>(e.second)];
    return straight ? segment_text{first, second} : segment_text{second, first};
  }

  // Writes the train in seg_ as a report line, in CR LF form: the pairs'
  // texts from the plan, then the ratio and the error as
  // append_result_line writes them, kept for the next train of the same
  // ratio (the error follows from the ratio).
  bool add_line(double ratio, double error) {
    std::string& text = out_->text();
    // Each text is copied whole, its 8 bytes, and the line goes on after
    // its length.
    char pairs[common::kMaxPairs * (2 * sizeof(tooth_text) + 2)];
    char* at = pairs;
    for (int j = 0; j < plan_.k; ++j) {
      *at++ = j == 0 ? ' ' : '-';
      std::memcpy(at, seg_[j].left, sizeof(tooth_text));
      at += seg_[j].left->length;
      *at++ = ':';
      std::memcpy(at, seg_[j].right, sizeof(tooth_text));
      at += seg_[j].right->length;
    }
    text.append(pairs, static_cast<std::size_t>(at - pairs));
    const auto bits = std::bit_cast<std::uint64_t>(ratio);
    if (tails_.empty()) tails_.resize(kTails);  // only for a walk that writes lines
    tail_entry& t = tails_[(bits ^ (bits >> 29)) & (kTails - 1)];
    if (t.length == 0 || t.bits != bits) {
      tail_.clear();
      append_result_line(tail_, nullptr, nullptr, 0, ratio, error);
      tail_.back() = '\r';
      tail_.push_back('\n');
      if (tail_.size() > sizeof t.text) {
        text.append(tail_);
        return out_->counted();
      }
      t.bits = bits;
      t.length = static_cast<std::uint8_t>(tail_.size());
      std::copy(tail_.begin(), tail_.end(), t.text);
    }
    text.append(t.text, t.length);
    return out_->counted();
  }

  // Every pair p in [begin, end) of free gears at level j, below a running
  // product `product`, each followed by the last two levels met in the
  // middle (level j is the third from last).
  //
  // The pair x at the last but one level is turned by the product after
  // p, the pair y at the last level by the product after x, so the train's
  // ratio is that product times rx * ry, rx / ry, ry / rx or 1 / (rx * ry),
  // up to a few roundings. Keyed by rx * ry and by rx / ry, the suffixes
  // whose key lies in a window a little wider than the accepted ratios
  // over the product (or the product over them) hold every accepted
  // train; each is then judged again with the literal search's own
  // operations in its order, turning included, and the accepted ones are
  // written in pair number order.
  //
  // The windows of all the pairs at level j are found first and their
  // places in the list looked up together, so that the lookups wait for
  // memory side by side rather than one after the other.
  bool meet_level(int j, double product, int begin, int end) {
    const bool straight = product > plan_.required;
    const suffix_list& list = plan_.suffixes;
    // The window of a pair p is the window of the product after it: the
    // bounds over that product when it is turned down by the next pair,
    // that product over the bounds otherwise. That is the bounds over this
    // product (or this product over them) times r or 1 / r, up to a few
    // roundings, which the window's widening covers by far, where these
    // are well within the range of the doubles (else each window is
    // worked out from the product after p).
    const double down_low = plan_.low_ratio / product, down_high = plan_.high_ratio / product;
    const double up_low = product / plan_.low_ratio, up_high = product / plan_.high_ratio;
    constexpr double kSafe = 1e290;
    const auto safe = [&](double x) { return std::fabs(x) < kSafe && std::fabs(x) > 1 / kSafe; };
    const bool scaled = safe(down_low) && safe(down_high) && safe(up_low) && safe(up_high);
    batch_.clear();
    for (int p = begin; p < end; ++p) {
      const pair_entry& e = plan_.pair[static_cast<std::size_t>(p)];
      if (!e.live || used_[e.first] || used_[e.second]) continue;
      const double next = straight ? product * e.ratio : product / e.ratio;
      double lo, hi;
      if (scaled) {
        const bool down = next > plan_.required;
        const double f = down == straight ? e.inverse : e.ratio;
        lo = (down ? down_low : up_low) * f;
        hi = (down ? down_high : up_high) * f;
        if (lo > hi) std::swap(lo, hi);
        widen(lo, hi);
      } else {
        window(next, lo, hi);
      }
      batch_.push_back({p, next, lo, hi, 0, 0});
      if (const std::uint64_t* word = filter_word(list, lo)) __builtin_prefetch(word);
    }
    // Most windows of a strict accuracy hold no key, which the filter
    // tells; only the others are looked up.
    std::size_t kept = 0;
    for (const meet_entry& b : batch_) {
      if (!may_hold(list, b.lo, b.hi)) continue;
      batch_[kept++] = b;
      if (const std::uint32_t* bucket = bucket_of(list, b.lo)) __builtin_prefetch(bucket);
    }
    const unsigned dropped = static_cast<unsigned>(batch_.size() - kept);
    batch_.resize(kept);
    if (!spend(dropped)) return false;
    for (meet_entry& b : batch_) {
      key_range(list, b.lo, b.at, b.to);
      if (b.at < b.to) __builtin_prefetch(&list.key[b.at + (b.to - b.at) / 2]);
    }
    for (meet_entry& b : batch_) {
      b.at = first_key_not_below(list, b.lo, b.at, b.to);
      if (b.at < list.key.size()) {
        __builtin_prefetch(&list.key[b.at]);
        __builtin_prefetch(&list.pairs[b.at]);
      }
    }
    for (const meet_entry& b : batch_) {
      const pair_entry& e = plan_.pair[static_cast<std::size_t>(b.p)];
      seg_[j] = segment(b.p, straight);
      used_[e.first] = used_[e.second] = 1;
      const bool go_on = meet(b);
      used_[e.first] = used_[e.second] = 0;
      if (!go_on) return false;
    }
    return true;
  }

  // The keys that can give an accepted train below a running product
  // `product` at the last but one level: [lo, hi].
  void window(double product, double& lo, double& hi) const {
    if (product > plan_.required) {
      lo = plan_.low_ratio / product;
      hi = plan_.high_ratio / product;
    } else {
      lo = product / plan_.low_ratio;
      hi = product / plan_.high_ratio;
    }
    if (lo > hi) std::swap(lo, hi);
    widen(lo, hi);
  }

  // Widens a window [lo, hi] by far more than the roundings, and by more
  // than the smallest steps where a bound is tiny.
  static void widen(double& lo, double& hi) {
    constexpr double kWider = 1e-12, kTiny = 1e-300;
    if (std::isfinite(lo)) lo -= std::fabs(lo) * kWider + kTiny;
    if (std::isfinite(hi)) hi += std::fabs(hi) * kWider + kTiny;
  }

  // The last two levels below the product of `b`, from its place in the
  // list on.
  bool meet(const meet_entry& b) {
    const double product = b.product;
    const bool straight = product > plan_.required;
    const suffix_list& list = plan_.suffixes;
    const std::size_t size = list.key.size();
    std::size_t i = b.at;
    met_.clear();
    unsigned units = 4;
    for (; i < size && list.key[i] <= b.hi; ++i) {
      ++units;
      const std::uint32_t xy = list.pairs[i] & ~suffix_list::kQuotient;
      // In the product list the last pair is turned as x is, in the
      // quotient list the other way.
      const bool last_straight = ((list.pairs[i] & suffix_list::kQuotient) == 0) == straight;
      const pair_entry& x = plan_.pair[xy >> 16];
      const pair_entry& y = plan_.pair[xy & 0xffff];
      if (used_[x.first] || used_[x.second] || used_[y.first] || used_[y.second]) continue;
      const double q = straight ? product * x.ratio : product / x.ratio;
      if ((q > plan_.required) != last_straight) continue;
      const double ratio = last_straight ? q * y.ratio : q / y.ratio;
      const double error = percent_error(ratio, plan_.required);
      if (!within_accuracy(error, plan_.accuracy)) continue;
      met_.push_back({xy, last_straight, ratio, error});
    }
    // Into pair order; by insertion, as they are few.
    for (std::size_t a = 1; a < met_.size(); ++a) {
      const met_train m = met_[a];
      std::size_t h = a;
      for (; h > 0 && met_[h - 1].xy > m.xy; --h) met_[h] = met_[h - 1];
      met_[h] = m;
    }
    const int j = plan_.k - 2;
    for (const met_train& m : met_) {
      seg_[j] = segment(static_cast<int>(m.xy >> 16), straight);
      seg_[j + 1] = segment(static_cast<int>(m.xy & 0xffff), m.last_straight);
      if (!add_line(m.ratio, m.error)) return false;
    }
    return spend(units + static_cast<unsigned>(met_.size()));
  }

  // The last level, below a running product `product`.
  bool last(double product) {
    const bool straight = product > plan_.required;
    if (!plan_.bisect || !std::isfinite(product) || product == 0.0) return scan(product, straight);
    unsigned units = 1;
    find_accepted(product, straight, units);
    if (!write_found(product, straight, units)) return false;
    return spend(units + static_cast<unsigned>(found_.size()));
  }

  // Into found_, the pair numbers of the accepted last pairs of free gears
  // below a running product `product` (finite, not 0), in ratio order:
  // on each sign of the pairs' ratios, the run of the sorted pairs that
  // the train accepts. Adds the units of work to `units`. Kept inline in
  // last, the walk's hottest step, as when they were one function.
  [[gnu::always_inline]] void find_accepted(double product, bool straight, unsigned& units) {
    // Whether the train's ratio rises with the last pair's ratio, on
    // either sign of that.
    const int rising = straight == (product > 0) ? 1 : -1;
    // Where a pair stands against the accepted run, by its place in the
    // ratio order: -1 before it, 0 in it, 1 after it. Never falls as the
    // place rises, as the train's ratio is monotone in the pair's ratio
    // on each sign.
    const auto side = [&](std::size_t i) {
      const double x = ratio_with(product, straight, plan_.sorted[i].ratio);
      return x < plan_.low_ratio ? -rising : x > plan_.high_ratio ? rising : 0;
    };
    // The ratio that gives the required ratio exactly, and the lowest ratio
    // that can come near enough: only a hint of where to begin looking,
    // checked before it is trusted.
    const double a = plan_.accuracy / 100.0;
    const double target = straight ? plan_.required / product : product / plan_.required;
    const bool hinted = a < 0.5 && std::isfinite(target) && target != 0.0;
    double hint_low = straight ? std::min(target * (1 - a), target * (1 + a))
                               : std::min(target / (1 + a), target / (1 - a));
    hint_low -= std::fabs(hint_low) * 1e-6;

    found_.clear();
    const std::size_t bounds[3] = {0, plan_.negative_end, plan_.sorted.size()};
    for (int s = 0; s < 2; ++s) {
      const std::size_t from = bounds[s], to = bounds[s + 1];
      if (from == to) continue;
      // The run begins at the first place that is not before it: found by
      // bisection between lo and hi, or by a walk from lo when the hint
      // is seen to fall before it.
      std::size_t lo = from, hi = to;
      if (hinted && (target < 0) == (s == 0)) {
        std::size_t h;
        if (s == 1) {
          h = first_not_below(plan_, from, hint_low);
        } else {
          const auto begin = plan_.sorted.begin();
          h = static_cast<std::size_t>(
              std::partition_point(begin + static_cast<std::ptrdiff_t>(from),
                                   begin + static_cast<std::ptrdiff_t>(to),
                                   [&](const sorted_entry& e) { return e.ratio < hint_low; }) -
              begin);
        }
        ++units;
        if (h == from || side(h - 1) < 0)
          lo = hi = h;
        else
          hi = h;
      }
      while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (side(mid) < 0)
          lo = mid + 1;
        else
          hi = mid;
        ++units;
      }
      for (std::size_t i = lo; i < to; ++i) {
        ++units;
        const int where = side(i);
        if (where < 0) continue;  // a hint that fell short
        if (where > 0) break;
        const sorted_entry& c = plan_.sorted[i];
        if (used_[c.first] || used_[c.second]) continue;
        found_.push_back(c.pair);
      }
    }
  }

  // Writes the trains of the last pairs in found_ below a running product
  // `product`, in pair number order. Adds the units of work to `units`.
  // False when the writer stopped the walk. Inline in last as above.
  [[gnu::always_inline]] bool write_found(double product, bool straight, unsigned& units) {
    if (found_.size() <= kFewCandidates) {
      // Insertion sort: the few found are in ratio order.
      for (std::size_t i = 1; i < found_.size(); ++i) {
        const std::int16_t v = found_[i];
        std::size_t h = i;
        for (; h > 0 && found_[h - 1] > v; --h) found_[h] = found_[h - 1];
        found_[h] = v;
      }
      for (std::int16_t p : found_) {
        if (!write(p, product, straight)) return false;
      }
      return true;
    }
    for (std::int16_t p : found_)
      marks_[static_cast<std::size_t>(p) >> 6] |= std::uint64_t{1} << (p & 63);
    bool go_on = true;
    for (std::size_t w = 0; w < marks_.size(); ++w) {
      std::uint64_t bits = marks_[w];
      marks_[w] = 0;
      while (bits != 0 && go_on) {
        const int bit = std::countr_zero(bits);
        bits &= bits - 1;
        go_on = write(static_cast<int>(w * 64) + bit, product, straight);
      }
    }
    if (!go_on) return false;
    units += static_cast<unsigned>(marks_.size());
    return true;
  }

  // The last level by trying every pair of free gears in pair number order.
  bool scan(double product, bool straight) {
    const bool go_on = each_free_pair([&](int p) {
      const pair_entry& e = plan_.pair[static_cast<std::size_t>(p)];
      if (!e.live) return true;
      const double ratio = ratio_with(product, straight, e.ratio);
      return !within_accuracy(percent_error(ratio, plan_.required), plan_.accuracy) ||
             write(p, product, straight);
    });
    return go_on && spend(static_cast<unsigned>(plan_.pairs) + 1);
  }

  const search_plan& plan_;
  util::chunk_writer* out_ = nullptr;
  unsigned work_ = 0;
  std::vector<unsigned char> used_;  // by gear index: held by an earlier level
  std::vector<std::uint64_t> marks_;
  std::vector<std::int16_t> found_;
  std::vector<meet_entry> batch_;
  struct met_train {
    std::uint32_t xy;
    bool last_straight;
    double ratio, error;
  };
  std::vector<met_train> met_;
  segment_text seg_[common::kMaxPairs] = {};
  // The ends of recent lines by their ratio.
  struct tail_entry {
    std::uint64_t bits = 0;
    std::uint8_t length = 0;  // 0: empty
    char text[55];
  };
  static constexpr std::size_t kTails = 1024;
  std::vector<tail_entry> tails_;
  std::string tail_;
};

train_walk::train_walk(const search_plan& plan) : walker_(std::make_unique<walker>(plan)) {}

train_walk::~train_walk() = default;

bool train_walk::run(int begin, int end, util::chunk_writer& out) {
  return walker_->run(begin, end, out);
}

double work_below_first(const search_plan& plan) {
  if (plan.meet) return std::pow(static_cast<double>(plan.live_pairs), plan.k - 3) * kMeetWork;
  return std::pow(static_cast<double>(plan.live_pairs), plan.k - 2) * kLastLevelWork;
}

}  // namespace classic
