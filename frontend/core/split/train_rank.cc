/*
 * Turns a target into wide integers or a double, scores trains against it and puts them in order.
 * Exact targets are decided by cross-multiplied integers, so rounding never settles a rank; the
 * others go by percent error. A train passes through score_train first. For an exact target
 * settle_error then fills abs_error, which ranks_before does not read, so a candidate can be
 * ranked and dropped before that division.
 */
#include "frontend/core/split/train_rank.h"

#include <cmath>
#include <stdexcept>

#include "common/accuracy.h"

namespace frontend {
namespace {

wide_uint product(const int* teeth, int pairs) {
  wide_uint p(1);
  for (int i = 0; i < pairs; ++i) p = mul(p, static_cast<std::uint64_t>(teeth[i]));
  return p;
}

wide_uint wide_of(fraction_term v) {
  // The cast keeps the low 64 bits; the high ones go into the next limb.
  wide_uint w(static_cast<std::uint64_t>(v));
  w.limb[1] = static_cast<std::uint64_t>(v >> 64);
  return w;
}

}  // namespace

rank_target make_rank_target(const target_ratio& target) {
  rank_target r;
  r.exact = target.exact;
  if (target.exact) {
    if (target.num == 0 || target.den == 0)
      throw std::invalid_argument("target ratio: a zero term");
    r.num = wide_of(target.num);
    r.den = wide_of(target.den);
    // The searches estimate with this double even for exact targets; ranking does not use it then.
    r.value = quotient(r.num, r.den);
  } else {
    // NaN would pass the comparison with zero, hence the separate finiteness test.
    if (!std::isfinite(target.value) || target.value <= 0.0)
      throw std::invalid_argument("target ratio: not a finite positive number");
    r.value = target.value;
  }
  return r;
}

scored_train score_train(const rank_target& target, const int* drivers, const int* driven,
                         int pairs) {
  scored_train t;
  t.pairs = pairs;
  for (int i = 0; i < pairs; ++i) {
    t.drivers[i] = drivers[i];
    t.driven[i] = driven[i];
    t.teeth_total += drivers[i] + driven[i];
  }
  t.pd = product(drivers, pairs);
  t.pv = product(driven, pairs);
  if (target.exact) {
    // 40/61 against 2/3 gives 120 and 122: below, with gap 2 and error 2/122, about 1.64 %.
    const wide_uint lhs = mul(t.pd, target.den);
    const wide_uint rhs = mul(t.pv, target.num);
    t.below = compare(lhs, rhs) < 0;
    t.gap = t.below ? sub(rhs, lhs) : sub(lhs, rhs);
  } else {
    const double ratio = quotient(t.pd, t.pv);
    t.error_percent = common::percent_error(ratio, target.value);
    // Against a target near the top of the double range the product with
    // 100 overflows where the error itself is about -100 %.
    if (!std::isfinite(t.error_percent))
      t.error_percent = static_cast<double>((static_cast<long double>(ratio) - target.value) *
                                            100.0L / target.value);
    t.abs_error = std::fabs(t.error_percent) / 100.0;
  }
  return t;
}

void settle_error(const rank_target& target, scored_train& t) {
  if (target.exact) t.abs_error = quotient(t.gap, mul(target.num, t.pv));
}

bool ranks_before(const rank_target& target, const scored_train& a, const scored_train& b) {
  if (target.exact) {
    // gap_a / (num pv_a) against gap_b / (num pv_b).
    const int c = compare(mul(a.gap, b.pv), mul(b.gap, a.pv));
    // The common factor num cancels. Gap 2 over 61 against gap 3 over 100 compares 200 with 183,
    // so b comes first.
    if (c != 0) return c < 0;
  } else {
    const double ea = std::fabs(a.error_percent);
    const double eb = std::fabs(b.error_percent);
    if (ea != eb) return ea < eb;
  }
  if (a.pairs != b.pairs) return a.pairs < b.pairs;
  if (a.idlers != b.idlers) return a.idlers < b.idlers;
  if (a.room_tenths != b.room_tenths) return a.room_tenths > b.room_tenths;
  if (a.teeth_total != b.teeth_total) return a.teeth_total < b.teeth_total;
  // Both trains have the same number of pairs by now, so one bound serves both arrays.
  for (int i = 0; i < a.pairs; ++i)
    if (a.drivers[i] != b.drivers[i]) return a.drivers[i] < b.drivers[i];
  for (int i = 0; i < a.pairs; ++i)
    if (a.driven[i] != b.driven[i]) return a.driven[i] < b.driven[i];
  // Equal trains must give false: the heap and sort algorithms need a strict order.
  return false;
}

train to_train(const rank_target& target, const scored_train& t) {
  train r;
  r.drivers.assign(t.drivers.begin(), t.drivers.begin() + t.pairs);
  r.driven.assign(t.driven.begin(), t.driven.begin() + t.pairs);
  r.ratio = quotient(t.pd, t.pv);
  if (target.exact) {
    // Scaling the integer gap before dividing avoids a second rounding.
    const double e = quotient(mul(t.gap, 100), mul(target.num, t.pv));
    r.error_percent = t.below ? -e : e;
    r.exact = is_zero(t.gap);
  } else {
    r.error_percent = t.error_percent;
  }
  return r;
}

}  // namespace frontend
