/*
 * Checks that append_counts writes the numbers after a start value, each followed by a comma, just
 * as a plain to_string loop does, behind what the string already held, and moves the value on by
 * the count.
 */
#include "classic/running_count.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace classic {
namespace {

std::string counted_one_by_one(std::uint64_t value, std::uint64_t count) {
  std::string s;
  for (std::uint64_t i = 1; i <= count; ++i) s += std::to_string(value + i) + ",";
  return s;
}

TEST(RunningCount, CountsUpAcrossEveryCarry) {
  // The last case ends exactly at the largest 64-bit value, so no count wraps.
  const struct {
    std::uint64_t value, count;
  } cases[] = {
      {0, 0},
      {0, 1},
      {0, 25},
      {8, 3},
      {98, 4},
      {995, 10},
      {999999, 2},
      {123456, 1000},
      {9999999999ULL, 3},
      {std::numeric_limits<std::uint64_t>::max() / 10 * 10 - 3, 5},
      {std::numeric_limits<std::uint64_t>::max() - 2, 2},
  };
  for (const auto& c : cases) {
    std::string out = "x";
    std::uint64_t value = c.value;
    append_counts(out, value, c.count);
    EXPECT_EQ(out, "x" + counted_one_by_one(c.value, c.count)) << c.value << " + " << c.count;
    EXPECT_EQ(value, c.value + c.count);
  }
}

}  // namespace
}  // namespace classic
