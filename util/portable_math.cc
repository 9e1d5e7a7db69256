// The reductions, polynomials and their coefficients are those of fdlibm,
// whose notice follows:
//
//   Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
//
//   Developed at SunSoft, a Sun Microsystems, Inc. business.
//   Permission to use, copy, modify, and distribute this
//   software is freely granted, provided that this notice
//   is preserved.
//
// Written here with no long double, no fused multiply-add and no library
// call but std::sqrt, which IEEE 754 rounds correctly everywhere.
#include "util/portable_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace util {
namespace {

std::uint64_t bits_of(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

double double_of(std::uint64_t b) {
  double x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

/// The upper 32 bits of `x`: its sign, exponent and the top of its
/// fraction, which the ranges below are written in.
std::uint32_t high_word(double x) { return static_cast<std::uint32_t>(bits_of(x) >> 32); }

constexpr double kPi = 3.1415926535897931160e+00;     // 0x400921FB54442D18
constexpr double kPiLow = 1.2246467991473531772e-16;  // pi - kPi
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kHalfPiLow = 6.12323399573676603587e-17;

/// sin(x + y) for |x + y| <= pi/4, where y is the tail of a reduced
/// argument (`has_tail`) or zero.
double sin_kernel(double x, double y, bool has_tail) {
  constexpr double S1 = -1.66666666666666324348e-01;
  constexpr double S2 = 8.33333333332248946124e-03;
  constexpr double S3 = -1.98412698298579493134e-04;
  constexpr double S4 = 2.75573137070700676789e-06;
  constexpr double S5 = -2.50507602534068634195e-08;
  constexpr double S6 = 1.58969099521155010221e-10;
  const double z = x * x;
  const double w = z * z;
  const double r = S2 + z * (S3 + z * S4) + z * w * (S5 + z * S6);
  const double v = z * x;
  if (!has_tail) return x + v * (S1 + z * r);
  return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

/// cos(x + y) for |x + y| <= pi/4, y the tail of a reduced argument.
double cos_kernel(double x, double y) {
  constexpr double C1 = 4.16666666666666019037e-02;
  constexpr double C2 = -1.38888888888741095749e-03;
  constexpr double C3 = 2.48015872894767294178e-05;
  constexpr double C4 = -2.75573143513906633035e-07;
  constexpr double C5 = 2.08757232129817482790e-09;
  constexpr double C6 = -1.13596475577881948265e-11;
  const double z = x * x;
  double w = z * z;
  const double r = z * (C1 + z * (C2 + z * C3)) + w * w * (C4 + z * (C5 + z * C6));
  const double hz = 0.5 * z;
  w = 1.0 - hz;
  return w + (((1.0 - w) - hz) + (z * r - x * y));
}

/// `x` less the nearest multiple n of pi/2, as head + tail, and n modulo
/// 4. Exact to 118 bits (151 where it cancels further) while |n| < 2^20.
struct reduced {
  int quarter_turns;  ///< n modulo 4, in 0..3
  double head, tail;
};

reduced reduce_by_half_pi(double x) {
  constexpr double kToInteger = 0x1.8p52;
  constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
  constexpr double kTwoOverPi = 6.36619772367581382433e-01;
  // pi/2 in three pieces of 33 bits, each with the tail after it.
  constexpr double P1 = 1.57079632673412561417e+00, P1t = 6.07710050650619224932e-11;
  constexpr double P2 = 6.07710050630396597660e-11, P2t = 2.02226624879595063154e-21;
  constexpr double P3 = 2.02226624871116645580e-21, P3t = 8.47842766036889956997e-32;
  double fn = x * kTwoOverPi + kToInteger - kToInteger;
  double r = x - fn * P1;
  double w = fn * P1t;
  if (r - w < -kQuarterPi) {
    fn -= 1.0;
    r = x - fn * P1;
    w = fn * P1t;
  } else if (r - w > kQuarterPi) {
    fn += 1.0;
    r = x - fn * P1;
    w = fn * P1t;
  }
  double head = r - w;
  const int exponent_of_x = static_cast<int>((high_word(x) >> 20) & 0x7ff);
  auto exponent_of = [](double v) { return static_cast<int>((high_word(v) >> 20) & 0x7ff); };
  if (exponent_of_x - exponent_of(head) > 16) {
    // Cancellation: the next piece of pi/2.
    double t = r;
    w = fn * P2;
    r = t - w;
    w = fn * P2t - ((t - r) - w);
    head = r - w;
    if (exponent_of_x - exponent_of(head) > 49) {
      t = r;
      w = fn * P3;
      r = t - w;
      w = fn * P3t - ((t - r) - w);
      head = r - w;
    }
  }
  // fn's remainder by 4, exactly: fn may be beyond an int's range.
  const int quarter_turns = static_cast<int>(fn - 4.0 * std::floor(fn * 0.25));
  return {quarter_turns, head, (r - head) - w};
}

/// atan(x) for any x.
double atan(double x) {
  constexpr double kAtanHigh[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                  9.82793723247329054082e-01, 1.57079632679489655800e+00};
  constexpr double kAtanLow[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                 1.39033110312309984516e-17, 6.12323399573676603587e-17};
  constexpr double aT[] = {
      3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
      -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
      6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
      -3.65315727442169155270e-02, 1.62858201153657823623e-02};
  const std::uint32_t hx = high_word(x);
  const bool negative = (hx >> 31) != 0;
  const std::uint32_t ix = hx & 0x7fffffff;
  if (ix >= 0x44100000) {  // |x| >= 2^66, or NaN
    if (std::isnan(x)) return x;
    return negative ? -kAtanHigh[3] : kAtanHigh[3];
  }
  int id = -1;
  if (ix < 0x3fdc0000) {            // |x| < 0.4375
    if (ix < 0x3e400000) return x;  // |x| < 2^-27
  } else {
    x = std::fabs(x);
    if (ix < 0x3ff30000) {    // |x| < 1.1875
      if (ix < 0x3fe60000) {  // 7/16 <= |x| < 11/16
        id = 0;
        x = (2.0 * x - 1.0) / (2.0 + x);
      } else {  // 11/16 <= |x| < 19/16
        id = 1;
        x = (x - 1.0) / (x + 1.0);
      }
    } else if (ix < 0x40038000) {  // |x| < 2.4375
      id = 2;
      x = (x - 1.5) / (1.0 + 1.5 * x);
    } else {  // 2.4375 <= |x| < 2^66
      id = 3;
      x = -1.0 / x;
    }
  }
  const double z = x * x;
  const double w = z * z;
  const double s1 =
      z * (aT[0] + w * (aT[2] + w * (aT[4] + w * (aT[6] + w * (aT[8] + w * aT[10])))));
  const double s2 = w * (aT[1] + w * (aT[3] + w * (aT[5] + w * (aT[7] + w * aT[9]))));
  if (id < 0) return x - x * (s1 + s2);
  const double a = kAtanHigh[id] - (x * (s1 + s2) - kAtanLow[id] - x);
  return negative ? -a : a;
}

/// The rational part of acos near 0: (acos's series less its first term).
double acos_rational(double z) {
  constexpr double pS0 = 1.66666666666666657415e-01, pS1 = -3.25565818622400915405e-01,
                   pS2 = 2.01212532134862925881e-01, pS3 = -4.00555345006794114027e-02,
                   pS4 = 7.91534994289814532176e-04, pS5 = 3.47933107596021167570e-05;
  constexpr double qS1 = -2.40339491173441421878e+00, qS2 = 2.02094576023350569471e+00,
                   qS3 = -6.88283971605453293030e-01, qS4 = 7.70381505559019352791e-02;
  const double p = z * (pS0 + z * (pS1 + z * (pS2 + z * (pS3 + z * (pS4 + z * pS5)))));
  const double q = 1.0 + z * (qS1 + z * (qS2 + z * (qS3 + z * qS4)));
  return p / q;
}

/// x*x as hi + lo exactly, by splitting x into halves of 26 bits.
void exact_square(double x, double& hi, double& lo) {
  constexpr double kSplit = 0x1p27 + 1;
  const double xc = x * kSplit;
  const double xh = x - xc + xc;
  const double xl = x - xh;
  hi = x * x;
  lo = xh * xh - hi + 2 * xh * xl + xl * xl;
}

}  // namespace

double sin(double x) {
  const std::uint32_t ix = high_word(x) & 0x7fffffff;
  if (ix <= 0x3fe921fb) {           // |x| <= pi/4
    if (ix < 0x3e500000) return x;  // |x| < 2^-26
    return sin_kernel(x, 0.0, false);
  }
  if (ix >= 0x7ff00000) return x - x;  // infinite or NaN
  const reduced r = reduce_by_half_pi(x);
  switch (r.quarter_turns) {
    case 0:
      return sin_kernel(r.head, r.tail, true);
    case 1:
      return cos_kernel(r.head, r.tail);
    case 2:
      return -sin_kernel(r.head, r.tail, true);
    default:
      return -cos_kernel(r.head, r.tail);
  }
}

double cos(double x) {
  const std::uint32_t ix = high_word(x) & 0x7fffffff;
  if (ix <= 0x3fe921fb) {             // |x| <= pi/4
    if (ix < 0x3e46a09e) return 1.0;  // |x| < 2^-27 sqrt(2)
    return cos_kernel(x, 0.0);
  }
  if (ix >= 0x7ff00000) return x - x;
  const reduced r = reduce_by_half_pi(x);
  switch (r.quarter_turns) {
    case 0:
      return cos_kernel(r.head, r.tail);
    case 1:
      return -sin_kernel(r.head, r.tail, true);
    case 2:
      return -cos_kernel(r.head, r.tail);
    default:
      return sin_kernel(r.head, r.tail, true);
  }
}

double atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  if (x == 1.0) return atan(y);
  const bool y_negative = std::signbit(y), x_negative = std::signbit(x);
  const std::uint32_t ix = high_word(x) & 0x7fffffff, iy = high_word(y) & 0x7fffffff;
  auto signed_as_y = [y_negative](double a) { return y_negative ? -a : a; };
  if (y == 0.0) return x_negative ? signed_as_y(kPi) : y;
  if (x == 0.0) return signed_as_y(kHalfPi);
  if (std::isinf(x)) {
    if (std::isinf(y)) return signed_as_y(x_negative ? 3 * kPi / 4 : kPi / 4);
    return signed_as_y(x_negative ? kPi : 0.0);
  }
  // |y/x| > 2^64: straight up or down.
  if (ix + (64u << 20) < iy || std::isinf(y)) return signed_as_y(kHalfPi);
  // atan(|y/x|), without a spurious underflow to the left.
  const double z = (x_negative && iy + (64u << 20) < ix) ? 0.0 : atan(std::fabs(y / x));
  if (!x_negative) return signed_as_y(z);
  return signed_as_y(kPi - (z - kPiLow));
}

double acos(double x) {
  const std::uint32_t hx = high_word(x);
  const std::uint32_t ix = hx & 0x7fffffff;
  if (ix >= 0x3ff00000) {  // |x| >= 1, or NaN
    if (x == 1.0) return 0.0;
    if (x == -1.0) return 2 * kHalfPi;
    return std::nan("");
  }
  if (ix < 0x3fe00000) {                   // |x| < 0.5
    if (ix <= 0x3c600000) return kHalfPi;  // |x| < 2^-57
    return kHalfPi - (x - (kHalfPiLow - x * acos_rational(x * x)));
  }
  if (hx >> 31) {  // x < -0.5
    const double z = (1.0 + x) * 0.5;
    const double s = std::sqrt(z);
    const double w = acos_rational(z) * s - kHalfPiLow;
    return 2 * (kHalfPi - (s + w));
  }
  // x > 0.5: the square root's head taken to 21 bits, its tail apart.
  const double z = (1.0 - x) * 0.5;
  const double s = std::sqrt(z);
  const double head = double_of(bits_of(s) & 0xffffffff00000000ull);
  const double c = (z - head * head) / (s + head);
  const double w = acos_rational(z) * s + c;
  return 2 * (head + w);
}

double hypot(double x, double y) {
  x = std::fabs(x);
  y = std::fabs(y);
  if (bits_of(x) < bits_of(y)) {
    const double t = x;
    x = y;
    y = t;
  }
  const int ex = static_cast<int>(bits_of(x) >> 52), ey = static_cast<int>(bits_of(y) >> 52);
  if (ey == 0x7ff) return y;  // x is no smaller: hypot(NaN, inf) is inf
  if (ex == 0x7ff || y == 0.0) return x;
  if (ex - ey > 64) return x + y;
  // Scaled so that the squares neither overflow nor lose their low bits.
  double scale = 1.0;
  if (ex > 0x3ff + 510) {
    scale = 0x1p700;
    x *= 0x1p-700;
    y *= 0x1p-700;
  } else if (ey < 0x3ff - 450) {
    scale = 0x1p-700;
    x *= 0x1p700;
    y *= 0x1p700;
  }
  double hx, lx, hy, ly;
  exact_square(x, hx, lx);
  exact_square(y, hy, ly);
  // x*x + y*y as hi + lo, then its square root corrected by what the
  // square of the first root leaves: rounded as the exact root is but for
  // the rarest ties.
  const double hi = hx + hy;
  const double lo = (hy - (hi - hx)) + lx + ly;
  const double root = std::sqrt(hi + lo);
  double rh, rl;
  exact_square(root, rh, rl);
  const double left = ((hi - rh) - rl) + lo;
  return scale * (root + left / (2 * root));
}

}  // namespace util
