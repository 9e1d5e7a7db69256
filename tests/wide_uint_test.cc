// The 512-bit integers: arithmetic at the limb boundaries, overflow refused
// instead of wrapped, and quotients correctly rounded.
#include "frontend/core/wide_uint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>

namespace frontend {
namespace {

// Checks sums, products and shifts against values known in closed form, often powers of two made
// by shifting a one, so that an expected result is a single bit at a stated place. Operations
// whose result would reach 2^512 or fall below zero must throw. Quotients are judged by a second
// route, exact integer comparison, which leans on multiplication and shifting but not on the
// division under test.
wide_uint power_of_two(int bits) { return shift_left(wide_uint(1), bits); }

TEST(WideUint, ArithmeticAcrossLimbs) {
  const wide_uint max64(~std::uint64_t{0});
  const wide_uint sq = mul(max64, max64);  // 2^128 - 2^65 + 1
  EXPECT_EQ(sq.limb[0], 1u);
  EXPECT_EQ(sq.limb[1], ~std::uint64_t{0} - 1);
  EXPECT_EQ(bit_length(sq), 128);
  EXPECT_EQ(add(max64, wide_uint(1)), power_of_two(64));
  EXPECT_EQ(sub(power_of_two(128), wide_uint(1)).limb[1], ~std::uint64_t{0});
  EXPECT_EQ(mul(power_of_two(200), power_of_two(300)), power_of_two(500));
  EXPECT_EQ(mul(power_of_two(448), std::uint64_t{1} << 63), power_of_two(511));
  // 130 is two whole limbs and 2 bits, so 3 lands in limb 2 as 3 * 4 = 12.
  EXPECT_EQ(shift_left(wide_uint(3), 130).limb[2], 12u);
  EXPECT_EQ(compare(power_of_two(300), power_of_two(299)), 1);
  EXPECT_EQ(compare(power_of_two(299), power_of_two(300)), -1);
  EXPECT_EQ(compare(sq, sq), 0);
  EXPECT_EQ(bit_length(wide_uint()), 0);
  EXPECT_TRUE(is_zero(sub(sq, sq)));
}

TEST(WideUint, OverflowIsRefused) {
  EXPECT_THROW(mul(power_of_two(511), 2), std::overflow_error);
  EXPECT_THROW(mul(power_of_two(256), power_of_two(256)), std::overflow_error);
  EXPECT_THROW(add(power_of_two(511), power_of_two(511)), std::overflow_error);
  EXPECT_THROW(sub(wide_uint(1), wide_uint(2)), std::overflow_error);
  EXPECT_THROW(shift_left(wide_uint(2), 511), std::overflow_error);
  EXPECT_THROW(quotient(wide_uint(1), wide_uint()), std::invalid_argument);
  // Ten gears of 32767 teeth times a 64-bit term, against another such.
  wide_uint p(1);
  // 32767^10 stays below 2^150, so big is below 2^214 and the last product below 2^364, well
  // inside 512 bits.
  for (int i = 0; i < 10; ++i) p = mul(p, 32767);
  const wide_uint big = mul(p, ~std::uint64_t{0});
  EXPECT_NO_THROW(mul(big, p));
}

// Whether q is num/den correctly rounded: within half an ulp, and even at a
// tie.
bool correctly_rounded(double q, const wide_uint& num, const wide_uint& den) {
  // Needs q above zero: at 0, m would be 0 and 2m - 1 would wrap. For q = 1, f is 0.5 and e is 1,
  // giving m = 2^52 and ulp = -52.
  int e = 0;
  const double f = std::frexp(q, &e);  // q = f 2^e, 0.5 <= f < 1
  const auto m = static_cast<std::uint64_t>(std::ldexp(f, 53));
  const int ulp = e - 53;  // q = m 2^ulp
  // Compare 2 num with (2m +- 1) den 2^ulp, scaled to integers.
  const int up = ulp < 0 ? -ulp : 0;
  const int dn = ulp > 0 ? ulp : 0;
  // A negative ulp is moved to the left side as a factor 2^-ulp, so no fraction arises.
  const wide_uint lhs = shift_left(mul(num, 2), up);
  const wide_uint lo = shift_left(mul(den, 2 * m - 1), dn);
  const wide_uint hi = shift_left(mul(den, 2 * m + 1), dn);
  const int a = compare(lhs, lo), b = compare(lhs, hi);
  if (a < 0 || b > 0) return false;
  // Equality means num/den lies exactly halfway to a neighbour, where only an even m is right.
  if (a == 0 || b == 0) return (m & 1) == 0;
  return true;
}

TEST(WideUint, QuotientsAreCorrectlyRounded) {
  EXPECT_EQ(quotient(wide_uint(), wide_uint(7)), 0.0);
  EXPECT_EQ(quotient(wide_uint(60), wide_uint(127)), 60.0 / 127.0);
  EXPECT_EQ(to_double(power_of_two(400)), std::ldexp(1.0, 400));
  // Ties go to even; anything beyond a tie goes up.
  const wide_uint two53 = power_of_two(53);
  // 2^53 + 1 lies midway between 2^53 and 2^53 + 2 and goes down to the even m; 2^53 + 3 goes up
  // to 2^53 + 4 for the same reason.
  EXPECT_EQ(to_double(add(two53, wide_uint(1))), std::ldexp(1.0, 53));
  EXPECT_EQ(to_double(add(two53, wide_uint(3))), std::ldexp(1.0, 53) + 4);
  const wide_uint above_tie = add(shift_left(add(two53, wide_uint(1)), 300), wide_uint(1));
  EXPECT_EQ(quotient(above_tie, power_of_two(300)), std::ldexp(1.0, 53) + 2);
  std::mt19937_64 rng(7);
  for (int round = 0; round < 2000; ++round) {
    wide_uint num(1), den(1);
    const int nf = static_cast<int>(rng() % 10) + 1, df = static_cast<int>(rng() % 10) + 1;
    for (int i = 0; i < nf; ++i) num = mul(num, rng() % 32767 + 1);
    for (int i = 0; i < df; ++i) den = mul(den, rng() % 32767 + 1);
    if (round % 3 == 0) num = mul(num, rng());
    const double q = quotient(num, den);
    EXPECT_TRUE(correctly_rounded(q, num, den)) << round << " " << q;
    // The doubles on either side must fail, which shows that the check is tight enough to single
    // out one answer.
    EXPECT_FALSE(correctly_rounded(std::nextafter(q, HUGE_VAL), num, den)) << round;
    EXPECT_FALSE(correctly_rounded(std::nextafter(q, 0.0), num, den)) << round;
    // Operands of at most 53 bits convert exactly, so the hardware division is itself correctly
    // rounded and must agree.
    if (bit_length(num) <= 53 && bit_length(den) <= 53) {
      EXPECT_EQ(q, to_double(num) / to_double(den));
    }
  }
}

}  // namespace
}  // namespace frontend
