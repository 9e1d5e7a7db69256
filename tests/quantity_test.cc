/*
 * Checks how numbers are read from text, rounded to double, multiplied, divided and printed as
 * fractions. Tables of number_case rows drive the first two tests, while the others spell out
 * cases at the edges: thirty significant digits, the range of normal doubles, ties in rounding and
 * terms near 128 bits. Where a reading's value is examined, its error is asserted first, so a
 * refused text stops the test before its value is used.
 */
#include "frontend/core/quantity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace frontend {
namespace {

// Rows that expect an error leave num and den at their defaults, which are not compared.
struct number_case {
  const char* text;
  number_error error;
  std::uint64_t num = 0, den = 1;  // when exact
};

TEST(ReadNumber, DecimalsAndFractionsAreExact) {
  // Expected terms are in lowest form: 20/40 is 1/2. The last divisor, 10^19, is the largest power
  // of ten that fits a 64-bit den.
  const number_case cases[] = {
      {"0.472441", number_error::none, 472441, 1000000},
      {"20", number_error::none, 20, 1},
      {".5", number_error::none, 1, 2},
      {"5.", number_error::none, 5, 1},
      {"127/60", number_error::none, 127, 60},
      {"20/40", number_error::none, 1, 2},
      {"1.5/0.25", number_error::none, 6, 1},
      {"+3", number_error::none, 3, 1},
      {"000.100", number_error::none, 1, 10},
      {"18446744073709551615", number_error::none, 18446744073709551615u, 1},
      {"0.0000000000000000001", number_error::none, 1, 10000000000000000000u},
  };
  for (const number_case& c : cases) {
    SCOPED_TRACE(c.text);
    number_reading r = read_number(c.text);
    ASSERT_EQ(r.error, number_error::none);
    EXPECT_TRUE(r.value.exact);
    EXPECT_EQ(r.value.exact_value, (fraction{c.num, c.den}));
    // Exact comparison works because at most one rounding happens here: each term is exact as a
    // double except 2^64-1, and that is divided by 1.
    EXPECT_EQ(r.value.value, static_cast<double>(c.num) / static_cast<double>(c.den));
  }
}

TEST(ReadNumber, RefusesWhatIsNoPositiveFiniteNumber) {
  // Which error wins matters: "-Infinity" is not_finite rather than not_positive, and a zero is
  // not_positive above the slash but zero_divisor below it. Exponents, hex and leading blanks,
  // which strtod would take, are malformed.
  const number_case cases[] = {
      {"", number_error::malformed},           {".", number_error::malformed},
      {"1.2.3", number_error::malformed},      {"1e3", number_error::malformed},
      {"abc", number_error::malformed},        {"1/", number_error::malformed},
      {"/2", number_error::malformed},         {"1/2/3", number_error::malformed},
      {" 1", number_error::malformed},         {"0x10", number_error::malformed},
      {"0", number_error::not_positive},       {"0.000", number_error::not_positive},
      {"-1.5", number_error::not_positive},    {"0/7", number_error::not_positive},
      {"-0", number_error::not_positive},      {"inf", number_error::not_finite},
      {"-Infinity", number_error::not_finite}, {"NaN", number_error::not_finite},
      {"127/0", number_error::zero_divisor},   {"1/0.00", number_error::zero_divisor},
  };
  for (const number_case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(read_number(c.text).error, c.error);
  }
}

TEST(ReadNumber, ExactUpToThirtySignificantDigits) {
  // 0.99999999999999999999 is no double; it is held exactly, below 1.
  number_reading r = read_number("0.99999999999999999999");
  ASSERT_EQ(r.error, number_error::none);
  EXPECT_TRUE(r.value.exact);
  // 10^20 exceeds 64 bits, so the cast must come before the multiplication or the product would
  // wrap.
  const fraction_term e20 = static_cast<fraction_term>(10000000000u) * 10000000000u;
  EXPECT_EQ(r.value.exact_value, (fraction{e20 - 1, e20}));
  // The gap to 1 is 10^-20, far less than half a step of a double there (about 5.6e-17), so only
  // exact_value still tells the two apart.
  EXPECT_EQ(r.value.value, 1.0);
  // Thirty digits, with zeros either side that are no significant digits.
  r = read_number("000.472440944881889763779527559055000");
  // The digits over 10^30 share a factor of 5, which leaves the divisor 2 * 10^29 below.
  ASSERT_EQ(r.error, number_error::none);
  EXPECT_TRUE(r.value.exact);
  EXPECT_EQ(to_text(r.value.exact_value),
            "94488188976377952755905511811/200000000000000000000000000000");
  // One more digit would be rounded away: refused.
  EXPECT_EQ(read_number("0.4724409448818897637795275590551").error, number_error::too_long);
  EXPECT_EQ(read_number("1/1000000000000000000000000000001").error, number_error::too_long);
  // Also far beyond a double, yet the digit count decides the error.
  EXPECT_EQ(read_number(std::string(400, '9')).error, number_error::too_long);
}

TEST(ReadNumber, BeyondADoubleIsOutOfRange) {
  // One digit, beyond 128 bits: the nearest double, inexact.
  number_reading r = read_number("1" + std::string(307, '0'));
  ASSERT_EQ(r.error, number_error::none);
  EXPECT_FALSE(r.value.exact);
  EXPECT_EQ(r.value.value, 1e307);
  // Exact, and a normal double.
  r = read_number("0." + std::string(29, '0') + "1");
  // The divisor 10^30 is well below 2^127, about 1.7 * 10^38, so the fraction can be held.
  ASSERT_EQ(r.error, number_error::none);
  EXPECT_TRUE(r.value.exact);
  EXPECT_EQ(r.value.value, 1e-30);
  // No normal double: too large, subnormal, or rounded to 0.
  EXPECT_EQ(read_number("1" + std::string(309, '0')).error, number_error::out_of_range);
  // 10^-318 lies between the smallest subnormal, about 4.9e-324, and the smallest normal double,
  // about 2.2e-308.
  EXPECT_EQ(read_number("0." + std::string(317, '0') + "1").error, number_error::out_of_range);
  EXPECT_EQ(read_number("0." + std::string(329, '0') + "1").error, number_error::out_of_range);
  EXPECT_EQ(read_number("0." + std::string(400, '0') + "1").error, number_error::out_of_range);
  // A divisor too small for a double is still not zero, so this is no zero_divisor.
  EXPECT_EQ(read_number("1/0." + std::string(400, '0') + "1").error, number_error::out_of_range);
}

TEST(ToDouble, RoundsCorrectlyBeyondFiftyThreeBits) {
  const std::uint64_t big = std::numeric_limits<std::uint64_t>::max();
  // 2^64-1 over 1 rounds up to 2^64.
  EXPECT_EQ(to_double({big, 1}), 18446744073709551616.0);
  // (2^53 + 1) / 1: a tie, to even.
  EXPECT_EQ(to_double({(std::uint64_t{1} << 53) + 1, 1}), 9007199254740992.0);
  // Also a tie, between 2^53 + 2 and 2^53 + 4, but this one goes up; with the case above it rules
  // out plain truncation.
  EXPECT_EQ(to_double({(std::uint64_t{1} << 53) + 3, 1}), 9007199254740996.0);
  // A fraction of two large coprime numbers against long double division.
  const std::uint64_t n = 12345678901234567891u, d = 9876543210987654321u;
  // Where long double has a 64-bit significand, both terms convert exactly and only the quotient
  // is rounded.
  EXPECT_EQ(to_double({n, d}), static_cast<double>(static_cast<long double>(n) / d));
  // The true value exceeds 2^-64 by about one part in 2^64, too little to reach the next double.
  EXPECT_EQ(to_double({1, big}), std::ldexp(1.0, -64));
}

TEST(Arithmetic, ExactUntilTheFractionOutgrowsOneHundredTwentyEightBits) {
  const quantity a = exactly({127, 5});
  const quantity b = exactly({3, 2});
  // over(b, a) is b divided by a: 3/2 * 5/127 = 15/254.
  quantity q = over(b, a);
  EXPECT_TRUE(q.exact);
  EXPECT_EQ(q.exact_value, (fraction{15, 254}));
  q = times(a, b);
  EXPECT_EQ(q.exact_value, (fraction{381, 10}));

  // Past 64 bits it stays exact.
  q = times(exactly({18446744073709551557u, 3}), exactly({7, 1}));
  EXPECT_TRUE(q.exact);
  EXPECT_EQ(q.exact_value, (fraction{static_cast<fraction_term>(18446744073709551557u) * 7, 3}));

  // 2^127 - 1 is prime, so neither 3 nor 7 cancels against it; times 7 it needs 130 bits.
  const fraction_term prime = (static_cast<fraction_term>(1) << 127) - 1;
  const quantity huge = exactly({prime, 3});
  q = times(huge, exactly({7, 1}));
  EXPECT_FALSE(q.exact);
  EXPECT_DOUBLE_EQ(q.value, std::ldexp(7.0 / 3, 127));
  // A factor that cancels keeps it exact.
  q = times(huge, exactly({3, 7}));
  // Three times the prime would need 129 bits, so the threes have to cancel before the terms are
  // multiplied.
  EXPECT_TRUE(q.exact);
  EXPECT_EQ(q.exact_value, (fraction{prime, 7}));
  // Terms that came in unreduced come out reduced.
  EXPECT_EQ(over(exactly({127, 60}), exactly({20, 40})).exact_value, (fraction{127, 30}));
}

// A divisor of 1 is not printed, and 2^100 shows that terms past 64 bits come out in full.
TEST(ToText, FractionOrWholeNumber) {
  EXPECT_EQ(to_text({60, 127}), "60/127");
  EXPECT_EQ(to_text({3, 1}), "3");
  EXPECT_EQ(to_text({static_cast<fraction_term>(1) << 100, 3}),
            "1267650600228229401496703205376/3");
}

}  // namespace
}  // namespace frontend
