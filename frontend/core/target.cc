/*
 * Turns a wanted ratio, or a thread to be cut with a given leadscrew, into the target for the gear
 * train by dividing out the fixed ratio. pitch_cut goes the other way: it multiplies fixed ratio
 * and leadscrew back in and converts the length to the unit asked for.
 */
#include "frontend/core/target.h"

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

}  // namespace frontend
