// The transcendental functions of every build against the C library's, and
// their special values.
#include "util/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "tests/portable_math_cases.h"

namespace testing_support {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;

TEST(PortableMath, WithinOneUlpOfTheCLibraryOverItsArguments) {
  // Each call of math_functions() starts its generator from the same fixed state, so this test and
  // the next see identical arguments. ulps_apart counts two NaNs, or zeros of either sign, as no
  // distance; the sign of zero is checked in the special cases below.
  for (const math_function& f : math_functions())
    EXPECT_LE(most_ulps_from_library(f), 1u) << f.name;
}

TEST(PortableMath, MostlyTheCLibrarysVeryDouble) {
  // Not an ulp off on one side throughout (a wrong tail of a constant
  // would be): a last digit of a written length changes rarely.
  for (const math_function& f : math_functions()) {
    // Counts a difference of whatever size; how large one may be is the previous test's concern.
    std::size_t differ = 0;
    for (const auto& [x, y] : f.arguments)
      if (ulps_apart(f.portable(x, y), f.library(x, y)) != 0) ++differ;
    // The limit is strict and scales with the list: for the 60000 arguments of acos, at most 11999
    // results may differ.
    EXPECT_LT(differ, f.arguments.size() / 5) << f.name;
  }
}

struct special_case {
  const char* what;
  double got, expected;
};

TEST(PortableMath, SpecialValuesAreTheCLibrarys) {
  // The double kPi is not quite pi, so its sine and the cosine of its half are tiny but not zero;
  // those expectations come from the C library. The extreme atan2 pairs have quotients that
  // overflow or underflow a double, and the scaled hypot pairs have squares that do, though the
  // results themselves fit.
  const special_case cases[] = {
      {"sin 0", util::sin(0.0), 0.0},
      {"sin -0", util::sin(-0.0), -0.0},
      {"sin of a tiny angle is the angle", util::sin(1e-300), 1e-300},
      {"sin pi/2", util::sin(kPi / 2), 1.0},
      {"sin -pi/2", util::sin(-kPi / 2), -1.0},
      {"sin pi", util::sin(kPi), std::sin(kPi)},
      {"sin 3 pi/2 ", util::sin(3 * kPi / 2), -1.0},
      {"cos 0", util::cos(0.0), 1.0},
      {"cos -0", util::cos(-0.0), 1.0},
      {"cos pi", util::cos(kPi), -1.0},
      {"cos pi/2", util::cos(kPi / 2), std::cos(kPi / 2)},
      {"atan2 +0, +1", util::atan2(0.0, 1.0), 0.0},
      {"atan2 -0, +1", util::atan2(-0.0, 1.0), -0.0},
      {"atan2 +0, -1", util::atan2(0.0, -1.0), kPi},
      {"atan2 -0, -1", util::atan2(-0.0, -1.0), -kPi},
      {"atan2 +0, -0", util::atan2(0.0, -0.0), kPi},
      {"atan2 -0, +0", util::atan2(-0.0, 0.0), -0.0},
      {"atan2 1, 0", util::atan2(1.0, 0.0), kPi / 2},
      {"atan2 -1, -0", util::atan2(-1.0, -0.0), -kPi / 2},
      {"atan2 1, 1", util::atan2(1.0, 1.0), kPi / 4},
      {"atan2 -1, -1", util::atan2(-1.0, -1.0), -3 * kPi / 4},
      {"atan2 inf, inf", util::atan2(kInf, kInf), kPi / 4},
      {"atan2 -inf, -inf", util::atan2(-kInf, -kInf), -3 * kPi / 4},
      {"atan2 1, inf", util::atan2(1.0, kInf), 0.0},
      {"atan2 -1, -inf", util::atan2(-1.0, -kInf), -kPi},
      {"atan2 inf, 1", util::atan2(kInf, 1.0), kPi / 2},
      {"atan2 1e300, 1e-300", util::atan2(1e300, 1e-300), kPi / 2},
      {"atan2 1e-300, -1e300", util::atan2(1e-300, -1e300), kPi},
      {"acos 1", util::acos(1.0), 0.0},
      {"acos -1", util::acos(-1.0), kPi},
      {"acos 0", util::acos(0.0), kPi / 2},
      {"acos 0.5", util::acos(0.5), std::acos(0.5)},
      {"acos -0.5", util::acos(-0.5), std::acos(-0.5)},
      {"hypot 3, 4", util::hypot(3.0, 4.0), 5.0},
      {"hypot -3, -4", util::hypot(-3.0, -4.0), 5.0},
      {"hypot 0, -2", util::hypot(0.0, -2.0), 2.0},
      {"hypot 3, 4 by 2^1000 does not overflow", util::hypot(0x3p1000, 0x4p1000), 0x5p1000},
      {"hypot 3, 4 by 2^-1070 does not underflow", util::hypot(0x3p-1070, 0x4p-1070), 0x5p-1070},
      {"hypot 1, 1e-200", util::hypot(1.0, 1e-200), 1.0},
      {"hypot inf, 1", util::hypot(kInf, 1.0), kInf},
      {"hypot NaN, -inf", util::hypot(std::nan(""), -kInf), kInf},
  };
  for (const special_case& c : cases) {
    // An exact comparison, with no tolerance. A NaN would fail it even against a NaN, which is why
    // NaN results have a test of their own.
    EXPECT_EQ(c.got, c.expected) << c.what;
    // Needed because 0.0 == -0.0: without it, sin(-0.0) returning +0.0 would pass.
    EXPECT_EQ(std::signbit(c.got), std::signbit(c.expected)) << c.what;
  }
}

TEST(PortableMath, NaNWhereTheCLibraryHasNone) {
  const double nan = std::nan("");
  // Infinite angles and acos arguments outside [-1, 1], even by 1e-7, have no result; the others
  // pass a NaN through. hypot does so only when the other argument is finite, since with an
  // infinite one it gives infinity, as the last special case above shows.
  const double got[] = {util::sin(kInf),       util::sin(nan),        util::cos(-kInf),
                        util::cos(nan),        util::atan2(nan, 1.0), util::atan2(1.0, nan),
                        util::acos(1.0000001), util::acos(-2.0),      util::acos(nan),
                        util::hypot(nan, 1.0)};
  for (double v : got) EXPECT_TRUE(std::isnan(v)) << v;
}

}  // namespace
}  // namespace testing_support
