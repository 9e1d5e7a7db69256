#include "frontend/core/target.h"

#include <gtest/gtest.h>

#include <numbers>

namespace frontend {
namespace {

pitch p(const char* text) { return read_pitch(text).value; }
const quantity kOne = exactly({1, 1});

TEST(ThreadTarget, MetricOnInchAndInchOnMetricAreExact) {
  // 1.5 mm on 8 TPI: 1.5 x 8 / 25.4 = 60/127 (0.472441).
  target_ratio t = thread_target(p("1.5mm"), p("8tpi"), kOne);
  EXPECT_TRUE(t.exact);
  EXPECT_EQ(t.num, 60u);
  EXPECT_EQ(t.den, 127u);
  EXPECT_EQ(t.value, 60.0 / 127.0);
  // 20 TPI on 1.5 mm: 25.4 / (20 x 1.5) = 127/150 (0.846667).
  t = thread_target(p("20tpi"), p("1.5mm"), kOne);
  EXPECT_EQ(t.num, 127u);
  EXPECT_EQ(t.den, 150u);
  // Same units: 2 mm on 3 mm, and 16 TPI on 8 TPI.
  t = thread_target(p("2mm"), p("3mm"), kOne);
  EXPECT_EQ(t.num * 3, t.den * 2);
  t = thread_target(p("16tpi"), p("8tpi"), kOne);
  EXPECT_EQ(t.num, 1u);
  EXPECT_EQ(t.den, 2u);
}

TEST(ThreadTarget, FixedGearingDividesTheRatio) {
  const target_ratio t = thread_target(p("1.5mm"), p("8tpi"), exactly({1, 2}));
  EXPECT_EQ(t.num, 120u);
  EXPECT_EQ(t.den, 127u);
  const target_ratio r = ratio_target(exactly({127, 60}), exactly({20, 40}));
  EXPECT_EQ(r.num, 127u);
  EXPECT_EQ(r.den, 30u);
}

TEST(ThreadTarget, ModuleAndDpAreInexact) {
  target_ratio t = thread_target(p("module1"), p("3mm"), kOne);
  EXPECT_FALSE(t.exact);
  EXPECT_DOUBLE_EQ(t.value, std::numbers::pi / 3);
  t = thread_target(p("dp16"), p("8tpi"), kOne);
  EXPECT_DOUBLE_EQ(t.value, 0.5 * std::numbers::pi);
}

TEST(ThreadTarget, AFractionBeyondSixtyFourBitsStaysExact) {
  // (10^18 + 3)/10^18 mm on a leadscrew of 1/3 TPI (76.2 mm): the
  // denominator 7.62 x 10^19 outgrows 64 bits, not 128.
  const pitch thread = read_pitch("1.000000000000000003mm").value;
  const pitch lead = read_pitch("1/3tpi").value;
  const target_ratio t = thread_target(thread, lead, kOne);
  EXPECT_TRUE(t.exact);
  EXPECT_EQ(t.num, 1000000000000000003u);
  EXPECT_EQ(t.den, static_cast<fraction_term>(762) * 100000000000000000u);
  EXPECT_DOUBLE_EQ(t.value, 1 / 76.2);
}

TEST(ThreadTarget, AFractionBeyondOneHundredTwentyEightBitsFallsBackToInexact) {
  // A pitch and a fixed gearing of 30 digits each: the terms outgrow 128
  // bits.
  const pitch thread = read_pitch("1.00000000000000000000000000003mm").value;
  ASSERT_TRUE(thread.amount.exact);
  const quantity fixed =
      read_number("99999999999999999999999999989/99999999999999999999999999991").value;
  ASSERT_TRUE(fixed.exact);
  const pitch lead = read_pitch("1/3tpi").value;
  const target_ratio t = thread_target(thread, lead, fixed);
  EXPECT_FALSE(t.exact);
  EXPECT_DOUBLE_EQ(t.value, 1 / 76.2);
}

TEST(PitchCut, BackInTheUnitAsked) {
  EXPECT_DOUBLE_EQ(pitch_cut(60.0 / 127.0, pitch_unit::mm, p("8tpi"), kOne), 1.5);
  EXPECT_DOUBLE_EQ(pitch_cut(127.0 / 150.0, pitch_unit::tpi, p("1.5mm"), kOne), 20.0);
  EXPECT_DOUBLE_EQ(pitch_cut(120.0 / 127.0, pitch_unit::mm, p("8tpi"), exactly({1, 2})), 1.5);
}

}  // namespace
}  // namespace frontend
