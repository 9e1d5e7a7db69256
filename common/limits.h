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

/// The most teeth of a gear to buy: two meshing gears of module 1 stand
/// half their teeth together apart in mm, and no two shafts of a change
/// gear train stand more than 220 mm apart on the lathes measured (the
/// largest, first to last shaft), so no gear of more teeth goes on one.
inline constexpr int kMaxCandidateTeeth = 440;
inline constexpr int kMinClassicTeeth = -32768;

}  // namespace common

#endif  // TOOTHSET_COMMON_LIMITS_H_
