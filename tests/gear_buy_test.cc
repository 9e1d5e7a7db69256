// Which gear to buy, against the plain loop of one chart per candidate:
// the same rows in the same order for one gear and for two (each of the
// two adding something over the other alone), with what each row brings,
// with and without a fit filter, on one thread and on several; and a stop.
#include "frontend/core/stock/gear_buy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/commands/fit_filter.h"
#include "frontend/core/lathe/train_fit.h"
#include "frontend/core/split/split_search.h"
#include "frontend/core/threads/pitch.h"
#include "layout_fixture.h"
#include "util/worker_pool.h"

namespace frontend {
namespace {

std::vector<target_ratio> targets_of(const std::vector<std::string>& pitches,
                                     std::string_view leadscrew) {
  std::vector<target_ratio> t;
  for (const std::string& p : pitches)
    t.push_back(thread_target(read_pitch(p).value, read_pitch(leadscrew).value, quantity{}));
  return t;
}

// One candidate of the plain loop: what its chart gives, and the sort key.
struct plain_row {
  std::vector<int> teeth;
  std::size_t within = 0;
  int pairs_sum = 0;
  double error_sum = 0.0;
  std::vector<std::size_t> gained;
  std::size_t fewer_pairs = 0;
  std::size_t nearer = 0;
  auto key() const {
    return std::make_tuple(-static_cast<long>(within), pairs_sum, error_sum, teeth);
  }
};

// The chart of `targets` on `teeth`, one pick per target as the chart makes it.
std::vector<chart_pick> plain_chart(const std::vector<int>& teeth,
                                    const std::vector<target_ratio>& targets, int pairs,
                                    double accuracy, const split_rules& rules) {
  const std::optional<split_tables> t = prepare_split(teeth, pairs, {});
  std::vector<chart_pick> picks;
  for (const target_ratio& r : targets)
    picks.push_back(pick_for_chart_prepared(*t, r, pairs, accuracy, {}, rules));
  return picks;
}

// The chart of `targets` on `teeth` with `added` among them.
std::vector<chart_pick> plain_chart_with(const buy_query& q, const rules_for_list& rules,
                                         const std::vector<int>& added) {
  std::vector<int> teeth = q.teeth;
  teeth.insert(teeth.end(), added.begin(), added.end());
  std::sort(teeth.begin(), teeth.end());
  return plain_chart(teeth, q.targets, q.max_pairs, q.accuracy_percent, rules(teeth));
}

// How a pick compares with another of the same thread.
enum class change { none, gained, fewer_pairs, nearer };

change change_of(const chart_pick& n, const chart_pick& o) {
  const double ne = n.pick ? std::fabs(n.pick->error_percent) : 0.0;
  const double oe = o.pick ? std::fabs(o.pick->error_percent) : 0.0;
  const int np = n.pick ? static_cast<int>(n.pick->driven.size()) : 0;
  const int op = o.pick ? static_cast<int>(o.pick->driven.size()) : 0;
  if (!n.pick) return change::none;
  if (!o.pick) return n.within ? change::gained : change::nearer;
  if (n.within != o.within) return n.within ? change::gained : change::none;
  if (n.within && np != op) return np < op ? change::fewer_pairs : change::none;
  return ne < oe ? change::nearer : change::none;
}

bool any_better(const std::vector<chart_pick>& now, const std::vector<chart_pick>& than) {
  for (std::size_t i = 0; i < now.size(); ++i)
    if (change_of(now[i], than[i]) != change::none) return true;
  return false;
}

// Every candidate's chart worked out whole and compared with today's; of
// two gears, those alone in which each adds something over the other.
std::vector<plain_row> plain_loop(const buy_query& q, const rules_for_list& rules) {
  const std::vector<chart_pick> base =
      plain_chart(q.teeth, q.targets, q.max_pairs, q.accuracy_percent, rules(q.teeth));
  std::vector<plain_row> rows;
  for (int a = q.from; a <= q.to; ++a) {
    for (int b = q.count == 1 ? 0 : a; b <= (q.count == 1 ? 0 : q.to); ++b) {
      plain_row row;
      row.teeth = q.count == 1 ? std::vector<int>{a} : std::vector<int>{a, b};
      const std::vector<chart_pick> now = plain_chart_with(q, rules, row.teeth);
      if (q.count == 2 && (!any_better(now, plain_chart_with(q, rules, {a})) ||
                           !any_better(now, plain_chart_with(q, rules, {b}))))
        continue;
      bool helps = false;
      for (std::size_t i = 0; i < now.size(); ++i) {
        const chart_pick& n = now[i];
        if (n.within) {
          ++row.within;
          row.pairs_sum += static_cast<int>(n.pick->driven.size());
        }
        row.error_sum += n.pick ? std::fabs(n.pick->error_percent) : 0.0;
        const change c = change_of(n, base[i]);
        helps = helps || c != change::none;
        if (c == change::gained) row.gained.push_back(i);
        if (c == change::fewer_pairs) ++row.fewer_pairs;
        if (c == change::nearer) ++row.nearer;
      }
      if (helps) rows.push_back(row);
    }
  }
  std::sort(rows.begin(), rows.end(),
            [](const plain_row& x, const plain_row& y) { return x.key() < y.key(); });
  if (rows.size() > q.best) rows.resize(q.best);
  return rows;
}

struct buy_case {
  const char* name;
  std::vector<int> teeth;
  std::vector<std::string> threads;
  int pairs;
  int count;
  bool fit;
  double accuracy = 0.1;
  bool some_help = true;  ///< false: no candidate helps
};

void PrintTo(const buy_case& c, std::ostream* os) { *os << c.name; }

class GearBuy : public ::testing::TestWithParam<buy_case> {};

TEST_P(GearBuy, RanksAsThePlainLoopOfOneChartPerCandidate) {
  const buy_case& c = GetParam();
  buy_query q;
  q.teeth = c.teeth;
  q.targets = targets_of(c.threads, "16tpi");
  q.max_pairs = c.pairs;
  q.count = c.count;
  q.from = 18;
  q.to = c.count == 1 ? 70 : 44;
  q.best = 8;
  q.accuracy_percent = c.accuracy;
  const lathe_profile lathe = testing_support::mini_lathe();
  const rules_for_list rules = [&](const std::vector<int>& teeth) {
    split_rules r;
    r.equal_pair = true;
    if (c.fit) r.filter = fit_filter(lathe, teeth);
    return r;
  };
  const std::vector<plain_row> want = plain_loop(q, rules);
  ASSERT_EQ(want.empty(), !c.some_help);
  // One thread, three of the search's own, and three from a pool kept for
  // more than one search (as the program keeps one for its run).
  util::worker_pool pool(2);
  for (const auto& [threads, kept] : {std::pair{1u, false}, {3u, false}, {3u, true}, {3u, true}}) {
    q.threads = threads;
    q.pool = kept ? &pool : nullptr;
    const buy_result got = find_gears_to_buy(q, rules, {});
    ASSERT_FALSE(got.stopped);
    ASSERT_EQ(got.ranked.size(), want.size()) << threads << (kept ? " from the pool" : "");
    for (std::size_t i = 0; i < want.size(); ++i) {
      const buy_candidate& g = got.ranked[i];
      const plain_row& w = want[i];
      EXPECT_EQ(g.teeth, w.teeth) << i;
      EXPECT_EQ(g.within, w.within) << i;
      EXPECT_EQ(g.pairs_sum, w.pairs_sum) << i;
      EXPECT_EQ(g.error_sum, w.error_sum) << i;
      EXPECT_EQ(g.gained, w.gained) << i;
      EXPECT_EQ(g.fewer_pairs, w.fewer_pairs) << i;
      EXPECT_EQ(g.nearer, w.nearer) << i;
    }
  }
}

const std::vector<int> kFew = {20, 30, 40, 45, 50, 60, 65, 80};
const std::vector<int> kMini = {20, 20, 30, 35, 40, 40, 45, 50, 55, 57, 60, 65, 80, 80};
const std::vector<int> kBench = {30, 35, 40, 45, 48, 50, 60, 66, 68, 70, 70, 72, 75, 80, 90, 100};
// Both within with the gears at hand; one gear of 18 or 20 makes them one
// pair each, and no second gear beside it adds anything.
const std::vector<std::string> kTwoWithin = {"64tpi", "80tpi"};
const std::vector<std::string> kThreads = {"0.7mm", "0.8mm", "1.25mm", "1.75mm", "2.5mm", "3.5mm",
                                           "13tpi", "11tpi", "19tpi", "27tpi", "module1", "0.45mm",
                                           // One ratio for two threads, each its own row.
                                           "0.70mm"};

INSTANTIATE_TEST_SUITE_P(
    Cases, GearBuy,
    ::testing::Values(buy_case{"OneGear", kFew, kThreads, 2, 1, false},
                      buy_case{"OneGearThreePairs", kFew, kThreads, 3, 1, false},
                      buy_case{"TwoGears", kFew, kThreads, 2, 2, false},
                      // Picks within at one pair, yet not exact, that a gear makes nearer.
                      buy_case{"OneGearWideAccuracy", kFew, kThreads, 2, 1, false, 1.5},
                      buy_case{"OneGearFit", kMini, kThreads, 2, 1, true},
                      buy_case{"TwoGearsFit", kMini, kThreads, 2, 2, true},
                      buy_case{"TwoGearsOneOfThemIdle", kBench, kTwoWithin, 2, 2, false, 0.1,
                               false}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(GearBuyStop, AStopEndsTheSearchWithNothingRanked) {
  buy_query q;
  q.teeth = kFew;
  q.targets = targets_of(kThreads, "16tpi");
  q.threads = 2;
  int asked = 0;
  const buy_result r = find_gears_to_buy(
      q, [](const std::vector<int>&) { return split_rules{}; },
      [&](double) { return ++asked > 3; });
  EXPECT_TRUE(r.stopped);
  EXPECT_TRUE(r.ranked.empty());
}

TEST(GearBuyChecks, RefusesWhatItCannotSearch) {
  const rules_for_list rules = [](const std::vector<int>&) { return split_rules{}; };
  for (auto change : std::vector<void (*)(buy_query&)>{
           [](buy_query& q) { q.count = 3; }, [](buy_query& q) { q.from = 40, q.to = 30; },
           [](buy_query& q) { q.best = 0; }, [](buy_query& q) { q.from = 0; }}) {
    buy_query q;
    q.teeth = kFew;
    change(q);
    EXPECT_THROW(find_gears_to_buy(q, rules, {}), std::invalid_argument);
  }
}

}  // namespace
}  // namespace frontend
