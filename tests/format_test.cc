#include "util/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <regex>
#include <string>

namespace util {
namespace {

TEST(Format, ExponentsHaveThreeDigits) {
  struct {
    const char* fmt;
    double value;
    const char* out;
  } cases[] = {
      {"%g", 0.00001, "1e-005"},
      {"%.3E", 0.0125, "1.250E-002"},
      {"%.3E", 1500, "1.500E+003"},
      {"%.3E", 0.0, "0.000E+000"},
      {"%.3E", -0.02, "-2.000E-002"},
      {"%g", 1e100, "1e+100"},
      {"%g", 1e-300, "1e-300"},
      {"%e", 1.0, "1.000000e+000"},
      {"%G", 2.5e-7, "2.5E-007"},
      {"%g", 0.5, "0.5"},
      {"%g", 123456, "123456"},
      {"%g", 1234567, "1.23457e+006"},
      {"%12.2e|", 12345, "   1.23e+004|"},
      {"%-12.2e|", 12345, "1.23e+004   |"},
      {"%012.2e", -1.5, "-001.50e+000"},
      {"%+.1e", 3.0, "+3.0e+000"},
      {"% .1e", 3.0, " 3.0e+000"},
      {"%#.0e", 3.0, "3.e+000"},
      {"%e", INFINITY, "inf"},
      {"%E", -INFINITY, "-INF"},
      {"%08e", INFINITY, "     inf"},
      {"%g", NAN, "nan"},
      {"%f", 1e-5, "0.000010"},
      {"%.2lf", 1234567.891, "1234567.89"},
      {"%a", 1.0, "0x1p+0"},
  };
  for (const auto& c : cases) EXPECT_EQ(format(c.fmt, c.value), c.out) << c.fmt;
}

TEST(Format, WidthStarAndLongDouble) {
  EXPECT_EQ(format("%*.*e|", 11, 1, 5.0), "   5.0e+000|");
  EXPECT_EQ(format("%*e|", -14, 5.0), "5.000000e+000 |");
  EXPECT_EQ(format("%Lg", 1e-5L), "1e-005");
  EXPECT_EQ(format("%Le", 1e-4000L), "1.000000e-4000");
}

TEST(Format, OtherConversionsAsPrintf) {
  EXPECT_EQ(format("%d,%5d|%-4d|%i", 42, -7, 3, 0), "42,   -7|3   |0");
  EXPECT_EQ(format("%ld %lu %lld", -1234567L, 4000000000UL, -5LL), "-1234567 4000000000 -5");
  // An int handed to "h" and "hh" is cut to its low bits, as printf does;
  // the format is not a literal so that no compiler objects to the ints.
  const char* narrow = "%hd %hu %hhd";
  EXPECT_EQ(format(narrow, 70000, 70000, 300), "4464 4464 44");
  EXPECT_EQ(format("%u %x %X %o %#x", 65535u, 255u, 255u, 8u, 16u), "65535 ff FF 10 0x10");
  EXPECT_EQ(format("%c%c", 'A', 'b'), "Ab");
  EXPECT_EQ(format("%s|%5s|%-5s|%.2s", "abc", "ab", "ab", "abcdef"), "abc|   ab|ab   |ab");
  EXPECT_EQ(format("100%% %s", "e+05"), "100% e+05");  // text from %s keeps its exponent
  EXPECT_EQ(format("%zu %jd", size_t{7}, intmax_t{-8}), "7 -8");
}

TEST(Format, OddFormatTextsAreSafe) {
  int n = 0;
  EXPECT_EQ(format("a%nb", &n), "ab");
  EXPECT_EQ(n, 0);
  // Texts that no compiler check would let through, as a format built at
  // run time might be.
  struct {
    std::string fmt;
    const char* out;
  } cases[] = {{"50%", "50"}, {"%y%k", "%y%k"}, {"", ""}, {"%5", ""}, {"%-", ""}};
  for (const auto& c : cases) {
    std::string out;
    append_format(out, c.fmt.c_str(), 0);
    EXPECT_EQ(out, c.out) << c.fmt;
  }
}

TEST(Format, LongOutputIsNotCut) {
  std::string s = format("%f", 1e300);
  EXPECT_EQ(s.size(), 301u + 7u);
  EXPECT_EQ(s.substr(0, 4), "1000");
  std::string big(5000, 'q');
  EXPECT_EQ(format("[%s]", big.c_str()), "[" + big + "]");
}

TEST(Format, AgreesWithPrintfApartFromTheExponent) {
  // Without a field width the only difference from printf is the exponent,
  // widened with zeros to three digits.
  const char* fmts[] = {"%g", "%.3E", "%e", "%.10g", "%.0e", "%+g", "%G", "%#g"};
  const double values[] = {0,    -0.0,    1,         -1,     0.1,
                           1e-5, 123.456, 9.9999e99, 5e-324, std::numeric_limits<double>::max(),
                           1e21, 7e-10,   1e16,      0.0001};
  const std::regex exponent("([eE][+-])([0-9]{1,2})$");
  for (const char* f : fmts) {
    for (double v : values) {
      char ref[512];
      std::snprintf(ref, sizeof ref, f, v);
      std::smatch m;
      std::string expected = ref;
      if (std::regex_search(expected, m, exponent))
        expected = m.prefix().str() + m[1].str() + std::string(3 - m[2].length(), '0') + m[2].str();
      EXPECT_EQ(format(f, v), expected) << f << " of " << v;
    }
  }
}

// In a buffer: exactly the bytes of the number are looked at, whatever
// lies behind them, and the buffer needs room for two more.
TEST(WidenExponent, InABufferReadsOnlyTheNumber) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"1.250e-02", "1.250e-002"},
      {"-2E-7", "-2E-007"},
      {"1e+123", "1e+123"},
      {"12.5", "12.5"},
      {"inf", "inf"},
      {"1e", "1e"},
      {"1e+", "1e+"},
      {"", ""},
      {"3.367e-149", "3.367e-149"},
      {"5e+0 x", "5e+000 x"},
  };
  for (const auto& c : cases) {
    const std::size_t size = std::strlen(c.in);
    // Exactly the room promised, filled with what would look like an
    // exponent; a sanitizer build sees any read or write beyond it.
    std::unique_ptr<char[]> buffer(new char[size + 2]);
    std::memset(buffer.get(), 'e', size + 2);
    std::memcpy(buffer.get(), c.in, size);
    const std::size_t widened = widen_exponent(buffer.get(), size);
    EXPECT_EQ(std::string(buffer.get(), widened), c.out) << c.in;
  }
}

TEST(WidenExponent, OnlyTouchesAnExponent) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"1e+05", "1e+005"},    {"-2E-7", "-2E-007"}, {"1e+123", "1e+123"},
      {"1e+1234", "1e+1234"}, {"12.5", "12.5"},     {"inf", "inf"},
      {"1e", "1e"},           {"1e+", "1e+"},       {"e5", "e5"},
  };
  for (const auto& c : cases) {
    std::string s = c.in;
    widen_exponent(s);
    EXPECT_EQ(s, c.out) << c.in;
  }
}

}  // namespace
}  // namespace util

namespace util {
namespace {

struct parse_case {
  const char* text;
  const char* flags;
  int width;
  bool width_star;
  int precision;
  bool precision_star;
  const char* size;
  char letter;
  bool too_wide;
  std::size_t length;  // of the conversion's text
};

// The one grammar of a conversion, as both the formatter and the value
// printer's check take it.
TEST(ParseConversion, FlagsWidthPrecisionSizeLetter) {
  const std::string too_wide = std::string("%") + "2147483648d";
  const std::string too_precise = std::string("%.") + "99999999999f";
  const parse_case cases[] = {
      {"%d", "", -1, false, -1, false, "", 'd', false, 2},
      {"%-+ #0'8.3lf rest", "-+ #0'", 8, false, 3, false, "l", 'f', false, 12},
      {"%*.*e", "", -1, true, -1, true, "", 'e', false, 5},
      {"%.d", "", -1, false, 0, false, "", 'd', false, 3},
      {"%hhd", "", -1, false, -1, false, "hh", 'd', false, 4},
      {"%Lg", "", -1, false, -1, false, "L", 'g', false, 3},
      {"%5", "", 5, false, -1, false, "", '\0', false, 2},
      {"%l", "", -1, false, -1, false, "l", '\0', false, 2},
      {"%", "", -1, false, -1, false, "", '\0', false, 1},
      {"%5%", "", 5, false, -1, false, "", '%', false, 3},
      {"%1$d", "", 1, false, -1, false, "", '$', false, 3},
      {"%5*d", "", 5, false, -1, false, "", '*', false, 3},
      {"%y", "", -1, false, -1, false, "", 'y', false, 2},
      {too_wide.c_str(), "", 214748364, false, -1, false, "", 'd', true, 12},
      {too_precise.c_str(), "", -1, false, 999999999, false, "", 'f', true, 14},
      {"%2147483647d", "", 2147483647, false, -1, false, "", 'd', false, 12},
  };
  for (const auto& c : cases) {
    conversion_spec spec;
    const std::string_view text(c.text);
    EXPECT_EQ(parse_conversion(text, 0, spec), c.length) << c.text;
    EXPECT_EQ(spec.text, text.substr(0, c.length)) << c.text;
    EXPECT_EQ(spec.flags, c.flags) << c.text;
    EXPECT_EQ(spec.width, c.width) << c.text;
    EXPECT_EQ(spec.width_star, c.width_star) << c.text;
    EXPECT_EQ(spec.precision, c.precision) << c.text;
    EXPECT_EQ(spec.precision_star, c.precision_star) << c.text;
    EXPECT_EQ(spec.size, c.size) << c.text;
    EXPECT_EQ(spec.letter, c.letter) << c.text;
    EXPECT_EQ(spec.too_wide, c.too_wide) << c.text;
  }
}

// The walk hands literal text ("%%" as "%") and conversions in order, and
// ends where the handler says.
TEST(ParseFormat, TextAndConversionsInOrder) {
  struct recorder {
    std::string seen;
    int conversions_allowed;
    void on_text(std::string_view t) { seen.append("[").append(t).append("]"); }
    bool on_conversion(const conversion_spec& c) {
      seen.append("<").append(c.text).append(">");
      return --conversions_allowed >= 0;
    }
  };
  recorder all{"", 10};
  EXPECT_TRUE(parse_format("a%%b%5.2lf c%d%", all));
  EXPECT_EQ(all.seen, "[a][%][b]<%5.2lf>[ c]<%d><%>");
  recorder one{"", 0};
  EXPECT_FALSE(parse_format("%d x %s", one));
  EXPECT_EQ(one.seen, "<%d>");
  recorder none{"", 0};
  EXPECT_TRUE(parse_format("", none));
  EXPECT_EQ(none.seen, "");
}

// A width or precision beyond what printf can give makes its conversion
// write nothing, as printf's own failure would, without overflowing; the
// argument is still taken, so the next conversion gets its own.
TEST(Format, WidthsBeyondTheIntegerRangeWriteNothing) {
  // Built at run time: the compiler would refuse them as literals.
  const std::string too_wide_int = std::string("[%") + "99999999999d|%d]";
  const std::string too_precise = std::string("[%.") + "99999999999f|%d]";
  const std::string too_wide_text = std::string("[%") + "2147483648s|%s]";
  EXPECT_EQ(format(too_wide_int.c_str(), 1, 2), "[|2]");
  EXPECT_EQ(format(too_precise.c_str(), 1.5, 2), "[|2]");
  EXPECT_EQ(format(too_wide_text.c_str(), "a", "b"), "[|b]");
}

}  // namespace
}  // namespace util
