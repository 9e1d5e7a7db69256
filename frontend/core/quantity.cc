#include "frontend/core/quantity.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "util/text.h"

namespace frontend {
namespace {

using u128 = unsigned __int128;

constexpr u128 kMax64 = std::numeric_limits<std::uint64_t>::max();

u128 gcd(u128 a, u128 b) {
  while (b != 0) {
    u128 r = a % b;
    a = b;
    b = r;
  }
  return a;
}

int bit_length(u128 x) {
  int n = 0;
  while (x != 0) {
    x >>= 1;
    ++n;
  }
  return n;
}

// A decimal without sign: digits with at most one point, at least one digit.
struct decimal_parts {
  bool ok = false;
  bool fits = true;  // mantissa and scale fit a 64-bit fraction
  std::uint64_t mantissa = 0;
  std::uint64_t scale = 1;  // a power of ten
  bool nonzero = false;
};

decimal_parts read_decimal(std::string_view text) {
  decimal_parts d;
  size_t digits = 0;
  bool point = false;
  for (char c : text) {
    if (c == '.') {
      if (point) return d;
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return d;
    ++digits;
    if (c != '0') d.nonzero = true;
    if (!d.fits) continue;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (d.mantissa > (std::numeric_limits<std::uint64_t>::max() - digit) / 10 ||
        (point && d.scale > std::numeric_limits<std::uint64_t>::max() / 10)) {
      d.fits = false;
      continue;
    }
    d.mantissa = d.mantissa * 10 + digit;
    if (point) d.scale *= 10;
  }
  d.ok = digits > 0;
  return d;
}

// The program never changes the C locale, so strtod reads "." as the point.
// Overflow gives infinity and underflow 0, as wanted here.
double text_to_double(std::string_view text) {
  const std::string s(text);
  return std::strtod(s.c_str(), nullptr);
}

}  // namespace

std::optional<fraction> make_fraction(u128 num, u128 den) {
  if (den == 0) return std::nullopt;
  const u128 g = num == 0 ? den : gcd(num, den);
  num /= g;
  den /= g;
  if (num > kMax64 || den > kMax64) return std::nullopt;
  return fraction{static_cast<std::uint64_t>(num), static_cast<std::uint64_t>(den)};
}

double to_double(const fraction& f) {
  if (f.num == 0) return 0.0;
  constexpr std::uint64_t k53 = std::uint64_t{1} << 53;
  if (f.num <= k53 && f.den <= k53) return static_cast<double>(f.num) / static_cast<double>(f.den);
  // Long division to 54 bits of quotient and a sticky remainder, then
  // round to 53 bits, ties to even.
  u128 n = f.num, d = f.den;
  int e = bit_length(n) - bit_length(d);
  if (e >= 0)
    d <<= e;
  else
    n <<= -e;
  if (n < d) {
    n <<= 1;
    --e;
  }
  std::uint64_t q = 0;
  for (int i = 0; i < 54; ++i) {
    q <<= 1;
    if (n >= d) {
      n -= d;
      q |= 1;
    }
    n <<= 1;
  }
  const bool guard = (q & 1) != 0;
  q >>= 1;
  if (guard && (n != 0 || (q & 1) != 0)) ++q;
  if (q == k53) {
    q >>= 1;
    ++e;
  }
  return std::ldexp(static_cast<double>(q), e - 52);
}

std::string to_text(const fraction& f) {
  if (f.den == 1) return std::to_string(f.num);
  return std::to_string(f.num) + "/" + std::to_string(f.den);
}

quantity exactly(const fraction& f) { return quantity{true, f, to_double(f)}; }

quantity times(const quantity& a, const quantity& b) {
  if (a.exact && b.exact) {
    auto f = make_fraction(static_cast<u128>(a.exact_value.num) * b.exact_value.num,
                           static_cast<u128>(a.exact_value.den) * b.exact_value.den);
    if (f) return exactly(*f);
  }
  quantity q;
  q.exact = false;
  q.value = static_cast<double>(static_cast<long double>(a.value) * b.value);
  return q;
}

quantity over(const quantity& a, const quantity& b) {
  if (a.exact && b.exact) {
    auto f = make_fraction(static_cast<u128>(a.exact_value.num) * b.exact_value.den,
                           static_cast<u128>(a.exact_value.den) * b.exact_value.num);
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
  if (a.fits && b.fits) {
    auto f = make_fraction(static_cast<u128>(a.mantissa) * b.scale,
                           static_cast<u128>(a.scale) * b.mantissa);
    if (f) {
      r.value = exactly(*f);
      return r;
    }
  }
  const long double v = static_cast<long double>(text_to_double(top)) / text_to_double(bottom);
  if (!std::isfinite(v) || v <= 0) {
    r.error = std::isfinite(v) ? number_error::not_positive : number_error::not_finite;
    return r;
  }
  r.value.exact = false;
  r.value.value = static_cast<double>(v);
  if (!std::isfinite(r.value.value) || r.value.value == 0.0)
    r.error = r.value.value == 0.0 ? number_error::not_positive : number_error::not_finite;
  return r;
}

}  // namespace frontend
