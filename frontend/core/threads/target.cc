/*
 * Computes the ratio a gear train must reach, the ratio a given train has, and the pitch that
 * train then cuts. Targets divide out the leadscrew and the fixed ratio; pitch_cut multiplies them
 * back in. Fractions are carried as far as they fit, with floating point as the fallback.
 */
#include "frontend/core/threads/target.h"

#include <optional>

namespace frontend {
namespace {

target_ratio from_quantity(const quantity& q) {
  target_ratio t;
  t.exact = q.exact;
  if (q.exact) {
    t.num = q.exact_value.num;
    t.den = q.exact_value.den;
  }
  t.value = q.value;
  return t;
}

}  // namespace

target_ratio ratio_target(const quantity& ratio, const quantity& fixed) {
  return from_quantity(over(ratio, fixed));
}

target_ratio thread_target(const pitch& thread, const pitch& leadscrew, const quantity& fixed) {
  return from_quantity(over(over(pitch_in_mm(thread), pitch_in_mm(leadscrew)), fixed));
}

double pitch_cut(double train_ratio, pitch_unit unit, const pitch& leadscrew,
                 const quantity& fixed) {
  const long double mm =
      static_cast<long double>(train_ratio) * fixed.value * pitch_in_mm(leadscrew).value;
  return amount_from_mm(unit, static_cast<double>(mm));
}

// Pairs the lists by position; extra entries in the longer one are ignored, and empty lists give
// exactly 1.
quantity train_ratio(const std::vector<int>& drivers, const std::vector<int>& driven) {
  unsigned __int128 num = 1, den = 1;
  double value = 1.0;
  bool fits = true;
  // With both terms below 2^64, multiplying by one more tooth count cannot overflow 128 bits.
  constexpr unsigned __int128 kRoom = static_cast<unsigned __int128>(1) << 64;
  for (size_t i = 0; i < drivers.size() && i < driven.size(); ++i) {
    value *= static_cast<double>(drivers[i]) / static_cast<double>(driven[i]);
    // Once exactness is lost it stays lost, but `value` goes on collecting each pair for the
    // floating-point result.
    if (!fits || drivers[i] <= 0 || driven[i] <= 0) {
      fits = false;
      continue;
    }
    num *= static_cast<unsigned>(drivers[i]);
    den *= static_cast<unsigned>(driven[i]);
    // Reduced as it grows, so that long trains of small gears stay exact.
    if (const std::optional<fraction> f = make_fraction(num, den)) {
      num = f->num;
      den = f->den;
    }
    if (num >= kRoom || den >= kRoom) fits = false;
  }
  if (fits) {
    if (const std::optional<fraction> f = make_fraction(num, den)) return exactly(*f);
  }
  quantity q;
  q.exact = false;
  q.value = value;
  return q;
}

// Train 1/2, fixed 1 and an 8 tpi leadscrew give 127/80 mm, and 127/5 over that is exactly 16 tpi.
// Module, DP and inexact products go to the overload taking a double.
double pitch_cut(const quantity& train_ratio, pitch_unit unit, const pitch& leadscrew,
                 const quantity& fixed) {
  const quantity mm = times(times(train_ratio, fixed), pitch_in_mm(leadscrew));
  if (mm.exact && unit == pitch_unit::mm) return mm.value;
  if (mm.exact && unit == pitch_unit::tpi) {
    const quantity tpi = over(exactly({127, 5}), mm);
    if (tpi.exact) return tpi.value;
  }
  return pitch_cut(train_ratio.value, unit, leadscrew, fixed);
}

}  // namespace frontend
