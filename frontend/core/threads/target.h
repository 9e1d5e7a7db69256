// The ratio that the change gears must give for a job, exactly where the
// job's pitches are exact (mm, TPI, decimals and fractions), otherwise as
// close as a double holds it (module and DP pitches, which involve pi).
#ifndef TOOTHSET_FRONTEND_CORE_THREADS_TARGET_H_
#define TOOTHSET_FRONTEND_CORE_THREADS_TARGET_H_

#include <cstdint>
#include <vector>

#include "frontend/core/quantity.h"
#include "frontend/core/threads/pitch.h"

namespace frontend {

/// A required ratio: exactly `num`/`den` (reduced, both > 0) when `exact`,
/// and always about `value`, which is `num`/`den` correctly rounded when
/// `exact`.
struct target_ratio {
  bool exact = false;
  fraction_term num = 0;
  fraction_term den = 1;
  double value = 0.0;
};

/// The ratio that the change gears must give for the overall ratio `ratio`
/// behind the fixed gearing `fixed`: `ratio` / `fixed`. Exact when both are
/// and the result fits 128 bits; otherwise inexact, from floating point.
target_ratio ratio_target(const quantity& ratio, const quantity& fixed);

/// The ratio that the change gears must give to cut `thread` with the
/// leadscrew `leadscrew` behind the fixed gearing `fixed`: the thread's
/// pitch over the leadscrew's, both in mm, over `fixed`. Exact for mm and
/// TPI pitches (1 inch = 25.4 mm) unless the fraction outgrows 128 bits;
/// inexact for module and DP pitches.
target_ratio thread_target(const pitch& thread, const pitch& leadscrew, const quantity& fixed);

/// The pitch, in the unit of `thread`, that a train of ratio `train_ratio`
/// cuts with `leadscrew` behind `fixed`.
double pitch_cut(double train_ratio, pitch_unit unit, const pitch& leadscrew,
                 const quantity& fixed);

/// The ratio of a train, the product of `drivers`' teeth over that of
/// `driven`'s: exact unless the fraction outgrows 64 bits.
quantity train_ratio(const std::vector<int>& drivers, const std::vector<int>& driven);

/// The pitch, in `unit`, that a train of ratio `train_ratio` cuts with
/// `leadscrew` behind `fixed`, correctly rounded from the exact pitch when
/// all three are exact and the unit is mm or TPI (56 TPI is 56, never
/// 56.00000000000001); otherwise as the double overload computes it.
double pitch_cut(const quantity& train_ratio, pitch_unit unit, const pitch& leadscrew,
                 const quantity& fixed);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_THREADS_TARGET_H_
