/*
 * Compares the strings made from trains, gear settings, errors and pitches with exact literals, so
 * a changed space, sign or digit fails a test. Trains come from make(), which sets the error by
 * hand; the error tests can then pass any teeth.
 */
#include "frontend/render/train_text.h"

#include <gtest/gtest.h>

#include "tests/train_fixture.h"

namespace frontend {
namespace {

// Both fields are assigned after train_of returns, so the given values stand even where the teeth,
// such as 1:2, have a quite different ratio.
train make(std::vector<int> drivers, std::vector<int> driven, double error, bool exact = false) {
  train t = testing_support::train_of(std::move(drivers), std::move(driven));
  t.error_percent = error;
  t.exact = exact;
  return t;
}

// Drivers and driven are separate lists joined by index: 30 with 48, then 68 with 90.
TEST(TrainText, PairsAndTeeth) {
  const train t = make({30, 68}, {48, 90}, -0.0463);
  EXPECT_EQ(train_text(t), "30:48-68:90");
  EXPECT_EQ(teeth_text(t.drivers), "30 68");
  EXPECT_EQ(train_text(make({40}, {127}, 0)), "40:127");
}

TEST(TrainText, TheGearsLineSaysTheAxleGearAndWhatTheStudsCarry) {
  // "gears: 15" counted the fixed axle gear when 14 were given; -p 3 with
  // --fit on one stud said "trains of 1 to 3 pairs" and no more.
  struct gears_case {
    // Counts the axle gear too: 15 with axle_gear 54 reads "14 and the axle gear"; axle_gear 0
    // means none is fixed.
    std::size_t gears;
    int axle_gear, max_pairs;
    bool fit;
    // With studs 0 no limit is printed; the rows that print one have max_pairs above
    // pairs_on_studs, as 3 above 2.
    int studs, pairs_on_studs;
    const char* text;
  } const cases[] = {
      {16, 0, 2, false, 0, 0, "16, trains of 1 to 2 pairs"},
      {15, 54, 2, false, 0, 0, "14 and the axle gear, trains of 1 to 2 pairs"},
      {15, 54, 1, true, 0, 0, "14 and the axle gear, trains of 1 pair, only those that fit"},
      {14, 0, 3, true, 1, 2,
       "14, trains of 1 to 3 pairs, only those that fit (2 pairs at most go on 1 stud)"},
      {14, 0, 5, false, 2, 3, "14, trains of 1 to 5 pairs (3 pairs at most go on 2 studs)"},
  };
  for (const gears_case& c : cases) {
    report_setting s;
    s.gears = c.gears;
    s.axle_gear = c.axle_gear;
    s.max_pairs = c.max_pairs;
    s.fit = c.fit;
    s.studs = c.studs;
    s.pairs_on_studs = c.pairs_on_studs;
    EXPECT_EQ(gears_text(s), c.text);
  }
}

TEST(TrainText, Numbers) {
  EXPECT_EQ(full_number(60.0 / 127.0), "0.47244094488188976");
  EXPECT_EQ(full_number(0.5), "0.5");
  EXPECT_EQ(short_number(60.0 / 127.0, 10), "0.4724409449");
  // The exact flag gives the bare "0", not the value: the same 0 without it reads "+0".
  EXPECT_EQ(csv_error(make({1}, {2}, 0, true)), "0");
  EXPECT_EQ(csv_error(make({1}, {2}, -0.046296296296296294)), "-0.046296296296296294");
  EXPECT_EQ(csv_error(make({1}, {2}, 0.0525)), "+0.0525");
  EXPECT_EQ(csv_error(make({1}, {2}, 1.5e-7)), "+1.5e-07");
  // 0 is kept for exact trains: an error that rounds to 0 is signed.
  EXPECT_EQ(csv_error(make({1}, {2}, 0.0)), "+0");
  // -0.0 equals 0.0 in a comparison, so the sign has to come from the number's sign bit.
  EXPECT_EQ(csv_error(make({1}, {2}, -0.0)), "-0");
  EXPECT_EQ(table_error(make({1}, {2}, 0, true)), "exact");
  // Four significant digits, trailing zeros dropped: 0.046296 rounds to 0.04630 and shows as
  // 0.0463.
  EXPECT_EQ(table_error(make({1}, {2}, -0.046296296296296294)), "-0.0463 %");
  EXPECT_EQ(table_error(make({1}, {2}, 0.052521)), "+0.05252 %");
  EXPECT_EQ(table_error(make({1}, {2}, 2.5e-6)), "+2.5e-06 %");
}

TEST(TrainText, Pitches) {
  EXPECT_EQ(table_pitch(1.4993055555, pitch_unit::mm), "1.499306 mm");
  EXPECT_EQ(table_pitch(20, pitch_unit::tpi), "20 tpi");
  EXPECT_EQ(table_pitch(1.50000123, pitch_unit::module), "module 1.500001");
  EXPECT_EQ(compact_pitch(read_pitch("1.50 mm").value), "1.5mm");
  EXPECT_EQ(compact_pitch(read_pitch("4.5 TPI").value), "4.5tpi");
  EXPECT_EQ(compact_pitch(read_pitch("DP 16").value), "dp16");
}

}  // namespace
}  // namespace frontend
