// Positive quantities held exactly as 128-bit fractions where they can be,
// and the reading of decimal and fraction texts into them.
#ifndef TOOTHSET_FRONTEND_CORE_QUANTITY_H_
#define TOOTHSET_FRONTEND_CORE_QUANTITY_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace frontend {

/// The terms of an exact fraction: wide enough for any decimal of up to
/// 30 significant digits of ordinary size, and for a ratio of two of them.
using fraction_term = unsigned __int128;

/// A fraction `num`/`den` in lowest terms, `den` > 0.
struct fraction {
  fraction_term num = 0;
  fraction_term den = 1;
  friend bool operator==(const fraction&, const fraction&) = default;
};

/// `num`/`den` in lowest terms; empty when `den` is 0.
std::optional<fraction> make_fraction(fraction_term num, fraction_term den);

/// The decimal digits of `v`.
std::string term_text(fraction_term v);

/// `f` correctly rounded to a double (round to nearest, ties to even).
double to_double(const fraction& f);

/// "60/127", or "3" for a whole number.
std::string to_text(const fraction& f);

/// A positive quantity: exactly `exact_value` when `exact`, and always
/// about `value`, which is `exact_value` correctly rounded when `exact`.
struct quantity {
  bool exact = true;
  fraction exact_value{1, 1};
  double value = 1.0;
};

/// The exact quantity `f`.
quantity exactly(const fraction& f);

/// `a` times `b`, and `a` over `b`: exact when both are and the reduced
/// result fits 128 bits, otherwise computed in floating point and marked
/// inexact.
quantity times(const quantity& a, const quantity& b);
quantity over(const quantity& a, const quantity& b);

/// Why a number text was refused.
enum class number_error {
  none,
  malformed,     ///< not a decimal or a fraction of two decimals
  not_positive,  ///< 0 or negative
  not_finite,    ///< infinite or not a number ("inf", "nan")
  zero_divisor,  ///< a fraction over 0
  out_of_range,  ///< above 0 but too large or too small for a double to hold
  too_long,      ///< a decimal of more than kMaxSignificantDigits digits
};

/// The most significant digits that a decimal may have: up to them it is
/// held exactly (a longer text would be silently rounded).
inline constexpr int kMaxSignificantDigits = 30;

/// A number text read: `value` is set when `error` is none.
struct number_reading {
  number_error error = number_error::none;
  quantity value;
};

/// Reads a positive decimal ("0.472441", "20", ".5") or a fraction of two
/// decimals ("127/60", "20/40"), the whole of `text`. A decimal has at most
/// kMaxSignificantDigits significant digits (from its first nonzero digit
/// to its last; `too_long` otherwise) and is the exact decimal it spells
/// (0.472441 is 472441/1000000); only one whose fraction outgrows 128 bits
/// (such as 1 followed by 60 zeros) is read as the nearest double, marked
/// inexact. A number that no normal double holds is `out_of_range`.
number_reading read_number(std::string_view text);

/// Reads a number as a plate or a thread table prints it: what read_number
/// takes, or a mixed number, a whole number, '-' and a fraction under 1
/// ("3-1/4", exactly 13/4), the whole of `text`. A text with a '-' that is
/// no mixed number is `malformed`.
number_reading read_mixed_number(std::string_view text);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_QUANTITY_H_
