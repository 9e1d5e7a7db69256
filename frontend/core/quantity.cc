#include "frontend/core/quantity.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "frontend/core/wide_uint.h"
#include "util/text.h"

namespace frontend {
namespace {

using u128 = fraction_term;

constexpr u128 kMax128 = ~u128{0};

u128 gcd(u128 a, u128 b) {
  while (b != 0) {
    u128 r = a % b;
    a = b;
    b = r;
  }
  return a;
}

wide_uint wide_of(u128 v) {
  wide_uint w(static_cast<std::uint64_t>(v));
  w.limb[1] = static_cast<std::uint64_t>(v >> 64);
  return w;
}

// 10^n, empty past 128 bits.
std::optional<u128> power_of_ten(int n) {
  u128 p = 1;
  for (int i = 0; i < n; ++i) {
    if (p > kMax128 / 10) return std::nullopt;
    p *= 10;
  }
  return p;
}

// A decimal without sign: digits with at most one point, at least one digit.
// Its value is `significant` * 10^`exponent`, `significant` holding the
// digits from the first nonzero one to the last.
struct decimal_parts {
  bool ok = false;
  int significant_digits = 0;
  u128 significant = 0;
  int exponent = 0;
  bool nonzero = false;
};

decimal_parts read_decimal(std::string_view text) {
  decimal_parts d;
  size_t digits = 0;
  bool point = false;
  int zeros = 0;  // zeros since the last nonzero digit, not yet in `significant`
  for (char c : text) {
    if (c == '.') {
      if (point) return d;
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return d;
    ++digits;
    if (point) --d.exponent;
    if (c == '0') {
      if (d.nonzero) ++zeros;
      continue;
    }
    d.significant_digits += zeros + 1;
    if (d.significant_digits <= kMaxSignificantDigits) {
      for (; zeros > 0; --zeros) d.significant *= 10;
      d.significant = d.significant * 10 + static_cast<u128>(c - '0');
    }
    zeros = 0;
    d.nonzero = true;
  }
  // Trailing zeros of the whole part scale the value; those after the point
  // only undo the point's scaling.
  d.exponent += zeros;
  d.ok = digits > 0;
  return d;
}

// The decimal as an exact fraction, when it fits 128 bits.
std::optional<fraction> exact_decimal(const decimal_parts& d) {
  const auto scale = power_of_ten(d.exponent < 0 ? -d.exponent : d.exponent);
  if (!scale) return std::nullopt;
  if (d.exponent < 0) return make_fraction(d.significant, *scale);
  if (d.significant > kMax128 / *scale) return std::nullopt;
  return make_fraction(d.significant * *scale, 1);
}

// The program never changes the C locale, so strtold reads "." as the point.
// Overflow gives infinity and underflow 0; long double's range is far
// beyond a double's, so a quotient of two of them is not lost on the way.
long double text_to_long_double(std::string_view text) {
  const std::string s(text);
  return std::strtold(s.c_str(), nullptr);
}

// a * b, empty past 128 bits.
std::optional<u128> product(u128 a, u128 b) {
  u128 p = 0;
  if (__builtin_mul_overflow(a, b, &p)) return std::nullopt;
  return p;
}

// (an/ad) * (bn/bd) of two fractions in lowest terms, empty past 128 bits.
std::optional<fraction> exact_product(u128 an, u128 ad, u128 bn, u128 bd) {
  const u128 g1 = an == 0 ? 1 : gcd(an, bd);
  const u128 g2 = bn == 0 ? 1 : gcd(bn, ad);
  const auto num = product(an / g1, bn / g2);
  const auto den = product(ad / g2, bd / g1);
  if (!num || !den) return std::nullopt;
  // The terms need not have come in lowest terms.
  return make_fraction(*num, *den);
}

}  // namespace

std::optional<fraction> make_fraction(u128 num, u128 den) {
  if (den == 0) return std::nullopt;
  const u128 g = num == 0 ? den : gcd(num, den);
  return fraction{num / g, den / g};
}

std::string term_text(u128 v) {
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v != 0);
  return s;
}

double to_double(const fraction& f) {
  if (f.num == 0) return 0.0;
  return quotient(wide_of(f.num), wide_of(f.den));
}

std::string to_text(const fraction& f) {
  if (f.den == 1) return term_text(f.num);
  return term_text(f.num) + "/" + term_text(f.den);
}

quantity exactly(const fraction& f) { return quantity{true, f, to_double(f)}; }

quantity times(const quantity& a, const quantity& b) {
  if (a.exact && b.exact) {
    auto f =
        exact_product(a.exact_value.num, a.exact_value.den, b.exact_value.num, b.exact_value.den);
    if (f) return exactly(*f);
  }
  quantity q;
  q.exact = false;
  q.value = static_cast<double>(static_cast<long double>(a.value) * b.value);
  return q;
}

quantity over(const quantity& a, const quantity& b) {
  if (a.exact && b.exact) {
    auto f =
        exact_product(a.exact_value.num, a.exact_value.den, b.exact_value.den, b.exact_value.num);
    if (f) return exactly(*f);
  }
  quantity q;
  q.exact = false;
  q.value = static_cast<double>(static_cast<long double>(a.value) / b.value);
  return q;
}

number_reading read_number(std::string_view text) {
  number_reading r;
  std::string_view body = text;
  bool negative = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  for (std::string_view word : {"inf", "infinity", "nan"}) {
    if (util::equal_ignoring_case(body, word)) {
      r.error = number_error::not_finite;
      return r;
    }
  }
  const size_t slash = body.find('/');
  const std::string_view top = body.substr(0, slash);
  const std::string_view bottom =
      slash == std::string_view::npos ? std::string_view("1") : body.substr(slash + 1);
  const decimal_parts a = read_decimal(top);
  const decimal_parts b = read_decimal(bottom);
  if (!a.ok || !b.ok) {
    r.error = number_error::malformed;
    return r;
  }
  if (!b.nonzero) {
    r.error = number_error::zero_divisor;
    return r;
  }
  if (negative || !a.nonzero) {
    r.error = number_error::not_positive;
    return r;
  }
  if (a.significant_digits > kMaxSignificantDigits ||
      b.significant_digits > kMaxSignificantDigits) {
    r.error = number_error::too_long;
    return r;
  }
  const auto fa = exact_decimal(a);
  const auto fb = exact_decimal(b);
  if (fa && fb) {
    const quantity q = over(exactly(*fa), exactly(*fb));
    if (q.exact) {
      if (std::fpclassify(q.value) != FP_NORMAL) {
        r.error = number_error::out_of_range;
        return r;
      }
      r.value = q;
      return r;
    }
  }
  const long double v = text_to_long_double(top) / text_to_long_double(bottom);
  r.value.exact = false;
  r.value.value = static_cast<double>(v);
  if (std::fpclassify(r.value.value) != FP_NORMAL) r.error = number_error::out_of_range;
  return r;
}

number_reading read_mixed_number(std::string_view text) {
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos || dash == 0) return read_number(text);
  number_reading r;
  r.error = number_error::malformed;
  const number_reading whole = read_number(text.substr(0, dash));
  const std::string_view part = text.substr(dash + 1);
  const number_reading frac = read_number(part);
  if (whole.error != number_error::none || frac.error != number_error::none ||
      part.find('/') == std::string_view::npos || !whole.value.exact || !frac.value.exact ||
      whole.value.exact_value.den != 1 || frac.value.value >= 1.0)
    return r;
  const fraction& f = frac.value.exact_value;
  const std::optional<fraction> sum =
      make_fraction(whole.value.exact_value.num * f.den + f.num, f.den);
  if (!sum) return r;
  r.error = number_error::none;
  r.value = exactly(*sum);
  return r;
}

}  // namespace frontend
