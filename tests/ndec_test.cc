#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/console_capture.h"
#include "valueio/valueio.h"

namespace {

using testing_support::fake_console;

// The decimals for the value behind `value`; nothing goes to the console.
int decimals(const void* value, const char* conversion) {
  fake_console console;
  const int n = valueio::ndec(console, value, conversion);
  EXPECT_EQ(console.out(), "") << conversion;
  return n;
}

struct double_case {
  double value;
  const char* conversion;
  int decimals;
};

struct float_case {
  float value;
  const char* conversion;
  int decimals;
};

TEST(Ndec, Doubles) {
  const double_case cases[] = {
      {0.1, "lf", 1},
      {123, "lf", 0},
      {12345.678, "lf", 3},
      {3.14159265, "lf", 8},
      {1.0 / 3, "lf", 9},
      {2.0 / 3, "lf", 9},
      {1e-10, "lf", 0},
      {1e-9, "lf", 9},
      {-0.1, "lf", 1},
      {12345, "le", 4},
      {12345, "lg", 5},
      {0.00012, "lg", 2},
      {5, "lg", 0},
      {0, "lf", 0},
      {0.5, "lf", 1},
      {0.01, "lf", 2},
      {12345, "lE", 4},
      {12345, "lG", 5},
      {0.25, "%8.3lf\n", 2},  // width, precision and the rest take no part
      {1.0 / 7, "lf", 9},
      {1e30, "lf", 0},  // the trial text is as long as it needs
      {1e300, "lf", 0},
      {1.5e-300, "le", 0},         // "2e-300": the tolerance is absolute
      {0.1234567891234, "lf", 8},  // "0.12345679" is 9e-10 away
      {0.1234567861, "lf", 9},     // "0.12345679" is 3.9e-9 away
      {1.5e-5, "le", 1},           // "1.5e-005" reads back
      {std::sqrt(2.0), "lg", 10},  // no precision up to 9 is close enough
      {123.456789012, "lg", 10},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decimals(&c.value, c.conversion), c.decimals) << c.value << " " << c.conversion;
}

// A float is compared in float precision: the number read back is first
// made a float.
TEST(Ndec, FloatsCompareInFloatPrecision) {
  const float_case cases[] = {
      {0.3f, "f", 1},        {3.14159265f, "f", 7}, {123456.7f, "f", 1}, {0.1f, "f", 1},
      {0.1f, "g", 0},        {0.3f, "e", 0},  // "3e-001" reads back as the same float
      {16777216.0f, "f", 0}, {1e-5f, "f", 5},       {1.0f / 3, "f", 8},  // "0.33333334" is the very
                                                                         // float
  };
  for (const auto& c : cases)
    EXPECT_EQ(decimals(&c.value, c.conversion), c.decimals) << c.value << " " << c.conversion;
}

// The same bits taken as a double would need many more decimals.
TEST(Ndec, TheKindDecidesHowTheValueIsRead) {
  const double widened = 0.3f;
  EXPECT_EQ(decimals(&widened, "lf"), 9);
  const float narrow = 0.3f;
  EXPECT_EQ(decimals(&narrow, "%f"), 1);
}

TEST(Ndec, NumbersThatAreNotFiniteGiveZero) {
  const double doubles[] = {std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
  for (double d : doubles) {
    EXPECT_EQ(decimals(&d, "lf"), 0) << d;
    EXPECT_EQ(decimals(&d, "le"), 0) << d;
  }
  const float f = std::numeric_limits<float>::infinity();
  EXPECT_EQ(decimals(&f, "f"), 0);
}

// A text that names no kind leaves cf's line; on standard output it is
// there before ndec returns.
TEST(Ndec, OnlyCfWritesAndAtOnce) {
  const std::string out = testing_support::output_of([] {
    const double d = 1.0 / 3;
    valueio::ndec(&d, "lf");
    const float f = 0.3f;
    valueio::ndec(&f, "f");
    valueio::ndec(&d, "%x");
  });
  EXPECT_EQ(out, "cf ERROR\n");
}

}  // namespace
