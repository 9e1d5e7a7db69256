#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/console_capture.h"
#include "tests/value_bytes.h"
#include "valueio/valueio.h"

namespace {

using namespace testing_support;

struct print_case {
  std::string value;  // the variable's bytes
  const char* conversion;
  std::string out;  // the whole console output, with an empty label
};

// What vpr writes for the variable `value`.
std::string printed(const std::string& value, const char* conversion, const char* label = "") {
  std::string variable = value;
  fake_console console;
  valueio::vpr(console, label, variable.data(), conversion);
  EXPECT_EQ(variable, value) << "the value was changed";
  return console.out();
}

void expect_all(const std::vector<print_case>& cases) {
  for (const auto& c : cases)
    EXPECT_EQ(printed(c.value, c.conversion), c.out) << "conversion \"" << c.conversion << "\"";
}

TEST(Vpr, WholeKindsCharactersAndStrings) {
  expect_all({
      {char_value(65), "c", "A"},
      {string_value("abc"), "%s", "abc"},
      {short_value(1234), "d", "1,234"},
      {short_value(-1234), "%7d", "  -1,234"},
      {short_value(12), "%d", "12"},
      {ushort_value(65535), "u", "65,535"},
      {long_value(-1234567), "%ld", "-1,234,567"},
      {short_value(12345), "hd", "12345"},
      {short_value(-300), "hd", "-300"},
      {ushort_value(65535), "%hu", "65535"},
      {ushort_value(65535), "%u", "65,535"},
      {long_value(-2147483647 - 1), "ld", "-2,147,483,648"},
      {ulong_value(4294967295ul), "lu", "4,294,967,295"},
      {short_value(-32768), "%d", "-32,768"},
      {short_value(123), "%d", "123"},
      {short_value(-123), "%d", "-123"},
      {char_value(-61), "%c", "\xc3"},   // a code above 127 prints as its byte
      {char_value(-1), "%d c", "-1 c"},  // the code widened with its sign
      {char_value(65), "%3c", "  A"},
      {string_value("50%d"), "%s", "50%d"},  // a string value is plain text
      {string_value("abc"), "%5s|", "  abc|"},
      {string_value(""), "s", ""},
      {long_value(1234567), "%+ld", "+1,234,567"},
      {short_value(-1234), "%-8d|", "-1,234   |"},
  });
}

TEST(Vpr, FloatingKinds) {
  expect_all({
      {double_value(12345.678), "lf", "12,345.678"},
      {double_value(0.1), "lf", "0.1"},
      {double_value(1.0 / 3), "lf", "0.333333333"},
      {double_value(1234567.891), "%.2lf", "1,234,567.89"},
      {double_value(1234.5), "lf\n", "1,234.5\n"},
      {double_value(1234.5), "\nlf", "1,234.5\n"},
      {double_value(1234.5), "%9.2lf", "  1,234.50"},
      {float_value(3.14159265f), "f", "3.1415927"},
      {double_value(12345), "le", "12.345 E3"},
      {double_value(0.00012), "le", "120 E-6"},
      {double_value(0.5), "le", "500 E-3"},
      {double_value(-0.00456), "le", "-4.56 E-3"},
      {double_value(1234567), "le", "1.234567 E6"},
      {double_value(-1), "le", "-1 E0"},
      {double_value(1000), "le", "1 E3"},
      {double_value(100), "lE\n", "100 E0\n"},
      {double_value(10000000), "lg", "10 E6"},
      {double_value(12345), "lg", "12,345"},
      {double_value(2.5), "lf deg", "2.5 E0 deg"},
      {double_value(0.5), "lf", "0.5"},
      {double_value(0.01), "lf", "0.01"},
      {double_value(12), "lf", "12"},
      {double_value(12345.678), "10.2lf", "12,345.678"},  // width and precision dropped
      {double_value(-1234.5), "%9.2lf", " -1,234.50"},
      {double_value(1234.5), "%08.2lf", "01,234.50"},
      {double_value(-1234567.5), "%12.1lf|", "  -1,234,567.5|"},
      {float_value(0.3f), "f", "0.3"},
      {float_value(1234.5f), "%f", "1,234.500000"},
      {float_value(12345.f), "e", "12.345 E3"},
      {float_value(0.00012f), "e", "119.99999 E-6"},  // the float mantissa's own rounding
      {double_value(1e-5), "lG", "10 E-6"},
      {double_value(1e-5), "%lg", "10 E-6"},
      {double_value(1234.5), "%.1lf\n", "1,234.5\n"},
  });
}

// Whatever follows the conversion letter goes on behind the engineering
// form; what stands before it, and a "%" text's own precision, do not.
TEST(Vpr, TailCarriedIntoTheEngineeringForm) {
  expect_all({
      {double_value(12345), "%.2le\n", "12.345 E3\n"},
      {double_value(12345), "le deg", "12.345 E3 deg"},
      {double_value(12345), "%10.3lE kg", "12.345 E3 kg"},
      {double_value(12345), "%le%%", "12.345 E3%"},
      {double_value(12345), "\nle", "12.345 E3\n"},
      {double_value(-1234567890), "le", "-1.23456789 E9"},
      {double_value(1234567890123.0), "le", "1.23456789 E12"},
      {double_value(123456789e3), "lg", "123.456789 E9"},
      {double_value(1e21), "%le", "1,000 E18"},  // 10^-21 is inexact: m < 1 at first
      {double_value(-7654.321e30), "le", "-7.654321 E33"},
  });
}

// Values the steps give no mantissa for: zero, infinities and NaNs, and
// doubles so small that the power of ten overflows.
TEST(Vpr, EngineeringFormOfZeroNonFiniteAndTinyValues) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  expect_all({
      {double_value(0.0), "le", "0 E0"},
      {double_value(-0.0), "le", "0 E0"},
      {double_value(0.0), "le m\n", "0 E0 m\n"},
      {float_value(0.0f), "e", "0 E0"},
      {double_value(0.0), "lf", "0"},
      {double_value(inf), "le", "inf"},
      {double_value(-inf), "lE", "-INF"},
      {double_value(inf), "lf deg", "inf deg"},
      {double_value(nan), "lg", "nan"},
      {float_value(std::numeric_limits<float>::infinity()), "f", "inf"},
      {double_value(1e-310), "le", "100 E-312"},
      {double_value(std::numeric_limits<double>::denorm_min()), "le", "4.940656458 E-324"},
      {double_value(std::numeric_limits<double>::min()), "le", "22.250738585 E-309"},
      {float_value(std::numeric_limits<float>::denorm_min()), "e", "1.4012985 E-45"},
      {double_value(std::numeric_limits<double>::max()), "le", "179.769313486 E306"},
  });
}

TEST(Vpr, NoCapacityLimits) {
  expect_all({
      {double_value(1e30), "lf", "1,000,000,000,000,000,019,884,624,838,656"},
      {double_value(-1e30), "%.2lf", "-1,000,000,000,000,000,019,884,624,838,656.00"},
      {string_value(std::string(100, 'x'), 101), "%s", std::string(100, 'x')},
      {short_value(5), "%60d|", std::string(59, ' ') + "5|"},
  });
}

// Every format text is checked: exactly one conversion, letter and size
// to fit the kind, no "*" or "n", and no conversion in the tail.
TEST(Vpr, RefusesFormatsThatDoNotFitTheValue) {
  const std::string refused = "vpr ERROR\n";
  expect_all({
      {short_value(3), "%d days", refused},    // a string for its "s"
      {double_value(2.5), "lf sec", refused},  // a character for its "c"
      {string_value("a"), "%s%s", refused},
      {double_value(2.5), "Rate %lf", refused},  // its tail " %lf"
      {short_value(3), "%*d", refused},
      {double_value(2.5), "%.*lf", refused},
      {short_value(3), "%nd", refused},
      {short_value(3), "%d%n", refused},
      {long_value(3), "%lld", refused},  // a size too wide
      {string_value("a"), "%ls", refused},
      {float_value(2.5f), "%hlf", refused},
      {long_value(3), "%hf", refused},   // a long read as a float
      {short_value(3), "%d%", refused},  // a "%" that begins nothing
      {short_value(3), "%1$d", refused},
      {string_value("a"), "l", refused},  // "%l" has no conversion letter
      {string_value("a"), "%lx", refused},
      {short_value(3), "%hd %hd", refused},
      {double_value(2.5), "%lf%lf", refused},
      {short_value(3), "%%d", refused},  // no conversion at all
      {char_value(65), "%s c", refused},
      {double_value(2.5), "%lp e", refused},
      {short_value(3), "%99999999999d", refused},  // a width no output can have
  });
}

TEST(Vpr, AcceptsFormatsThatFitTheValue) {
  expect_all({
      {double_value(2.5), "%Lf", "2.500000"},
      {double_value(2.5), "%LF", "2.500000"},
      {double_value(12.5), "%5.2lf%%", "12.50%"},
      {double_value(1234.5), "%5.2lf%%", "1,234.50%"},
      {double_value(1234.5), "\nlf", "1,234.5\n"},
      {short_value(255), "%x i", "ff i"},
      {short_value(8), "%o d", "10 d"},
      {short_value(65), "%c d", "A d"},
      {long_value(255), "%lX d", "FF d"},
      {double_value(2.5), "%la g", "0x1.4p+1 g"},
      {short_value(300), "%hhd", "44"},
      {short_value(5), "%%%d", "%5"},
  });
}

// Each conversion gets the argument type it takes, whatever the kind.
TEST(Vpr, ArgumentsFitTheConversionLetter) {
  expect_all({
      {short_value(-1), "%x d", "ffffffff d"},
      {short_value(-1), "%hx d", "ffff d"},
      {char_value(-1), "%x c", "ffffffff c"},
      {long_value(-1), "%lx d", "ffffffffffffffff d"},
      {ulong_value(4294967295ul), "%ld u", "4,294,967,295 u"},
      {ushort_value(65535), "%d u", "65,535 u"},
      {ushort_value(65535), "%hd u", "-1 u"},
  });
}

// Only the value's own digits are grouped: text around it stays as it is.
TEST(Vpr, SeparatorsStayInsideTheNumber) {
  expect_all({
      {short_value(1234), "%d, 1999", "1,234, 1999"},
      {short_value(1234), "No. %d", "No. 1,234"},
      {double_value(2.5), "lf ft.", "2.5 ft."},
      {double_value(1234.5), "lf ft.", "1,234.5 ft."},
      {double_value(12345), "le ft.", "12.345 E3 ft."},
  });
}

TEST(Vpr, LabelAndNewline) {
  EXPECT_EQ(printed(double_value(2.5), "lf", "x"), "x = 2.5");
  EXPECT_EQ(printed(double_value(2.5), "lf\n", "x"), "x = 2.5\n");
  EXPECT_EQ(printed(short_value(5), "%d", "50% off %s"), "50% off %s = 5");
  EXPECT_EQ(printed(string_value("a"), "%s\n"), "a\n");  // holds one already
  EXPECT_EQ(printed(short_value(5), "\n%d"), "\n5");
  EXPECT_EQ(printed(char_value(0), "%cX"), "");  // a NUL ends the printed text
}

// On standard output everything is there before vpr returns.
TEST(Vpr, WritesOnStandardOutputAtOnce) {
  const std::string value = double_value(1234.5);
  auto run = run_captured("", value, [](char* block) {
    valueio::vpr("x", block, "lf");
    valueio::vpr("", block, "%x");
  });
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.out, "x = 1,234.5cf ERROR\nvpr ERROR\n");
}

TEST(Vpr, TextsThatNameNoKind) {
  EXPECT_EQ(printed(short_value(1), "%x"), "cf ERROR\nvpr ERROR\n");
  EXPECT_EQ(printed(short_value(1), "%x", "label"), "cf ERROR\nvpr ERROR\n");
  EXPECT_EQ(printed(short_value(1), "h"), "cf ERROR\nvpr ERROR\n");
  EXPECT_EQ(printed(short_value(1), ""), "cf ERROR\nvpr ERROR\n");
}

}  // namespace
