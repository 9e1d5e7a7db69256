#include "frontend/core/threads/target.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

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

// A train that cuts the thread exactly gives back its pitch exactly, where
// the double of the ratio, multiplied out, lands a unit off in the last
// place (56 TPI on an 8 TPI leadscrew came out 56.00000000000001).
TEST(PitchCut, ExactTrainGivesExactPitch) {
  struct exact_case {
    std::vector<int> drivers, driven;
    pitch_unit unit;
    const char* leadscrew;
    quantity fixed;
    double pitch;
  } const cases[] = {
      {{20}, {140}, pitch_unit::tpi, "8tpi", kOne, 56.0},
      {{20, 30}, {70, 60}, pitch_unit::tpi, "8tpi", kOne, 56.0},
      {{30}, {70}, pitch_unit::tpi, "12tpi", kOne, 28.0},
      {{60}, {127}, pitch_unit::mm, "8tpi", kOne, 1.5},
      {{35, 40}, {127, 50}, pitch_unit::mm, "8tpi", exactly({5, 2}), 1.75},
      {{127}, {150}, pitch_unit::tpi, "1.5mm", kOne, 20.0},
      {{40}, {70}, pitch_unit::tpi, "3mm", kOne, 14.816666666666666},
  };
  for (const exact_case& c : cases) {
    const quantity r = train_ratio(c.drivers, c.driven);
    EXPECT_TRUE(r.exact);
    EXPECT_EQ(pitch_cut(r, c.unit, p(c.leadscrew), c.fixed), c.pitch)
        << c.leadscrew << " " << c.drivers.front() << "/" << c.driven.front();
  }
}

TEST(PitchCut, TrainRatioIsTheReducedFractionOfTheTeeth) {
  const quantity r = train_ratio({30, 35}, {75, 100});
  EXPECT_TRUE(r.exact);
  EXPECT_EQ(r.exact_value, (fraction{7, 50}));
  EXPECT_EQ(r.value, 0.14);
  // Module pitches involve pi: the double computation stands.
  EXPECT_DOUBLE_EQ(pitch_cut(r, pitch_unit::module, p("1.5mm"), kOne),
                   pitch_cut(0.14, pitch_unit::module, p("1.5mm"), kOne));
}

}  // namespace
}  // namespace frontend
