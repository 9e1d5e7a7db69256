// The limits both programs keep, each in one place.
#ifndef TOOTHSET_COMMON_LIMITS_H_
#define TOOTHSET_COMMON_LIMITS_H_

namespace common {

/// The most gear pairs in a train, in either program.
inline constexpr int kMaxPairs = 10;

/// The most gears the classic run's gear list holds.
inline constexpr int kMaxClassicGears = 200;

/// The most gears the front end's gear list holds, from a file or the
/// command line.
inline constexpr int kMaxFrontEndGears = 1000;

/// The most teeth of a gear the front end takes (and the most the classic
/// run's list keeps; it also keeps counts down to kMinClassicTeeth).
inline constexpr int kMaxTeeth = 32767;
inline constexpr int kMinClassicTeeth = -32768;

}  // namespace common

#endif  // TOOTHSET_COMMON_LIMITS_H_
