#include "platform/cpus.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace platform {
namespace {

TEST(Cpus, FollowTheAffinityMask) {
  const std::vector<int> all = usable_cpus();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(usable_cpu_count(), all.size());
  if (all.size() < 2) GTEST_SKIP() << "one CPU";
  // On a thread of its own, so that the test's own mask stays as it is.
  std::vector<int> one, from_child;
  std::thread t([&] {
    ASSERT_TRUE(run_only_on({all[1]}));
    one = usable_cpus();
    std::thread([&] { from_child = usable_cpus(); }).join();
  });
  t.join();
  EXPECT_EQ(one, std::vector<int>{all[1]});
  EXPECT_EQ(from_child, std::vector<int>{all[1]});
  EXPECT_EQ(usable_cpus(), all);
}

}  // namespace
}  // namespace platform
