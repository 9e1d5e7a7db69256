// The kept trains of a split search, and the bound that lists searching
// one size on several threads share.
#include "frontend/core/split/split_kept.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace frontend::split_detail {
namespace {

std::array<int, common::kMaxPairs> teeth(int a) {
  std::array<int, common::kMaxPairs> t{};
  t[0] = a;
  return t;
}

class SharedBound : public testing::Test {
 protected:
  // Ratio 1/2; each list keeps its best two trains of one pair.
  const rank_target target_ = make_rank_target({true, 1, 2, 0.5});
  const split_rules rules_{};
  kept_trains a_{target_, 2, rules_}, b_{target_, 2, rules_};
  shared_bound bound_;
};

TEST_F(SharedBound, AListPrunesByTheBestFullListOfAll) {
  a_.share(&bound_);
  b_.share(&bound_);
  // Not full yet: nothing to beat, on either list.
  a_.offer(teeth(20), teeth(41), 1);
  EXPECT_EQ(b_.threshold(), kInf);
  // a full: its last kept |error| (20/41 against 1/2: 1/41) binds b too.
  a_.offer(teeth(20), teeth(40), 1);
  EXPECT_DOUBLE_EQ(b_.threshold(), 1.0 / 41);
  EXPECT_TRUE(b_.beyond(0.05));
  EXPECT_FALSE(b_.beyond(1.0 / 41));
  // b's own full list, worse than a's, leaves the bound where it is; a
  // better one lowers it for a.
  b_.offer(teeth(20), teeth(45), 1);
  b_.offer(teeth(20), teeth(44), 1);
  EXPECT_DOUBLE_EQ(bound_.value.load(), 1.0 / 41);
  b_.offer(teeth(30), teeth(60), 1);
  b_.offer(teeth(25), teeth(50), 1);
  EXPECT_EQ(a_.threshold(), 0.0);
  // Without the bound, a list prunes by its own trains alone.
  a_.share(nullptr);
  EXPECT_DOUBLE_EQ(a_.threshold(), 1.0 / 41);
}

TEST_F(SharedBound, AFullListSharedLaterBindsAtOnce) {
  a_.offer(teeth(20), teeth(41), 1);
  a_.offer(teeth(20), teeth(40), 1);
  a_.share(&bound_);
  b_.share(&bound_);
  EXPECT_DOUBLE_EQ(b_.threshold(), 1.0 / 41);
}

// A filter's room ranks trains of equal error and pairs: a full list takes
// in a train of more teeth and more room, and keeps it before the others.
TEST(KeptTrains, AFiltersRoomRanksTrainsOfEqualErrorAndPairs) {
  const rank_target target = make_rank_target({true, 1, 2, 0.5});
  split_rules rules;
  rules.filter = [](train_gears& g) {
    g.idlers = 1;
    g.room_tenths = g.drivers[0];  // the more teeth, the more room
    return true;
  };
  kept_trains kept(target, 2, rules);
  for (int d : {20, 25, 30}) kept.offer(teeth(d), teeth(2 * d), 1);
  const std::vector<scored_train> best = kept.ranked();
  ASSERT_EQ(best.size(), 2u);
  EXPECT_EQ(best[0].drivers[0], 30);
  EXPECT_EQ(best[1].drivers[0], 25);
  EXPECT_EQ(best[0].room_tenths, 30);
}

}  // namespace
}  // namespace frontend::split_detail
