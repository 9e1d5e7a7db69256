/*
 * Turns pitch texts into a unit with an amount, and converts and prints such pitches. Reading
 * finds the unit word at one end of the text, hands the rest to the number readers and maps their
 * errors onto pitch errors. Amounts stay exact fractions as long as the arithmetic allows; pi
 * forces module and DP lengths into floating point. Both text forms of a pitch share amount_text
 * for the number and unit_name for the unit. The functions keep no state between calls.
 */
#include "frontend/core/threads/pitch.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "util/text.h"

namespace frontend {
namespace {

using util::ends_with_ignoring_case;
using util::starts_with_ignoring_case;

std::string_view without_blanks_at_end(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string_view without_blanks_at_start(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// One to one by name. The errors no_unit and not_allowed have no counterpart among number errors;
// read_pitch sets them itself.
pitch_error from_number_error(number_error e) {
  switch (e) {
    case number_error::none:
      return pitch_error::none;
    case number_error::malformed:
      return pitch_error::malformed;
    case number_error::not_positive:
      return pitch_error::not_positive;
    case number_error::not_finite:
      return pitch_error::not_finite;
    case number_error::zero_divisor:
      return pitch_error::zero_divisor;
    case number_error::out_of_range:
      return pitch_error::out_of_range;
    case number_error::too_long:
      return pitch_error::too_long;
  }
  return pitch_error::malformed;
}

// 25.4 mm, the inch.
const quantity kInch = exactly(fraction{127, 5});

}  // namespace

// The amount is set only at the very end, so after an error `value` may already carry the unit
// found but no amount.
pitch_reading read_pitch(std::string_view text, bool lengths_only) {
  pitch_reading r;
  struct unit_word {
    std::string_view word;
    pitch_unit unit;
    bool before;  // the word comes before the number
  };
  // The first match wins and later entries are not tried, even if the number then proves bad. Only
  // blanks between number and unit are stripped, so a text with a blank after a trailing unit word
  // does not match it.
  static constexpr unit_word kUnits[] = {
      {"mm", pitch_unit::mm, false},
      {"tpi", pitch_unit::tpi, false},
      {"module", pitch_unit::module, true},
      {"dp", pitch_unit::dp, true},
      // As a worm's pitch is also written: "16DP", "1.5 module".
      {"module", pitch_unit::module, false},
      {"dp", pitch_unit::dp, false},
  };
  std::string_view number;
  bool found = false;
  for (const unit_word& u : kUnits) {
    if (u.before ? starts_with_ignoring_case(text, u.word)
                 : ends_with_ignoring_case(text, u.word)) {
      number = u.before ? without_blanks_at_start(text.substr(u.word.size()))
                        : without_blanks_at_end(text.substr(0, text.size() - u.word.size()));
      r.value.unit = u.unit;
      found = true;
      break;
    }
  }
  // The number is read here only to choose the error: a number refused for any reason but
  // malformed still reports no_unit.
  if (!found) {
    // A number alone lacks its unit; anything else is no pitch.
    r.error = read_number(text).error == number_error::malformed ? pitch_error::malformed
                                                                 : pitch_error::no_unit;
    return r;
  }
  // A plate prints "3-1/4 tpi"; a designation's dash ("1/4-20") has no unit.
  const bool lengths = r.value.unit == pitch_unit::mm || r.value.unit == pitch_unit::tpi;
  const number_reading n = lengths ? read_mixed_number(number) : read_number(number);
  r.error = from_number_error(n.error);
  if (r.error != pitch_error::none) return r;
  // Checked after the number, so a bad number is reported ahead of a unit that is not allowed.
  if (lengths_only && (r.value.unit == pitch_unit::module || r.value.unit == pitch_unit::dp)) {
    r.error = pitch_error::not_allowed;
    return r;
  }
  r.value.amount = n.value;
  return r;
}

// For tpi the inch is divided by the count: 20 tpi gives (127/5)/20 = 127/100, exactly 1.27 mm.
// For module and DP the product is formed in long double and rounded to double at the end.
quantity pitch_in_mm(const pitch& p) {
  quantity q;
  q.exact = false;
  switch (p.unit) {
    case pitch_unit::mm:
      return p.amount;
    case pitch_unit::tpi:
      return over(kInch, p.amount);
    case pitch_unit::module:
      q.value = static_cast<double>(std::numbers::pi_v<long double> * p.amount.value);
      return q;
    case pitch_unit::dp:
      q.value = static_cast<double>(std::numbers::pi_v<long double> * 25.4L / p.amount.value);
      return q;
  }
  return q;
}

// tpi and dp are counts per length, so `mm` is the divisor there and must not be 0: 1.27 mm gives
// 25.4/1.27, about 20 tpi.
double amount_from_mm(pitch_unit unit, double mm) {
  const long double m = mm;
  switch (unit) {
    case pitch_unit::mm:
      return mm;
    case pitch_unit::tpi:
      return static_cast<double>(25.4L / m);
    case pitch_unit::module:
      return static_cast<double>(m / std::numbers::pi_v<long double>);
    case pitch_unit::dp:
      return static_cast<double>(std::numbers::pi_v<long double> * 25.4L / m);
  }
  return mm;
}

const char* unit_name(pitch_unit unit) {
  switch (unit) {
    case pitch_unit::mm:
      return "mm";
    case pitch_unit::tpi:
      return "tpi";
    case pitch_unit::module:
      return "module";
    case pitch_unit::dp:
      return "dp";
  }
  return "";
}

std::string amount_text(const quantity& q) {
  if (q.exact) {
    // A decimal where the denominator divides a power of ten of up to
    // kMaxSignificantDigits places.
    const fraction_term num = q.exact_value.num, den = q.exact_value.den;
    fraction_term scale = 1;
    // The first power of ten that the denominator divides gives the shortest decimal: 13/8 stops
    // at scale 1000, whole 1, part 5 * 125 = 625, "1.625". A denominator of 3 divides none, so 1/3
    // stays a fraction. Only the denominator is tested, so finding every decimal relies on lowest
    // terms.
    for (int places = 0; places <= kMaxSignificantDigits; ++places, scale *= 10) {
      if (scale % den != 0) continue;
      const fraction_term whole = num / den;
      const fraction_term part = (num % den) * (scale / den);  // below scale: no overflow
      std::string s = term_text(whole);
      if (places > 0) {
        std::string digits = term_text(part);
        // Restores the zeros that the integer part has lost: 21/20 has scale 100 and part 5,
        // padded to "05" for "1.05".
        s += "." + std::string(static_cast<size_t>(places) - digits.size(), '0') + digits;
      }
      return s;
    }
    return to_text(q.exact_value);
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10g", q.value);
  return buf;
}

std::string describe(const pitch& p) {
  const std::string amount = amount_text(p.amount);
  switch (p.unit) {
    case pitch_unit::mm:
    case pitch_unit::tpi:
      return amount + " " + unit_name(p.unit);
    case pitch_unit::module:
    case pitch_unit::dp:
      return std::string(unit_name(p.unit)) + " " + amount;
  }
  return amount;
}

// Without the blank that describe puts in, and with module and dp in front, where read_pitch looks
// for them first.
std::string compact_pitch(const pitch& p) {
  const std::string amount = amount_text(p.amount);
  if (p.unit == pitch_unit::module || p.unit == pitch_unit::dp) return unit_name(p.unit) + amount;
  return amount + unit_name(p.unit);
}

}  // namespace frontend

namespace frontend {

// Two starts double a length but halve a count: 1.5 mm becomes 3 mm, 20 tpi becomes 10 tpi. The
// factor is an exact fraction, so `starts` itself brings in no rounding.
pitch lead_of(const pitch& p, int starts) {
  pitch lead = p;
  const quantity n = exactly(fraction{static_cast<fraction_term>(starts), 1});
  if (p.unit == pitch_unit::mm || p.unit == pitch_unit::module)
    lead.amount = times(p.amount, n);
  else
    lead.amount = over(p.amount, n);
  return lead;
}

}  // namespace frontend
