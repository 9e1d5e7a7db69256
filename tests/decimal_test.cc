/*
 * Runs the same tables of cases through two pairs of a reader and a writer: the plain functions of
 * util and the by_printf ones. A decimal_way carries one pair into the Decimal tests, so both are
 * held to the same texts. Values read are compared as text through the pair's own writer, so a
 * reading test leans on the writer too. Where the standard library converts doubles itself, a last
 * test compares by_printf with it directly on 20000 random texts.
 */
#include "util/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "tests/decimal_cases.h"

namespace util {
namespace {

using testing_support::decimal_read_cases;
using testing_support::decimal_write_cases;

// A writer in the manner of std::to_chars adds no closing NUL, so the text runs up to the end
// pointer it returns. A failure gives "<error>", which matches no expected text.
std::string written(double v, std::to_chars_result (*to)(char*, char*, double)) {
  char buf[400];
  const auto [end, ec] = to(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : "<error>";
}

using from_fn = std::from_chars_result (*)(const char*, const char*, double&, std::chars_format);
using to_fn = std::to_chars_result (*)(char*, char*, double);

struct decimal_way {
  const char* name;
  from_fn from;
  to_fn to;
};

class Decimal : public testing::TestWithParam<decimal_way> {};

void expect_reads(const std::vector<testing_support::decimal_read_case>& cases,
                  std::chars_format format, const decimal_way& way) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // No case reads as -7, so finding it afterwards shows that a failed read stored nothing.
    double v = -7.0;
    const auto [end, ec] = way.from(c.text, c.text + std::strlen(c.text), v, format);
    EXPECT_EQ(end - c.text, c.length);
    EXPECT_EQ(ec, c.ec);
    if (*c.value)
      EXPECT_EQ(written(v, way.to), c.value);
    else
      EXPECT_EQ(v, -7.0) << "the value is left alone";
  }
}

TEST_P(Decimal, ReadsAsTheLibraryDoes) {
  expect_reads(decimal_read_cases(), std::chars_format::general, GetParam());
}

TEST_P(Decimal, ReadsWithoutAnExponentInTheFixedFormat) {
  expect_reads(testing_support::decimal_fixed_read_cases(), std::chars_format::fixed, GetParam());
}

TEST_P(Decimal, WritesTheShortestText) {
  for (const auto& c : decimal_write_cases()) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(written(c.value, GetParam().to), c.text);
  }
  EXPECT_EQ(written(std::numeric_limits<double>::infinity(), GetParam().to), "inf");
  EXPECT_EQ(written(-std::numeric_limits<double>::infinity(), GetParam().to), "-inf");
  EXPECT_EQ(written(std::numeric_limits<double>::quiet_NaN(), GetParam().to), "nan");
}

TEST_P(Decimal, RefusesARoomTooSmall) {
  char buf[4];
  // 0.12345 takes seven characters and four fit; the end pointer must then stand at the end of the
  // room, as with std::to_chars.
  const auto [end, ec] = GetParam().to(buf, buf + sizeof buf, 0.12345);
  EXPECT_EQ(ec, std::errc::value_too_large);
  EXPECT_EQ(end, buf + sizeof buf);
}

INSTANTIATE_TEST_SUITE_P(BothWays, Decimal,
                         testing::Values(decimal_way{"used", decimal_from_chars, decimal_to_chars},
                                         decimal_way{"by_printf", by_printf::decimal_from_chars,
                                                     by_printf::decimal_to_chars}),
                         [](const testing::TestParamInfo<decimal_way>& way) {
                           return std::string(way.param.name);
                         });

#if defined(__cpp_lib_to_chars)
// Doubles of every magnitude, written and read back both ways: the texts
// and the values are the library's.
TEST(DecimalByPrintf, AgreesWithTheLibraryOnDoublesOfEveryMagnitude) {
  std::mt19937_64 random(24);
  // Both ends run past the normal doubles: 9.5e308 overflows, and 1e-320 is subnormal.
  std::uniform_int_distribution<int> exponent(-320, 308);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> digits(1, 17);
  for (int i = 0; i < 20000; ++i) {
    // Short decimals as often as full-length ones.
    char text[40];
    std::snprintf(text, sizeof text, "%.*ge%d", digits(random), mantissa(random), exponent(random));
    // The fixed format stops at the "e": 1.25e-7 reads as 1.25 there, and both readers must stop
    // at the same character.
    for (std::chars_format format : {std::chars_format::general, std::chars_format::fixed}) {
      double library = 0, ours = 0;
      const auto a = std::from_chars(text, text + std::strlen(text), library, format);
      const auto b = by_printf::decimal_from_chars(text, text + std::strlen(text), ours, format);
      ASSERT_EQ(a.ptr, b.ptr) << text;
      ASSERT_EQ(a.ec, b.ec) << text;
      // After an error no value was read, so there is none to compare.
      if (a.ec != std::errc()) continue;
      ASSERT_EQ(library, ours) << text;
      ASSERT_EQ(written(library, by_printf::decimal_to_chars), written(library, decimal_to_chars))
          << text;
    }
  }
}
#endif

}  // namespace
}  // namespace util
