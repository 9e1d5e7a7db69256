// The ratio that the change gears must give for a job, exactly where the
// job's pitches are exact (mm, TPI, decimals and fractions), otherwise as
// close as a double holds it (module and DP pitches, which involve pi).
#ifndef TOOTHSET_LATHE_TARGET_H_
#define TOOTHSET_LATHE_TARGET_H_

#include <cstdint>

namespace lathe {

/// A required ratio: exactly `num`/`den` (reduced, both > 0) when `exact`,
/// and always about `value`, which is `num`/`den` correctly rounded when
/// `exact`.
struct target_ratio {
  bool exact = false;
  std::uint64_t num = 0;
  std::uint64_t den = 1;
  double value = 0.0;
};

}  // namespace lathe

#endif  // TOOTHSET_LATHE_TARGET_H_
