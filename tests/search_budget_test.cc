// The search's budget under an address space limit: as a table of limits
// and CPU counts, what it gives out stays within the limit and uses what
// the limit allows; and the built program, run under limits of 50 MB and
// up with the machine's threads, with 15 forced on any machine and with
// one, writes the same console text and report as without a limit.
#include "classic/search_budget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/program_runner.h"

namespace classic {
namespace {

constexpr std::uint64_t kMB = std::uint64_t{1} << 20;

// Everything the budget gives out, at the most.
std::uint64_t budgeted_bytes(const search_budget& b) {
  return kBaseBytes + (b.threads - 1) * kThreadBytes + 2 * std::uint64_t{b.waiting_bytes} +
         static_cast<std::uint64_t>(b.arenas - 1) * kArenaBytes;
}

TEST(SearchBudget, WithoutALimitTheSearchKeepsItsDefaults) {
  for (unsigned cpus : {0u, 1u, 2u, 15u, 64u}) {
    const search_budget b = budget_for(std::nullopt, cpus);
    EXPECT_FALSE(b.limited);
    EXPECT_EQ(b.threads, std::max(cpus, 1u));
    EXPECT_EQ(b.stack_bytes, search_budget{}.stack_bytes);
    EXPECT_EQ(b.chunk_bytes, search_budget{}.chunk_bytes);
    EXPECT_EQ(b.waiting_bytes, search_budget{}.waiting_bytes);
  }
}

TEST(SearchBudget, FitsUnderTheLimitWithAsManyThreadsAsItHolds) {
  const struct {
    std::uint64_t limit;
    unsigned cpus;
    unsigned threads;  // what the limit holds on those CPUs
  } cases[] = {
      {0, 15, 1},          {16 * kMB, 15, 1},   {40 * kMB, 15, 2},      {50 * kMB, 15, 4},
      {50 * kMB, 2, 2},    {100 * kMB, 15, 13}, {200 * kMB, 15, 15},    {200 * kMB, 64, 35},
      {500 * kMB, 15, 15}, {500 * kMB, 1, 1},   {8000 * kMB, 256, 256},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.limit / kMB) + " MB, " + std::to_string(c.cpus) + " CPUs");
    const search_budget b = budget_for(c.limit, c.cpus);
    EXPECT_TRUE(b.limited);
    EXPECT_EQ(b.threads, c.threads);
    EXPECT_GE(b.arenas, 1);
    EXPECT_LE(b.arenas, static_cast<int>(b.threads));
    EXPECT_GT(b.waiting_bytes, 0u);
    EXPECT_LE(b.waiting_bytes, search_budget{}.waiting_bytes);
    EXPECT_LT(b.stack_bytes, search_budget{}.stack_bytes);
    if (c.limit >= kBaseBytes) {
      EXPECT_LE(budgeted_bytes(b), c.limit);
    }
    // One more thread or arena would not fit, unless there are no more.
    if (b.threads < c.cpus) {
      EXPECT_GT(budgeted_bytes(b) + kThreadBytes, c.limit);
    }
  }
}

TEST(SearchBudget, ALargerLimitNeverGivesLess) {
  search_budget last = budget_for(0, 15);
  for (std::uint64_t limit = kMB; limit <= 2048 * kMB; limit += 7 * kMB) {
    const search_budget b = budget_for(limit, 15);
    EXPECT_GE(b.threads, last.threads) << limit / kMB;
    EXPECT_GE(b.arenas, last.arenas) << limit / kMB;
    last = b;
  }
  EXPECT_EQ(last.arenas, 15);
}

// 30 gears, 0.472441 within 0.1 % in up to 3 pairs: 127 thousand lines
// (5.7 MB), enough for every thread to gather and wait to hand on.
std::string thirty_gears() {
  std::string list = "STARTOFDATA\n";
  for (int teeth : {20, 24, 25, 28, 30, 32, 33, 35, 36, 38, 40, 42, 44, 45, 46,
                    48, 50, 52, 54, 55, 56, 57, 60, 63, 65, 70, 72, 75, 80, 127})
    list += std::to_string(teeth) + "\n";
  return list;
}
constexpr char kAnswers[] = "0.472441\n0.1\n3\n";

testing_support::run_result run_limited(unsigned long limit, const std::string& threads,
                                        const char* answers = kAnswers) {
  testing_support::temp_dir dir;
  dir.write("TOOTHSET.DAT", thirty_gears());
  testing_support::run_options options;
  options.address_space_limit = limit;
  if (!threads.empty()) options.environment = {"TOOTHSET_THREADS=" + threads};
  return testing_support::run_program(dir, testing_support::toothset_binary(), answers, options);
}

TEST(SearchBudgetRun, UnderALimitOnAnyThreadCountTheRunIsWhole) {
  if (!testing_support::kAddressSpaceLimits)
    GTEST_SKIP() << "no address space limit under the sanitizers";
  const testing_support::run_result whole = run_limited(0, "");
  ASSERT_EQ(whole.status, 0);
  ASSERT_GT(whole.report.size(), 5u << 20);
  for (unsigned long limit : {50ul << 20, 100ul << 20, 200ul << 20, 500ul << 20}) {
    for (const char* threads : {"", "15", "1"}) {
      SCOPED_TRACE(std::to_string(limit >> 20) + " MB, threads " + (*threads ? threads : "all"));
      const testing_support::run_result r = run_limited(limit, threads);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.console, whole.console);
      EXPECT_TRUE(r.report == whole.report) << r.report.size() << " bytes";
      EXPECT_EQ(r.errors, "");
    }
  }
}

// Too little room even for one thread (4 pairs meet in the middle over a
// list of 13 MB): the run fails as any run that throws, with what it found
// up to then in the report, never by a signal.
TEST(SearchBudgetRun, ALimitTooSmallForOneThreadIsAFailedRun) {
  if (!testing_support::kAddressSpaceLimits)
    GTEST_SKIP() << "no address space limit under the sanitizers";
  constexpr char kStrict[] = "0.472441\n0.000001\n4\n";
  const testing_support::run_result whole = run_limited(0, "", kStrict);
  ASSERT_EQ(whole.status, 0);
  for (const char* threads : {"15", "1"}) {
    SCOPED_TRACE(threads);
    const testing_support::run_result r = run_limited(8ul << 20, threads, kStrict);
    EXPECT_EQ(r.status, 1);
    const std::string failed = "\nRUN FAILED: std::bad_alloc\n\a";
    ASSERT_GE(r.console.size(), failed.size());
    EXPECT_EQ(r.console.substr(r.console.size() - failed.size()), failed);
    ASSERT_LE(r.report.size(), whole.report.size());
    EXPECT_TRUE(r.report == whole.report.substr(0, r.report.size()));
  }
}

}  // namespace
}  // namespace classic
