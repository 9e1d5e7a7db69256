// Which arrangement of a train goes on the lathe.
#include "frontend/core/lathe/train_fit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/commands/fit_filter.h"
#include "frontend/core/stock/compound.h"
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

// Each gear stands on its own shaft: the first driver on the axle, the
// last driven on the leadscrew, the rest on a stud. A train is refused
// only where no order of it clears every shaft, and else takes the order
// that does; the fixed axle gear is its maker's and is not measured.
TEST(TrainFit, EachGearClearsTheShaftItStandsOn) {
  lathe_profile p = testing_support::mini_lathe();
  p.axle_shaft_mm = 24;       // 27 teeth and more
  p.stud_shaft_mm = 16;       // 19 and more
  p.leadscrew_shaft_mm = 30;  // 33 and more
  const std::vector<int> teeth = {20, 35, 40, 45, 50, 60, 80};
  const std::vector<int> v20 = {20}, v80 = {80}, v20_40 = {20, 40}, v60_80 = {60, 80};
  EXPECT_FALSE(fitting_arrangement(p, teeth, v20, v80));  // 20 on the axle, any idler
  EXPECT_FALSE(fitting_arrangement(p, teeth, v80, v20));  // 20 on the leadscrew
  const auto a = fitting_arrangement(p, teeth, v20_40, v60_80);
  ASSERT_TRUE(a);  // 40 on the axle, the 20 on the stud
  EXPECT_THAT(a->drivers, ElementsAre(40, 20));
  EXPECT_THAT(a->driven, ElementsAre(60, 80));
  // A 20 fixed on the axle drives the train.
  p.axle_gear = 20;
  EXPECT_TRUE(fitting_arrangement(p, teeth, v20, v80));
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

TEST(TrainFit, TheAxleGearMeetsAListGearOfItsCount) {
  lathe_profile p = testing_support::mini_lathe();
  p.centres_mm = 95.5;
  p.reach_min_mm = 30;
  p.reach_max_mm = 120;
  p.axle_shaft_mm = 12;
  p.axle_gear = 40;
  // The list's 40 and the axle's.
  const std::vector<int> teeth = {20, 24, 33, 40, 40, 50, 52, 60, 66, 72, 80};
  const auto a = fitting_arrangement(p, teeth, std::vector<int>{72}, std::vector<int>{80});
  ASSERT_TRUE(a);
  EXPECT_THAT(a->drivers, ElementsAre(40, 72));
  EXPECT_THAT(a->driven, ElementsAre(80, 40));
  EXPECT_TRUE(place_train(p, *a).fits);
  // The axle's 40 alone: no mesh of its count, no train without it.
  const std::vector<int> one_40 = {20, 24, 33, 40, 50, 52, 60, 66, 72, 80};
  EXPECT_FALSE(fitting_arrangement(p, one_40, std::vector<int>{72}, std::vector<int>{80}));
  EXPECT_FALSE(takes_axle_mesh(p.axle_gear, one_40, std::vector<int>{72}, std::vector<int>{80}));
  // Nor when the train uses the list's 40 already.
  EXPECT_FALSE(takes_axle_mesh(p.axle_gear, teeth, std::vector<int>{60}, std::vector<int>{40}));

  // Without --fit the search's filter widens the train by the mesh, up to
  // the largest train asked for.
  train_gears g;
  g.pairs = 1;
  g.drivers[0] = 72;
  g.driven[0] = 80;
  train_gears one = g;
  ASSERT_TRUE(axle_gear_filter(p.axle_gear, teeth, 2)(g));
  EXPECT_EQ(g.pairs, 2);
  EXPECT_THAT(std::vector<int>(g.drivers.begin(), g.drivers.begin() + 2), ElementsAre(40, 72));
  EXPECT_THAT(std::vector<int>(g.driven.begin(), g.driven.begin() + 2), ElementsAre(40, 80));
  EXPECT_FALSE(axle_gear_filter(p.axle_gear, teeth, 1)(one));
  EXPECT_FALSE(axle_gear_filter(p.axle_gear, one_40, 2)(one));
}

TEST(TrainFit, TwoStudsCarryIdlersWhereOneStudCannotReach) {
  lathe_profile p = testing_support::mini_lathe(2);
  p.reach_min_mm = 20;
  // 20:20 on 82 mm centres: one idler of the list spans at most 65 mm,
  // two stand 20 + i + j apart.
  const std::vector<int> teeth = {20, 20, 30, 35, 40, 45};
  const auto one_pair = fitting_arrangement(p, teeth, std::vector<int>{20}, std::vector<int>{20});
  ASSERT_TRUE(one_pair);
  EXPECT_EQ(one_pair->drivers.size(), 1u);
  EXPECT_GE(one_pair->idler + one_pair->stud2_idler, 62);
  EXPECT_GT(one_pair->stud2_idler, 0);
  EXPECT_EQ(layout_name(*one_pair), "A, idler, idler, D");
  EXPECT_TRUE(place_train(p, *one_pair).fits);
  // 20:30-20:30 spans 50 mm on one stud; an idler of 32 or more closes it.
  const auto two_pairs =
      fitting_arrangement(p, teeth, std::vector<int>{20, 20}, std::vector<int>{30, 30});
  ASSERT_TRUE(two_pairs);
  EXPECT_EQ(two_pairs->drivers.size(), 2u);
  EXPECT_GE(two_pairs->idler + two_pairs->stud2_idler, 32);
  EXPECT_TRUE(layout_name(*two_pairs) == "A, idler, B-C, D" ||
              layout_name(*two_pairs) == "A, B-C, idler, D")
      << layout_name(*two_pairs);
  const train_layout l = place_train(p, *two_pairs);
  EXPECT_TRUE(l.fits);
  EXPECT_EQ(l.gears.size(), 5u);
  // An idler is a gear of the list: with none spare, none.
  EXPECT_FALSE(
      fitting_arrangement(p, {20, 20, 30, 30}, std::vector<int>{20, 20}, std::vector<int>{30, 30}));
  // On one stud, no idler layout.
  EXPECT_FALSE(fitting_arrangement(testing_support::mini_lathe(1), teeth, std::vector<int>{20, 20},
                                   std::vector<int>{30, 30}));
}

// An idler that is a compound part's gear is chosen with its partner idle
// beside it, as with_idle_partners then gives it: on this banjo a 100
// reaches with the most room but its partner 127 fouls the axle's shaft
// (the 127 itself stands beyond the stud's reach), so the 80 goes on; a
// loose 100 brings no partner and keeps its room. Without the table the
// search takes the 100 as if alone.
TEST(TrainFit, AnIdlerThatIsAPartsGearGoesOnWithItsPartner) {
  lathe_profile p = testing_support::mini_lathe();
  p.centres_mm = 120.0;
  p.reach_min_mm = 30.0;
  p.reach_max_mm = 90.0;
  p.largest_gear = 127;
  const std::vector<compound_part> parts = {{100, 127}};
  struct idler_case {
    std::vector<int> teeth;
    int idler, partner;
  };
  for (const idler_case& c : {idler_case{{30, 60, 80, 100, 127}, 80, 0},
                              idler_case{{30, 60, 80, 100, 100, 127}, 100, 0}}) {
    SCOPED_TRACE(c.teeth.size());
    const std::vector<idle_partner> partners = idle_partners(parts, c.teeth);
    const auto a =
        fitting_arrangement(p, c.teeth, std::vector<int>{30}, std::vector<int>{60}, partners);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->idler, c.idler);
    EXPECT_EQ(a->idler_partner, c.partner);
    EXPECT_EQ(with_idle_partners(parts, c.teeth, *a).idler_partner, a->idler_partner);
    EXPECT_TRUE(place_train(p, *a).fits);
    const train_filter keep = fit_filter(p, c.teeth, partners);
    train_gears g;
    g.pairs = 1;
    g.drivers[0] = 30;
    g.driven[0] = 60;
    EXPECT_TRUE(keep(g));
  }
  const auto alone =
      fitting_arrangement(p, {30, 60, 80, 100, 127}, std::vector<int>{30}, std::vector<int>{60});
  ASSERT_TRUE(alone);
  EXPECT_EQ(alone->idler, 100);
}

}  // namespace
}  // namespace frontend
