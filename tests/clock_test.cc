// Today's date as the system tells it, in the form the chart's page shows.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cctype>

namespace platform {
namespace {

TEST(Clock, TodayIsYearMonthDay) {
  const std::string d = today();
  ASSERT_EQ(d.size(), 10u) << d;
  for (std::size_t i = 0; i < d.size(); ++i) {
    if (i == 4 || i == 7)
      EXPECT_EQ(d[i], '-') << d;
    else
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(d[i]))) << d;
  }
  const int month = std::stoi(d.substr(5, 2)), day = std::stoi(d.substr(8, 2));
  EXPECT_GE(month, 1);
  EXPECT_LE(month, 12);
  EXPECT_GE(day, 1);
  EXPECT_LE(day, 31);
}

}  // namespace
}  // namespace platform
