// Which arrangement of a train goes on the lathe.
#include "frontend/core/lathe/train_fit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/layout_fixture.h"

namespace frontend {
namespace {

using testing::ElementsAre;

TEST(TrainFit, SpareGearsAreTheListLessTheTrain) {
  const std::vector<int> teeth = {20, 20, 30, 40, 40, 40};
  EXPECT_THAT(spare_gears(teeth, std::vector<int>{20, 40}, std::vector<int>{40}),
              ElementsAre(20, 30, 40));
}

TEST(TrainFit, ATrainThatCannotGoOnAsItIsIsWidenedByAnEqualPair) {
  // Two 80s on one plane foul each other whatever the idler.
  const std::vector<int> teeth = {45, 45, 80, 80};
  const auto a = fitting_arrangement(testing_support::mini_lathe(), teeth, std::vector<int>{80},
                                     std::vector<int>{80});
  ASSERT_TRUE(a);
  EXPECT_THAT(a->drivers, ElementsAre(80, 45));
  EXPECT_THAT(a->driven, ElementsAre(45, 80));
  // With one 45 only, there is no equal pair to widen it by.
  EXPECT_FALSE(fitting_arrangement(testing_support::mini_lathe(), {45, 80, 80},
                                   std::vector<int>{80}, std::vector<int>{80}));
}

TEST(TrainFit, TheFilterKeepsWhatFitsAndWidensWhatMust) {
  const train_filter keep = fit_filter(testing_support::mini_lathe(), {45, 45, 80, 80});
  train_gears g;
  g.pairs = 1;
  g.drivers[0] = g.driven[0] = 80;
  ASSERT_TRUE(keep(g));
  EXPECT_EQ(g.pairs, 2);
  EXPECT_EQ(g.drivers[0], 45);
  EXPECT_EQ(g.drivers[1], 80);
  g = {};
  g.pairs = 1;
  g.drivers[0] = 45;
  g.driven[0] = 80;
  ASSERT_TRUE(keep(g));  // 45-45-80 as it is
  EXPECT_EQ(g.pairs, 1);
  g.pairs = 4;  // beyond what a banjo carries
  EXPECT_FALSE(keep(g));
}

TEST(TrainFit, AnAxleGearMustDriveTheTrain) {
  lathe_profile p = testing_support::mini_lathe();
  p.axle_gear = 40;
  const std::vector<int> teeth = {20, 40, 50, 60, 80};
  EXPECT_FALSE(fitting_arrangement(p, teeth, std::vector<int>{20, 50}, std::vector<int>{60, 80}));
  const auto a = fitting_arrangement(p, teeth, std::vector<int>{40, 50}, std::vector<int>{60, 80});
  ASSERT_TRUE(a);
  EXPECT_EQ(a->drivers.front(), 40);
}

}  // namespace
}  // namespace frontend
