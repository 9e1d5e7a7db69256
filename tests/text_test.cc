/*
 * Pins down the exact results of the text helpers for trimming, UTF-8 decoding, printable output
 * and short decimals. Two tests call their helper straight on literals; the other two walk a table
 * and print the row's input on failure. No state passes between tests.
 */
#include "util/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace util {
namespace {

TEST(Text, TrimTakesWhiteSpaceFromBothEndsOnly) {
  EXPECT_EQ(trim(" \t\r\n\v\f40 teeth \r\n"), "40 teeth");
  EXPECT_EQ(trim(""), "");
  EXPECT_EQ(trim(" \t "), "");
  // A byte above 127 is never white space.
  EXPECT_EQ(trim("\xA0x\xA0"), "\xA0x\xA0");
}

TEST(Text, Utf8SequencesAreWellFormedOrNone) {
  struct {
    std::string_view bytes;
    size_t length;
    std::uint32_t code_point;  // when the length is not 0
  } cases[] = {
      {"a", 1, 'a'},
      {"\xC3\xA9x", 2, 0xE9},
      {"\xE2\x80\x94", 3, 0x2014},
      {"\xF0\x9F\x94\xA7", 4, 0x1F527},
      {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
      {"\x80", 0, 0},              // a continuation byte alone
      {"\xC3", 0, 0},              // cut short
      {"\xC3(", 0, 0},             // no continuation
      {"\xC0\xAF", 0, 0},          // overlong, two bytes
      {"\xE0\x80\xAF", 0, 0},      // overlong, three bytes
      {"\xF0\x80\x80\xAF", 0, 0},  // overlong, four bytes
      {"\xED\xA0\x80", 0, 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // beyond U+10FFFF
      {"\xF5\x80\x80\x80", 0, 0},
  };
  for (const auto& c : cases) {
    std::uint32_t cp = 0;
    EXPECT_EQ(utf8_sequence(c.bytes, cp), c.length) << quoted(c.bytes);
    // On a refused sequence only the zero length is checked; what cp then holds is left open.
    if (c.length != 0) {
      EXPECT_EQ(cp, c.code_point) << quoted(c.bytes);
    }
  }
}

TEST(Text, PrintableShowsEachBadByteAndControlAsAQuestionMark) {
  EXPECT_EQ(printable("caf\xC3\xA9"), "caf\xC3\xA9");
  // The two bytes C2 85 decode to one control character, so they give one question mark, not two.
  EXPECT_EQ(printable("a\x1B[2Jb\x7F\xC2\x85"), "a?[2Jb??");
  // A lead byte without its continuation is replaced alone, so the bracket after it survives.
  EXPECT_EQ(printable("\xC3(\xFF"), "?(?");
  // The limit counts characters, not bytes: 2 keeps four bytes, and the dots come on top.
  EXPECT_EQ(printable("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9...");
}

TEST(Text, TrimmedDecimalDropsTrailingZerosAndTheSignOfZero) {
  struct {
    double v;
    int decimals;
    const char* text;
  } cases[] = {
      {12.5, 2, "12.5"}, {3.0, 4, "3"},       {-0.07, 2, "-0.07"}, {-0.001, 2, "0"},
      {0.0, 0, "0"},     {120.0, 0, "120"},   {100.0, 2, "100"},   {2.34567, 4, "2.3457"},
      {-12.0, 1, "-12"}, {0.10001, 4, "0.1"},
  };
  // For example, -0.001 at two decimals rounds to zero and must lose its sign as well as its
  // zeros.
  for (const auto& c : cases) EXPECT_EQ(trimmed_decimal(c.v, c.decimals), c.text) << c.v;
}

}  // namespace
}  // namespace util
