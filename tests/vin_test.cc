#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/console_capture.h"
#include "tests/program_texts.h"
#include "tests/value_bytes.h"
#include "valueio/valueio.h"

namespace {

using namespace testing_support;

// Bytes behind the variable that vin must never touch.
const std::string kGuard(8, '\xaa');

struct ask_case {
  const char* conversion;
  double default_value;
  std::string input;   // what the user types, line ends included
  std::string before;  // the variable's bytes on entry
  std::string shown;   // the console after "x [", up to the end
  std::string after;   // the variable's bytes afterwards
};

struct asked {
  std::string out;
  std::string value;  // the variable with its guard
};

// Runs vin with `input` as what the user types; exactly one line of it
// is read.
asked ask(const char* label, const std::string& before, const char* conversion,
          double default_value, const char* hint, const std::string& input) {
  std::string variable = before + kGuard;
  fake_console console(input);
  valueio::vin(console.io(), label, variable.data(), conversion, default_value, hint);
  const std::size_t line_end = input.find('\n');
  EXPECT_EQ(console.consumed(), line_end == std::string::npos ? input.size() : line_end + 1)
      << "input \"" << input << "\"";
  return {console.out(), variable};
}

void expect_all(const std::vector<ask_case>& cases) {
  for (const auto& c : cases) {
    const asked a = ask("x", c.before, c.conversion, c.default_value, "", c.input);
    const std::string where =
        std::string("conversion \"") + c.conversion + "\", input \"" + c.input + "\"";
    EXPECT_EQ(a.out, "x [" + c.shown) << where;
    EXPECT_EQ(a.value, c.after + kGuard) << where;
  }
}

TEST(Vin, TheSettingsPrompts) {
  const asked ratio = ask("Required ratio", double_value(0), "lf", 0.5, "", "\n");
  EXPECT_EQ(ratio.out, testing_support::kPrompt1);
  EXPECT_EQ(ratio.value, double_value(0.5) + kGuard);
  const asked accuracy = ask("Allowable ratio accuracy", double_value(0), "lf", 0.01, "%", "\n");
  EXPECT_EQ(accuracy.out, testing_support::kPrompt2);
  EXPECT_EQ(accuracy.value, double_value(0.01) + kGuard);
  const asked pairs = ask("Maximum gear pairs to examine", short_value(0), "%d", 1.0, "", "\n");
  EXPECT_EQ(pairs.out, testing_support::kPrompt3);
  EXPECT_EQ(pairs.value, short_value(1) + kGuard);
}

TEST(Vin, AnswersAndDefaults) {
  const std::string d0 = double_value(-7);
  const std::string s0 = short_value(-7);
  expect_all({
      {"lf", 0.5, "\n", d0, "0.5] ? ", double_value(0.5)},
      {"lf", 0.5, "abc\n", d0, "0.5] ? ", double_value(0.5)},
      {"lf", 0.5, "", d0, "0.5] ? ", double_value(0.5)},  // the end of the input
      {"lf", 0.5, "1.75\n", d0, "0.5] ? ", double_value(1.75)},
      {"lf", 0.5, "3/4\n", d0, "0.5] ? ", double_value(3)},
      {"lf", 0.5, "  -2e3 mm\n", d0, "0.5] ? ", double_value(-2000)},
      {"lf", 0.5, "2.5\r\n", d0, "0.5] ? ", double_value(2.5)},
      {"lf", 0.5, "2.5", d0, "0.5] ? ", double_value(2.5)},  // no line end
      {"lf", 0.5, ".\n", d0, "0.5] ? ", double_value(0.5)},
      {"%d", 0.5, "\n", s0, "0] ? ", short_value(0)},
      {"%d", -1.5, "\n", s0, "-1] ? ", short_value(-1)},
      {"%d", 1234, "1,234\n", s0, "1,234] ? ", short_value(1)},
      {"%d", 1, "2.9\n", s0, "1] ? ", short_value(2)},
      {"%d", 1, "+7\n", s0, "1] ? ", short_value(7)},
      {"%d", 1, "  42xyz\n", s0, "1] ? ", short_value(42)},
      {"%d", 1, " +\n", s0, "1] ? ", short_value(1)},
      {"%d", 1, "- 5\n", s0, "1] ? ", short_value(1)},
      {"c", 65, "   \n", char_value(0), "A] ? ", char_value(' ')},
      {"c", 65, "\n", char_value(0), "A] ? ", char_value('A')},
      {"c", 65, "qrs\n", char_value(0), "A] ? ", char_value('q')},
      {"c", 65, "", char_value(0), "A] ? ", char_value('A')},
      {"f", 0.1, "\n", float_value(0), "0.1] ? ", float_value(0.1f)},
      {"f", 0.1, "0.3\n", float_value(0), "0.1] ? ", float_value(0.3f)},
      {"e", 12345, "\n", float_value(0), "12.345 E3] ? ", float_value(12345.f)},
      {"le", 0.00012, "1e-3\n", d0, "120 E-6] ? ", double_value(0.001)},
      {"lg", 2.5, "x\n", d0, "2.5] ? ", double_value(2.5)},
      {"%8.3lf", 2.5, "\n", d0, "   2.500] ? ", double_value(2.5)},
      {"lf\n", 0.5, "\n", d0, "0.5\n] ? ", double_value(0.5)},  // the tail on the next line
  });
}

// The default is truncated through a 64-bit integer and cut to the low
// bits of the kind; it is what is shown and what is stored.
TEST(Vin, DefaultConversionsKeepTheLowBits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  expect_all({
      {"%d", 2.9, "\n", short_value(9), "2] ? ", short_value(2)},
      {"%d", -2.9, "\n", short_value(9), "-2] ? ", short_value(-2)},
      {"%u", -1.0, "\n", ushort_value(9), "65,535] ? ", ushort_value(65535)},
      {"%hu", -1.0, "\n", ushort_value(9), "65535] ? ", ushort_value(65535)},
      {"%hd", 70000, "\n", short_value(9), "4464] ? ", short_value(4464)},
      {"%d", 32768, "\n", short_value(9), "-32,768] ? ", short_value(-32768)},
      {"%ld", 4294967301.0, "\n", long_value(9), "5] ? ", long_value(5)},
      {"%lu", -1.0, "\n", ulong_value(9), "4,294,967,295] ? ", ulong_value(4294967295ul)},
      {"%ld", 2147483648.0, "\n", long_value(9), "-2,147,483,648] ? ", long_value(-2147483647 - 1)},
      {"c", 321, "\n", char_value(0), "A] ? ", char_value('A')},
      {"c", -191, "\n", char_value(0), "A] ? ", char_value('A')},
      {"%d", nan, "\n", short_value(9), "0] ? ", short_value(0)},
      {"%d", 1e30, "\n", short_value(9), "-1] ? ", short_value(-1)},  // 2^63-1
      {"%u", 1e30, "\n", ushort_value(9), "65,535] ? ", ushort_value(65535)},
      {"%d", -1e30, "\n", short_value(9), "0] ? ", short_value(0)},  // -2^63
      {"%lu", 1e30, "\n", ulong_value(9), "4,294,967,295] ? ", ulong_value(4294967295ul)},
      {"f", 1e300, "\n", float_value(0), "inf] ? ",
       float_value(std::numeric_limits<float>::infinity())},
  });
}

// A number outside the range of the kind gives no value; the default is
// stored, and never more than the kind's width.
TEST(Vin, NumbersOutsideTheKindsRange) {
  expect_all({
      {"%d", 1, "32767\n", short_value(9), "1] ? ", short_value(32767)},
      {"%d", 1, "-32768\n", short_value(9), "1] ? ", short_value(-32768)},
      {"%d", 1, "32768\n", short_value(9), "1] ? ", short_value(1)},
      {"%d", 1, "-32769\n", short_value(9), "1] ? ", short_value(1)},
      {"%hd", 1, "99999999999999999999999999\n", short_value(9), "1] ? ", short_value(1)},
      {"%u", 1, "65535\n", ushort_value(9), "1] ? ", ushort_value(65535)},
      {"%u", 1, "65536\n", ushort_value(9), "1] ? ", ushort_value(1)},
      {"%u", 1, "-5\n", ushort_value(9), "1] ? ", ushort_value(1)},
      {"%hu", 1, "-1\n", ushort_value(9), "1] ? ", ushort_value(1)},
      {"%u", 1, "-0\n", ushort_value(9), "1] ? ", ushort_value(0)},
      {"%ld", 1, "2147483647\n", long_value(9), "1] ? ", long_value(2147483647)},
      {"%ld", 1, "-2147483648\n", long_value(9), "1] ? ", long_value(-2147483647 - 1)},
      {"%ld", 1, "2147483648\n", long_value(9), "1] ? ", long_value(1)},
      {"%lu", 1, "4294967295\n", ulong_value(9), "1] ? ", ulong_value(4294967295ul)},
      {"%lu", 1, "4294967296\n", ulong_value(9), "1] ? ", ulong_value(1)},
      {"%lu", 1, "-1\n", ulong_value(9), "1] ? ", ulong_value(1)},
      {"lf", 1, "1e999\n", double_value(9), "1] ? ",
       double_value(std::numeric_limits<double>::infinity())},
  });
}

TEST(Vin, OnlyTheFirst39CharactersCount) {
  expect_all({
      {"lf", 0.5, std::string(38, ' ') + "12\n", double_value(0), "0.5] ? ", double_value(1)},
      {"lf", 0.5, std::string(39, ' ') + "12\n", double_value(0), "0.5] ? ", double_value(0.5)},
      {"lf", 0.5,
       std::string("1\0"
                   "2\n",
                   4),
       double_value(0), "0.5] ? ", double_value(1)},
      {"c", 65, std::string("\0q\n", 3), char_value(0), "A] ? ", char_value('A')},
  });
}

// The rest of a long line is never the answer to the next prompt.
TEST(Vin, ALongLineIsReadWhole) {
  for (std::size_t length : {40, 41, 5000, 3 << 20}) {
    fake_console console(std::string(length, '9') + "\r\n7\n");
    double a = 0, b = 0;
    valueio::vin(console.io(), "a", &a, "lf", 0.5, "");
    valueio::vin(console.io(), "b", &b, "lf", 0.5, "");
    EXPECT_EQ(console.out(), "a [0.5] ? b [0.5] ? ");
    EXPECT_EQ(a, 999999999999999999999999999999999999999.0) << length;
    EXPECT_EQ(b, 7.0) << length;
  }
}

TEST(Vin, StringKind) {
  struct {
    std::string input;
    std::string after;
  } cases[] = {
      {"  new text\n", "  new text"},
      {"\n", "old"},
      {"", "old"},
      {std::string(45, 'z') + "\n", std::string(39, 'z')},
      // The line end's CR is never part of the text, at the limit or not.
      {std::string(38, 'z') + "\r\n", std::string(38, 'z')},
      {std::string(39, 'z') + "\r\n", std::string(39, 'z')},
      {std::string(40, 'z') + "\r\n", std::string(39, 'z')},
      {std::string(38, 'z') + "\r", std::string(38, 'z') + "\r"},  // no line end: a CR like any
      {std::string(37, 'z') + "\r\r\n", std::string(37, 'z') + "\r"},
      {std::string("ab\0cd\n", 6), "ab"},
      {"50%s\n", "50%s"},
  };
  for (const auto& c : cases) {
    const asked a = ask("Name", string_value("old"), "%s", 3, "hint", c.input);
    EXPECT_EQ(a.out, "Name [old] ? ") << c.input;
    EXPECT_EQ(a.value.substr(0, c.after.size() + 1), c.after + '\0') << c.input;
    EXPECT_EQ(a.value.substr(40), kGuard);
  }
  EXPECT_EQ(ask("Name", string_value("%d%n"), "s", 0, "", "\n").out, "Name [%d%n] ? ");
}

TEST(Vin, LabelAndHintArePlainText) {
  EXPECT_EQ(ask("", double_value(0), "lf", 0.5, "", "\n").out, " [0.5] ? ");
  EXPECT_EQ(ask("50% %s %n", double_value(0), "lf", 0.5, "%d %s", "\n").out,
            "50% %s %n [0.5 %d %s] ? ");
  const std::string hint34(34, 'h');
  EXPECT_EQ(ask("x", double_value(0), "lf", 0.5, hint34.c_str(), "\n").out,
            "x [0.5 " + hint34 + "] ? ");
  const std::string hint100(100, 'h');
  EXPECT_EQ(ask("x", double_value(0), "lf", 0.5, hint100.c_str(), "\n").out,
            "x [0.5 " + hint100 + "] ? ");
}

// A text that names no kind reads nothing: the line is left for the next
// prompt, and the variable keeps its value.
TEST(Vin, TextThatNamesNoKind) {
  fake_console console("2.5\n");
  double a = -7, b = -7;
  valueio::vin(console.io(), "a", &a, "%x", 0.5, "h");
  EXPECT_EQ(console.consumed(), 0u);
  valueio::vin(console.io(), "b", &b, "lf", 0.5, "");
  EXPECT_EQ(console.out(), "a [cf ERROR\nVIN ERROR\nb [0.5] ? ");
  EXPECT_EQ(a, -7.0);
  EXPECT_EQ(b, 2.5);
}

// On the real console the prompt is on standard output before the answer
// is read from standard input, one line for each prompt.
TEST(Vin, AsksOnStandardOutputAndReadsStandardInput) {
  auto run = run_captured("1.75\n\n", double_value(-7) + double_value(-7), [](char* block) {
    valueio::vin("a", block, "lf", 0.5, "mm");
    valueio::vin("b", block + 8, "lf", 0.5, "");
  });
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.out, "a [0.5 mm] ? b [0.5] ? ");
  EXPECT_EQ(value_of<double>(run.block), 1.75);
  EXPECT_EQ(value_of<double>(run.block.substr(8)), 0.5);
}

// A text the printer refuses still classifies: the prompt goes on and
// reads the kind it names.
TEST(Vin, TextThePrinterRefuses) {
  expect_all({
      {"lf sec", 65, "q\n", char_value(0), "vpr ERROR\n] ? ", char_value('q')},
      {"%d days", 0, "\n", string_value("old"), "old] ? ", string_value("old")},
      {"Rate %lf", 0.5, "\n", double_value(0), "vpr ERROR\n] ? ", double_value(0.5)},
      {"%*d", 3, "4\n", short_value(0), "vpr ERROR\n] ? ", short_value(4)},
  });
}

}  // namespace
