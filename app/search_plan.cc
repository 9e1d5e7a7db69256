#include "app/search_plan.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace toothset {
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
      plan.pair.push_back(e);
      if (e.live) {
        plan.sorted.push_back({e.ratio, static_cast<std::int16_t>(number), e.first, e.second});
        ++plan.live_pairs;
      }
    }
  }
  std::sort(plan.sorted.begin(), plan.sorted.end(),
            [](const sorted_entry& x, const sorted_entry& y) { return x.ratio < y.ratio; });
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

}  // namespace toothset
