/*
 * Checks append_result_line against fixed strings and against a slower line built from printf
 * conversions. Both helpers start from an empty string and take the same arguments, so a test can
 * compare their results byte for byte. Worked examples pin the layout by hand, random rounds cover
 * the ranges of teeth, ratio and error, and the last test dirties the stack before each call.
 */
#include "classic/result_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "util/format.h"

namespace classic {
namespace {

// The line as printf would write it, with the program's three-digit
// exponents: the reference for the fast formatting.
std::string printf_line(const std::int16_t* left, const std::int16_t* right, int k, double ratio,
                        double error) {
  std::string s;
  // A blank leads the first pair and a minus joins the later ones, as in " 30:20-40:60".
  for (int j = 0; j < k; ++j) util::append_format(s, "%c%d:%d", j ? '-' : ' ', left[j], right[j]);
  util::append_format(s, "  %.6lf  %.3E %%\n", ratio, error);
  return s;
}

std::string line(const std::int16_t* left, const std::int16_t* right, int k, double ratio,
                 double error) {
  std::string s;
  append_result_line(s, left, right, k, ratio, error);
  return s;
}

TEST(ResultLine, WorkedExamples) {
  const std::int16_t l1[] = {20}, r1[] = {40};
  EXPECT_EQ(line(l1, r1, 1, 0.5, 0.0), " 20:40  0.500000  0.000E+000 %\n");
  const std::int16_t l2[] = {30, 40}, r2[] = {20, 60};
  EXPECT_EQ(line(l2, r2, 2, 1.0, 0.0), " 30:20-40:60  1.000000  0.000E+000 %\n");
  // Teeth at both ends of 16 bits: in "0--32768" the first minus joins the pairs and the second is
  // the sign.
  const std::int16_t l3[] = {-5, 32767, -32768}, r3[] = {7, 0, 127};
  EXPECT_EQ(line(l3, r3, 3, -0.0125, 0.0125),
            " -5:7-32767:0--32768:127  -0.012500  1.250E-002 %\n");
  EXPECT_EQ(line(l1, r1, 1, 0.49, -0.02), " 20:40  0.490000  -2.000E-002 %\n");
}

TEST(ResultLine, SameBytesAsPrintf) {
  std::mt19937_64 rng(20261222);
  std::uniform_int_distribution<int> teeth(-32768, 32767);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-320, 308);
  const double specials[] = {0.0,
                             -0.0,
                             1.0,
                             0.5,
                             0.0000005,
                             0.0000015,
                             2.5e-7,
                             0.9999995,
                             1e-5,
                             99.9995,
                             1.0005,
                             1e22,
                             1e300,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(),
                             0.47244094488188976};
  std::int16_t left[10], right[10];
  for (int i = 0; i < 20000; ++i) {
    int k = 1 + i % 10;
    for (int j = 0; j < k; ++j) {
      left[j] = static_cast<std::int16_t>(teeth(rng));
      right[j] = static_cast<std::int16_t>(teeth(rng));
    }
    double ratio, error;
    if (i < 256) {
      // Bit 16 of i turns the sign, so 32 rounds in a row try every special ratio with both signs
      // against one error. Round 20 takes specials[4], negated: -0.0000005.
      ratio = specials[i % 16] * (i & 16 ? -1 : 1);
      error = specials[(i / 32) % 16] * (i & 32 ? -1 : 1);
    } else {
      // The integer division keeps the power between -16 and 15, while the error's goes from
      // subnormal values up to 1e308.
      ratio = unit(rng) * std::pow(10.0, exponent(rng) / 20);
      error = unit(rng) * std::pow(10.0, exponent(rng));
    }
    ASSERT_EQ(line(left, right, k, ratio, error), printf_line(left, right, k, ratio, error))
        << "ratio " << ratio << " error " << error;
  }
}

// Leaves 'e' bytes on the stack, where the next call's buffer lies.
__attribute__((noinline)) void leave_e_on_the_stack() {
  // Without volatile the compiler could drop these writes, as nothing reads them.
  volatile char junk[8192];
  for (auto& c : junk) c = 'e';
}

// The exponent is found among the bytes that were written for it, never in
// what an earlier call left behind them: an "e" there once kept the line's
// exponent unconverted ("3.367e-149").
TEST(ResultLine, StaleBytesBehindTheErrorAreNotRead) {
  const std::int16_t l[] = {20, 30}, r[] = {40, 60};
  const double errors[] = {3.367e-149, -0.02, 0.0, 1e-5, 2.5e100, -7e-300};
  for (double error : errors) {
    // A second pair moves the error's text further along the line.
    for (int k = 1; k <= 2; ++k) {
      leave_e_on_the_stack();
      const std::string got = line(l, r, k, 0.5, error);
      EXPECT_EQ(got, printf_line(l, r, k, 0.5, error)) << error;
    }
  }
}

}  // namespace
}  // namespace classic
