// The few transcendental functions that place gears and draw them, computed
// here from additions, multiplications, divisions and square roots alone,
// so that every build (the program with glibc, the web page with its own C
// library) gets the same bits for the same arguments. Each C library rounds
// sines and arc cosines a little differently in the last bit; a layout's
// lengths, written to 17 digits, showed it.
//
// Each is within about one unit in the last place of the exact result, as
// the C library's are, and takes the C library's special values (signed
// zeros, infinities, NaN). They rely on the build's doubles rounding to
// nearest with no fused multiply-add (-ffp-contract=off).
#ifndef TOOTHSET_UTIL_PORTABLE_MATH_H_
#define TOOTHSET_UTIL_PORTABLE_MATH_H_

namespace util {

/// The sine of `x` radians. Accurate for |x| below 2^20 pi/2 (about 1.6
/// million); beyond that still the same on every build, but not accurate.
double sin(double x);

/// The cosine of `x` radians; accurate for |x| as sin is.
double cos(double x);

/// The angle of the point (x, y) from the x axis, in radians in [-pi, pi],
/// as std::atan2(y, x): the signs of zeros choose the half-turns.
double atan2(double y, double x);

/// The arc cosine of `x`, in radians in [0, pi]; NaN outside [-1, 1].
double acos(double x);

/// sqrt(x*x + y*y) without overflow or underflow on the way.
double hypot(double x, double y);

}  // namespace util

#endif  // TOOTHSET_UTIL_PORTABLE_MATH_H_
