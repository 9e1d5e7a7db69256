// Scoring and ranking trains: exact errors for exact targets, the order of
// ties, and the public train made from a scored one.
#include "frontend/core/split/train_rank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "classic/train_search.h"

namespace frontend {
namespace {

target_ratio exact_target(std::uint64_t num, std::uint64_t den) {
  target_ratio t;
  t.exact = true;
  t.num = num;
  t.den = den;
  t.value = static_cast<double>(num) / static_cast<double>(den);
  return t;
}

scored_train scored(const rank_target& t, std::vector<int> d, std::vector<int> v) {
  scored_train s = score_train(t, d.data(), v.data(), static_cast<int>(d.size()));
  settle_error(t, s);
  return s;
}

TEST(TrainRank, TiesGoToFewerPairsThenFewerTeethThenTheLowerCounts) {
  const rank_target two_thirds = make_rank_target(exact_target(2, 3));
  // All give 2/3 exactly.
  const std::vector<scored_train> in_order = {
      scored(two_thirds, {20}, {30}),          // 1 pair, 50 teeth
      scored(two_thirds, {40}, {60}),          // 1 pair, 100 teeth
      scored(two_thirds, {20, 63}, {42, 45}),  // 2 pairs, 170 teeth
      scored(two_thirds, {21, 60}, {35, 54}),  // 2 pairs, 170 teeth, drivers after
      scored(two_thirds, {21, 60}, {36, 52}),  // not exact: behind every exact one
  };
  for (std::size_t i = 0; i < in_order.size(); ++i) {
    for (std::size_t j = 0; j < in_order.size(); ++j) {
      EXPECT_EQ(ranks_before(two_thirds, in_order[i], in_order[j]), i < j) << i << " " << j;
    }
  }
  EXPECT_EQ(in_order[0].abs_error, 0.0);
  EXPECT_GT(in_order[4].abs_error, 0.0);
}

// What the --fit filter says of a train ranks it after its pairs and
// before its teeth: fewer idlers, then more room.
TEST(TrainRank, OfEqualPairsFewerIdlersThenMoreRoomComeFirst) {
  const rank_target two_thirds = make_rank_target(exact_target(2, 3));
  const auto with = [&](std::vector<int> d, std::vector<int> v, int idlers, int room_tenths) {
    scored_train s = scored(two_thirds, std::move(d), std::move(v));
    s.idlers = idlers;
    s.room_tenths = room_tenths;
    return s;
  };
  const std::vector<scored_train> in_order = {
      with({40}, {60}, 1, 120),          // 1 pair before 2, whatever their room
      with({20, 63}, {42, 45}, 0, 30),   // no idler
      with({20, 63}, {42, 45}, 1, 215),  // one idler, more room
      with({21, 60}, {35, 54}, 1, 30),   // one idler, less room, more teeth
      with({20, 63}, {42, 45}, 1, 0),    // as much room as none, fewer teeth
      with({21, 60}, {35, 54}, 1, 0),   with({21, 60}, {35, 54}, 2, 400),
  };
  for (std::size_t i = 0; i < in_order.size(); ++i)
    for (std::size_t j = 0; j < in_order.size(); ++j)
      EXPECT_EQ(ranks_before(two_thirds, in_order[i], in_order[j]), i < j) << i << " " << j;
}

TEST(TrainRank, ExactErrorsAreComparedExactly) {
  // Against 1: n n / (n-1)(n+1) is 1/(n^2 - 1) too high, 32767/32766 is
  // 1/32766 too high and 32766/32767 1/32767 too low: the last two differ
  // in the 10th digit and are told apart exactly.
  const rank_target one = make_rank_target(exact_target(1, 1));
  const scored_train up = scored(one, {32767}, {32766});
  const scored_train down = scored(one, {32766}, {32767});
  EXPECT_TRUE(ranks_before(one, down, up));
  EXPECT_FALSE(ranks_before(one, up, down));
  const scored_train close = scored(one, {32766, 32766}, {32765, 32767});
  EXPECT_TRUE(ranks_before(one, close, down));
  const train t = to_train(one, close);
  EXPECT_DOUBLE_EQ(t.error_percent, 100.0 / (32766.0 * 32766.0 - 1));
  EXPECT_GT(t.error_percent, 0.0);
  EXPECT_FALSE(t.exact);
  EXPECT_LT(to_train(one, down).error_percent, 0.0);
}

TEST(TrainRank, PublicTrains) {
  const rank_target m15_on_8tpi = make_rank_target(exact_target(60, 127));
  const train exact = to_train(m15_on_8tpi, scored(m15_on_8tpi, {30, 40}, {20, 127}));
  EXPECT_EQ(exact.drivers, (std::vector<int>{30, 40}));
  EXPECT_EQ(exact.driven, (std::vector<int>{20, 127}));
  EXPECT_TRUE(exact.exact);
  EXPECT_EQ(exact.error_percent, 0.0);
  EXPECT_EQ(exact.ratio, 60.0 / 127.0);
  // Inexact targets: the percent error of the rounded ratio, as the classic
  // search computes it.
  target_ratio module;
  module.value = std::acos(-1.0) * 8 / 25.4;
  const rank_target rm = make_rank_target(module);
  const train near = to_train(rm, scored(rm, {35, 127}, {45, 100}));
  EXPECT_EQ(near.ratio, 35.0 * 127.0 / (45.0 * 100.0));
  EXPECT_EQ(near.error_percent, classic::percent_error(near.ratio, module.value));
  EXPECT_FALSE(near.exact);
}

TEST(TrainRank, ATargetOfTwentyDecimalsIsNoRatioOfOne) {
  // 0.99999999999999999999: a double rounds it to 1, the ranking does not.
  target_ratio t;
  t.exact = true;
  t.num = static_cast<fraction_term>(10000000000u) * 10000000000u - 1;
  t.den = t.num + 1;
  t.value = 1.0;
  const rank_target r = make_rank_target(t);
  const train one = to_train(r, scored(r, {70}, {70}));
  EXPECT_FALSE(one.exact);
  EXPECT_DOUBLE_EQ(one.error_percent, 1e-18);
  EXPECT_FALSE(within(one, 0.0));
}

TEST(TrainRank, ErrorsAgainstAHugeInexactTargetAreFinite) {
  // (ratio - 1e307) * 100 overflows; the error is about -100 %.
  target_ratio t;
  t.value = 1e307;
  const rank_target r = make_rank_target(t);
  const train a = to_train(r, scored(r, {30}, {35}));
  EXPECT_DOUBLE_EQ(a.error_percent, -100.0);
}

TEST(TrainRank, RefusesTargetsThatAreNoRatio) {
  EXPECT_THROW(make_rank_target(exact_target(0, 3)), std::invalid_argument);
  EXPECT_THROW(make_rank_target(exact_target(3, 0)), std::invalid_argument);
  target_ratio t;
  for (double v : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
    t.value = v;
    EXPECT_THROW(make_rank_target(t), std::invalid_argument) << v;
  }
}

}  // namespace
}  // namespace frontend
