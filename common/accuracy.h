// A train's error against the ratio wanted, and whether it is within the
// accuracy: one rule for both programs.
#ifndef TOOTHSET_COMMON_ACCURACY_H_
#define TOOTHSET_COMMON_ACCURACY_H_

#include <cmath>

namespace common {

/// The signed percent error of a train's ratio against the required one,
/// computed in exactly this order wherever an error is computed in double.
inline double percent_error(double ratio, double required) {
  return (ratio - required) * 100.0 / required;
}

/// Whether a train with percent error `e` is within `accuracy` percent: |e|
/// within it, a train exactly at the limit included. An error that is not a
/// finite number is never within.
inline bool within_accuracy(double e, double accuracy) {
  return std::isfinite(e) && std::fabs(e) <= accuracy;
}

}  // namespace common

#endif  // TOOTHSET_COMMON_ACCURACY_H_
