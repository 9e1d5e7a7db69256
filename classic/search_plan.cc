#include "classic/search_plan.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace classic {
namespace {

// The doubles in their order, as integers: -0.0 and 0.0 are both 0.
std::int64_t place_of(double x) {
  const auto bits = std::bit_cast<std::int64_t>(x);
  return bits >= 0 ? bits : -(bits & std::numeric_limits<std::int64_t>::max());
}

double double_at(std::int64_t place) {
  if (place >= 0) return std::bit_cast<double>(place);
  return std::bit_cast<double>(static_cast<std::uint64_t>(-place) | (std::uint64_t{1} << 63));
}

}  // namespace

// The finite train ratios that a search accepts, from `low` to `high`.
//
// The percent error is a monotone function of the train's ratio: it
// subtracts the required ratio, multiplies by 100 and divides by the
// required ratio, and rounding keeps each step monotone. An accepted error
// lies between -accuracy and accuracy, so the accepted ratios are one run
// of the doubles in their order; its ends are found by bisection over all
// finite doubles with the acceptance test itself. So a ratio x is accepted
// exactly when low <= x <= high. Needs a finite required ratio that is
// not 0, and an accuracy that is not a NaN.
void accepted_ratios(double required, double accuracy, double& low, double& high) {
  const double lowest = -accuracy;  // below this an error is too low
  // -1 below the accepted ratios, 0 among them, 1 above; never falls.
  const auto where = [&](std::int64_t place) {
    const double e = percent_error(double_at(place), required);
    const int side = e < lowest ? -1 : within_accuracy(e, accuracy) ? 0 : 1;
    return required > 0 ? side : -side;
  };
  // The first place from which `where` is at least `side`.
  const auto first = [&](int side) {
    std::int64_t lo = place_of(-std::numeric_limits<double>::max());
    std::int64_t hi = place_of(std::numeric_limits<double>::max()) + 1;
    while (lo < hi) {
      const std::int64_t mid =
          lo + static_cast<std::int64_t>(
                   (static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo)) / 2);
      if (where(mid) < side)
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  };
  const std::int64_t from = first(0), to = first(1) - 1;
  low = double_at(from);
  high = from <= to ? double_at(to) : -std::numeric_limits<double>::infinity();
}

// For positive doubles: a key that never falls as the value rises.
std::uint64_t bucket_key(double x) { return std::bit_cast<std::uint64_t>(x) >> 41; }

namespace {

// Rough units of work (about one floating-point evaluation each) that
// making and sorting the list costs for one suffix, and that the last two
// levels cost below a prefix when met in the middle.
constexpr double kSortWork = 80;
constexpr double kMeetWork = 60;
// As in the walk: what one last level costs.
constexpr double kLastWork = 30;

tooth_text text_of(std::int16_t teeth) {
  tooth_text t{};
  t.length =
      static_cast<std::uint8_t>(std::to_chars(t.text, t.text + sizeof t.text, teeth).ptr - t.text);
  return t;
}

// The bucket of a positive key, at the list's steps.
std::uint64_t suffix_bucket_key(const suffix_list& list, double x) {
  return std::bit_cast<std::uint64_t>(x) >> list.bucket_shift;
}

// A suffix while the list is sorted: its key's bits in an order that
// follows the key's, and its pairs.
struct suffix_entry {
  std::uint64_t order;
  std::uint32_t pairs;
};

std::uint64_t order_of(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  return bits >> 63 ? ~bits : bits | (std::uint64_t{1} << 63);
}

double key_of(std::uint64_t order) {
  return std::bit_cast<double>(order >> 63 ? order & ~(std::uint64_t{1} << 63) : ~order);
}

// Sorts `v` by the 64-bit `key` of each entry, a digit of 11 bits at a
// time from the lowest (a pass that all entries would go through unmoved is
// left out).
template <class T, class Key>
bool radix_sort(
    std::vector<T>& v, Key key, const stop_poll& stop = [] { return false; }) {
  constexpr int kDigit = 11, kPasses = 6;
  constexpr std::size_t kValues = std::size_t{1} << kDigit;
  std::vector<std::size_t> count(kValues * kPasses, 0);
  for (const T& e : v) {
    const std::uint64_t k = key(e);
    for (int pass = 0; pass < kPasses; ++pass)
      ++count[pass * kValues + ((k >> (pass * kDigit)) & (kValues - 1))];
  }
  std::vector<T> other(v.size());
  for (int pass = 0; pass < kPasses; ++pass) {
    std::size_t* c = &count[pass * kValues];
    if (std::find(c, c + kValues, v.size()) != c + kValues) continue;
    if (stop()) return false;
    std::size_t at = 0;
    for (std::size_t d = 0; d < kValues; ++d) {
      const std::size_t n = c[d];
      c[d] = at;
      at += n;
    }
    for (const T& e : v) other[c[(key(e) >> (pass * kDigit)) & (kValues - 1)]++] = e;
    v.swap(other);
  }
  return true;
}

// False when `stop` said stop.
bool sort_suffixes(std::vector<suffix_entry>& all, suffix_list& list, const stop_poll& stop) {
  if (!radix_sort(
          all, [](const suffix_entry& e) { return e.order; }, stop) ||
      stop())
    return false;
  list.key.resize(all.size());
  list.pairs.resize(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    list.key[i] = key_of(all[i].order);
    list.pairs[i] = all[i].pairs;
  }
  // Given back before the index takes its memory.
  std::vector<suffix_entry>().swap(all);
  list.negative_end = static_cast<std::size_t>(
      std::partition_point(list.key.begin(), list.key.end(), [](double x) { return x < 0; }) -
      list.key.begin());
  if (list.negative_end < list.key.size()) {
    // Steps of 1/8192 of a binade, or coarser until there are no more
    // buckets than keys.
    const auto bits = [&](std::size_t i) { return std::bit_cast<std::uint64_t>(list.key[i]); };
    const std::uint64_t most = list.key.size() - list.negative_end + 64;
    list.bucket_shift = 39;
    while (list.bucket_shift < 63 && (bits(list.key.size() - 1) >> list.bucket_shift) -
                                             (bits(list.negative_end) >> list.bucket_shift) >=
                                         most)
      ++list.bucket_shift;
    list.first_bucket = suffix_bucket_key(list, list.key[list.negative_end]);
    const std::uint64_t buckets = suffix_bucket_key(list, list.key.back()) - list.first_bucket + 1;
    list.bucket_start.reserve(buckets);
    std::size_t i = list.negative_end;
    for (std::uint64_t b = 0; b < buckets; ++b) {
      while (suffix_bucket_key(list, list.key[i]) - list.first_bucket < b) ++i;
      list.bucket_start.push_back(static_cast<std::uint32_t>(i));
    }
  }
  return true;
}

// Makes the filter of a sorted list for a search that looks up about
// `lookups` windows, which bounds the filter too (a filter larger than
// that costs more than it saves).
void make_filter(suffix_list& list, double lookups) {
  list.filter.clear();
  list.filter.shrink_to_fit();
  list.filter_shift = 63;
  list.filter_first = list.filter_steps = 0;
  if (list.negative_end < list.key.size()) {
    const auto bits = [&](std::size_t i) { return std::bit_cast<std::uint64_t>(list.key[i]); };
    // The filter: steps of 2^-kFinest of a binade, or coarser until there
    // are no more than kStepsPerKey for each key, nor kStepsPerLookup for
    // each lookup, nor kMostSteps (8 MB).
    constexpr int kFinest = 26;
    constexpr double kStepsPerKey = 256, kStepsPerLookup = 4, kMostSteps = 1 << 26;
    const auto filter_steps = static_cast<std::uint64_t>(std::max(
        4096.0,
        std::min({kMostSteps, kStepsPerLookup * lookups,
                  kStepsPerKey * static_cast<double>(list.key.size() - list.negative_end)})));
    // Only where the windows far outnumber the keys: else most windows
    // hold keys, or there are too few to be worth it.
    constexpr double kLookupsPerKey = 16;
    if (lookups < kLookupsPerKey * static_cast<double>(list.key.size() - list.negative_end)) return;
    list.filter_shift = 52 - kFinest;
    while (list.filter_shift < 63 && (bits(list.key.size() - 1) >> list.filter_shift) -
                                             (bits(list.negative_end) >> list.filter_shift) >=
                                         filter_steps)
      ++list.filter_shift;
    list.filter_first = bits(list.negative_end) >> list.filter_shift;
    list.filter_steps = (bits(list.key.size() - 1) >> list.filter_shift) - list.filter_first + 1;
    list.filter.assign((list.filter_steps + 63) / 64, 0);
    for (std::size_t k = list.negative_end; k < list.key.size(); ++k) {
      const std::uint64_t step = (bits(k) >> list.filter_shift) - list.filter_first;
      list.filter[step >> 6] |= std::uint64_t{1} << (step & 63);
    }
  }
}

// The ordered pairs of live pairs that share no gear.
std::size_t suffix_count(const search_plan& plan) {
  std::vector<std::size_t> degree(static_cast<std::size_t>(plan.n), 0);
  for (const sorted_entry& e : plan.sorted) {
    ++degree[static_cast<std::size_t>(e.first)];
    ++degree[static_cast<std::size_t>(e.second)];
  }
  std::size_t count = 0;
  for (const sorted_entry& e : plan.sorted)
    count += plan.live_pairs + 1 - degree[static_cast<std::size_t>(e.first)] -
             degree[static_cast<std::size_t>(e.second)];
  return count;
}

}  // namespace

namespace {

bool same_gears(const gear_list& a, const gear_list& b) {
  return a.count == b.count && std::equal(a.teeth, a.teeth + std::max<int>(a.count, 0), b.teeth);
}

}  // namespace

void keep_suffixes(search_plan& plan, const gear_list& gears, suffix_memo& memo) {
  if (!plan.meet) return;
  memo.suffixes = std::move(plan.suffixes);
  memo.suffixes.filter = {};
  memo.gears = gears;
  memo.holds = true;
  plan.meet = false;
}

bool plan_meeting(search_plan& plan, meet_mode mode, unsigned threads, const stop_poll& stop,
                  const gear_list* gears, suffix_memo* memo) {
  // The windows of keys are worked out from the accepted ratios, which
  // must not hold 0.
  if (mode == meet_mode::never || plan.k < 3 || !(plan.low_ratio > 0 || plan.high_ratio < 0))
    return true;
  const std::size_t count = suffix_count(plan);
  if (count == 0 || count > kMaxSuffixes) return true;
  const bool remembered = memo && gears && memo->holds && same_gears(memo->gears, *gears);
  const double lookups = std::pow(static_cast<double>(plan.live_pairs), std::max(plan.k - 2, 0));
  if (mode == meet_mode::automatic) {
    const double live = static_cast<double>(plan.live_pairs);
    const double prefixes = std::pow(live, plan.k - 2);
    const double shared = std::max(1u, threads);
    const double walked = prefixes * live * kLastWork / shared;
    const double sorting = remembered ? 0 : static_cast<double>(count) * kSortWork;
    const double met = sorting + prefixes * kMeetWork / shared;
    if (met >= walked) return true;
  }
  if (remembered) {
    plan.suffixes = std::move(memo->suffixes);
    memo->holds = false;
    make_filter(plan.suffixes, lookups);
    plan.meet = true;
    return true;
  }
  std::vector<suffix_entry> all;
  all.reserve(2 * count);
  for (const sorted_entry& x : plan.sorted) {
    for (const sorted_entry& y : plan.sorted) {
      if (x.first == y.first || x.first == y.second || x.second == y.first || x.second == y.second)
        continue;
      const std::uint32_t xy = static_cast<std::uint32_t>(x.pair) << 16 |
                               static_cast<std::uint32_t>(static_cast<std::uint16_t>(y.pair));
      all.push_back({order_of(x.ratio * y.ratio), xy});
      all.push_back({order_of(x.ratio / y.ratio), xy | suffix_list::kQuotient});
    }
  }
  if (stop() || !sort_suffixes(all, plan.suffixes, stop)) {
    plan.suffixes = suffix_list{};
    return false;
  }
  make_filter(plan.suffixes, lookups);
  plan.meet = true;
  return true;
}

void key_range(const suffix_list& list, double x, std::size_t& from, std::size_t& to) {
  const std::size_t size = list.key.size();
  from = 0;
  to = size;
  if (x > 0 && list.negative_end < size) {
    const std::uint64_t b = suffix_bucket_key(list, x);
    if (b < list.first_bucket) {
      from = to = list.negative_end;
    } else if (b - list.first_bucket >= list.bucket_start.size()) {
      from = size;
    } else {
      const std::size_t at = b - list.first_bucket;
      from = list.bucket_start[at];
      if (at + 1 < list.bucket_start.size()) to = list.bucket_start[at + 1];
    }
  }
}

const std::uint32_t* bucket_of(const suffix_list& list, double x) {
  if (!(x > 0) || list.negative_end >= list.key.size()) return nullptr;
  const std::uint64_t b = suffix_bucket_key(list, x);
  if (b < list.first_bucket || b - list.first_bucket >= list.bucket_start.size()) return nullptr;
  return &list.bucket_start[b - list.first_bucket];
}

std::size_t first_key_not_below(const suffix_list& list, double x, std::size_t from,
                                std::size_t to) {
  return static_cast<std::size_t>(
      std::lower_bound(list.key.begin() + static_cast<std::ptrdiff_t>(from),
                       list.key.begin() + static_cast<std::ptrdiff_t>(to), x) -
      list.key.begin());
}

search_plan make_plan(const gear_list& gears, const run_settings& settings, int k, bool bisect) {
  search_plan plan;
  plan.n = gears.count;
  plan.k = k;
  plan.pairs = pair_count(gears);
  plan.required = settings.required_ratio;
  plan.accuracy = settings.accuracy;
  plan.bisect = bisect;
  accepted_ratios(plan.required, plan.accuracy, plan.low_ratio, plan.high_ratio);
  plan.pair.reserve(static_cast<std::size_t>(plan.pairs));
  plan.teeth_text.reserve(static_cast<std::size_t>(plan.n));
  for (int a = 0; a < plan.n; ++a) plan.teeth_text.push_back(text_of(gears.teeth[a]));
  plan.row_base.resize(static_cast<std::size_t>(plan.n));
  int number = 0;
  for (int a = 0; a < plan.n; ++a) {
    plan.row_base[static_cast<std::size_t>(a)] = number - a - 1;
    for (int b = a + 1; b < plan.n; ++b, ++number) {
      pair_entry e;
      e.first = static_cast<std::int16_t>(a);
      e.second = static_cast<std::int16_t>(b);
      e.t1 = gears.teeth[a];
      e.t2 = gears.teeth[b];
      e.live = e.t1 != 0 && e.t2 != 0;
      e.ratio = e.live ? static_cast<double>(e.t1) / static_cast<double>(e.t2) : 0.0;
      if (e.ratio == 1.0) e.live = false;
      e.inverse = e.live ? 1.0 / e.ratio : 0.0;
      plan.pair.push_back(e);
      if (e.live) {
        plan.sorted.push_back({e.ratio, static_cast<std::int16_t>(number), e.first, e.second});
        ++plan.live_pairs;
      }
    }
  }
  // By ratio; pairs of the same ratio in any order.
  radix_sort(plan.sorted, [](const sorted_entry& e) { return order_of(e.ratio); });
  plan.negative_end = static_cast<std::size_t>(
      std::partition_point(plan.sorted.begin(), plan.sorted.end(),
                           [](const sorted_entry& e) { return e.ratio < 0; }) -
      plan.sorted.begin());
  if (plan.negative_end < plan.sorted.size()) {
    plan.first_bucket = bucket_key(plan.sorted[plan.negative_end].ratio);
    const std::uint64_t buckets = bucket_key(plan.sorted.back().ratio) - plan.first_bucket + 1;
    plan.bucket_start.reserve(buckets);
    std::size_t i = plan.negative_end;
    for (std::uint64_t b = 0; b < buckets; ++b) {
      while (bucket_key(plan.sorted[i].ratio) - plan.first_bucket < b) ++i;
      plan.bucket_start.push_back(static_cast<std::uint32_t>(i));
    }
  }
  return plan;
}

// The first place in `plan.sorted`, from `from` on, whose ratio is not
// below the positive `x`.
std::size_t first_not_below(const search_plan& plan, std::size_t from, double x) {
  const std::uint64_t key = bucket_key(x);
  std::size_t i;
  if (key < plan.first_bucket)
    i = from;
  else if (key - plan.first_bucket >= plan.bucket_start.size())
    i = plan.sorted.size();
  else
    i = plan.bucket_start[key - plan.first_bucket];
  while (i < plan.sorted.size() && plan.sorted[i].ratio < x) ++i;
  return i;
}

// Whether no train can be accepted whatever its ratio. Every product of
// pair ratios is finite and not 0 (tooth counts are 16-bit), so with a
// required ratio of 0, infinite or not a number the error is never finite,
// and a negative or not-a-number accuracy is never met.
bool accepts_nothing(const run_settings& s) {
  return !std::isfinite(s.required_ratio) || s.required_ratio == 0.0 || !(s.accuracy >= 0.0);
}

}  // namespace classic
