#include "platform/format.h"

#include <gtest/gtest.h>

TEST(Format, Placeholder) { EXPECT_EQ(platform::format("%g", 1e-5), "1e-005"); }
