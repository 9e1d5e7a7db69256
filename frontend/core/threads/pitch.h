// Thread and leadscrew pitches as the machinist writes them: "1.5mm",
// "20tpi", "8 TPI", "module1.5", "dp16".
#ifndef TOOTHSET_FRONTEND_CORE_THREADS_PITCH_H_
#define TOOTHSET_FRONTEND_CORE_THREADS_PITCH_H_

#include <string>
#include <string_view>

#include "frontend/core/quantity.h"

namespace frontend {

/// How a pitch is given.
enum class pitch_unit {
  mm,      ///< millimetres from one thread to the next
  tpi,     ///< threads per inch
  module,  ///< a worm of module m: pi x m mm
  dp,      ///< a worm of diametral pitch DP: pi / DP inch
};

/// A pitch: `amount` in `unit`.
struct pitch {
  pitch_unit unit = pitch_unit::mm;
  quantity amount;
};

/// Why a pitch text was refused.
enum class pitch_error {
  none,
  malformed,     ///< no number where one belongs, or an unknown unit
  no_unit,       ///< a number alone
  not_positive,  ///< 0 or negative
  not_finite,    ///< infinite or not a number
  zero_divisor,  ///< a fraction over 0
  not_allowed,   ///< a unit that this use does not take (a module leadscrew)
  out_of_range,  ///< too large or too small for a double to hold
  too_long,      ///< more significant digits than a number may have
};

/// A pitch text read: `value` is set when `error` is none.
struct pitch_reading {
  pitch_error error = pitch_error::none;
  pitch value;
};

/// Reads a pitch: a number (a decimal or a fraction, as read_number takes
/// it, or a mixed number "3-1/4" as read_mixed_number does) followed by "mm"
/// or "tpi", or "module" or "dp" followed or preceded by a number ("dp16",
/// "16DP").
/// A blank may stand between number and unit; units in any case. With
/// `lengths_only`, module and DP pitches are refused (`not_allowed`).
pitch_reading read_pitch(std::string_view text, bool lengths_only = false);

/// The pitch as a length in mm: exact for mm and TPI (1 inch = 25.4 mm),
/// computed in floating point for module and DP, which involve pi.
quantity pitch_in_mm(const pitch& p);

/// The amount in `unit` of a pitch `mm` millimetres long: the inverse of
/// pitch_in_mm, in floating point.
double amount_from_mm(pitch_unit unit, double mm);

/// The unit's name as the program shows it: "mm", "tpi", "module", "dp".
const char* unit_name(pitch_unit unit);

/// The pitch as the program shows it: "1.5 mm", "20 tpi", "module 1.5",
/// "dp 16" (a fraction stays a fraction; an inexact amount as a decimal).
std::string describe(const pitch& p);

/// An amount as shown: the shortest decimal that is exactly it where there
/// is one of up to kMaxSignificantDigits digits after the point, else the
/// fraction; an inexact
/// amount with 10 significant digits.
std::string amount_text(const quantity& q);

/// The lead of a thread of `starts` starts (at least 1) of pitch `p`: the
/// length it advances in one turn, `starts` pitches, in the unit of `p`
/// (for TPI and DP, whose amounts are counts per length, the amount over
/// `starts`).
pitch lead_of(const pitch& p, int starts);

/// A pitch as the command line takes it: "1.5mm", "20tpi", "module1.5".
std::string compact_pitch(const pitch& p);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_THREADS_PITCH_H_
