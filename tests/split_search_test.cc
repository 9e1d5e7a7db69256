// The split search against a plain enumeration of every split on small
// lists, and the cases that matter on their own: exact trains, same-size
// gears, tooth counts on both sides, big lists, big tooth counts, the chart
// pick and stopping.
#include "frontend/core/split/split_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/core/split/train_rank.h"
#include "util/worker_pool.h"

namespace frontend {
namespace {

// Brings the fraction to lowest terms and takes the value from the reduced numbers: 254/300
// becomes 127/150.
target_ratio exact_target(std::uint64_t num, std::uint64_t den) {
  const std::uint64_t g = std::gcd(num, den);
  target_ratio t;
  t.exact = true;
  t.num = num / g;
  t.den = den / g;
  t.value = static_cast<double>(t.num) / static_cast<double>(t.den);
  return t;
}

// Sets the value alone, for ratios that no fraction of whole numbers gives, such as those with pi
// in them.
target_ratio inexact_target(double value) {
  target_ratio t;
  t.value = value;
  return t;
}

// Every k-multiset of the distinct values, each at most its count times.
void multisets(const std::vector<int>& values, const std::vector<int>& counts, int k,
               std::size_t from, std::vector<int>& cur, std::vector<std::vector<int>>& out) {
  // A full choice is copied out, since the callers go on changing cur. A branch that runs out of
  // values before reaching k adds nothing.
  if (static_cast<int>(cur.size()) == k) {
    out.push_back(cur);
    return;
  }
  // Takes one, two or more of a value and after each goes on with the later values only, so no
  // multiset comes up twice. Values 20 and 40, two of each, with k = 2 give 20 40, then 20 20,
  // then 40 40.
  for (std::size_t i = from; i < values.size(); ++i) {
    for (int n = 1; n <= counts[i] && static_cast<int>(cur.size()) < k; ++n) {
      cur.push_back(values[i]);
      multisets(values, counts, k, i + 1, cur, out);
    }
    // Takes back the copies pushed at this level, which may be fewer than counts[i] when k was
    // reached first; hence the look at the last value. Deeper levels leave cur as they found it,
    // and the values are distinct, so nothing chosen further up is removed.
    for (int n = 1; n <= counts[i] && !cur.empty() && cur.back() == values[i]; ++n) cur.pop_back();
  }
}

// The plain enumeration: every pair of value-disjoint multisets of each
// size, scored and ranked, the best `best`.
std::vector<train> reference(const std::vector<int>& teeth, const target_ratio& target,
                             int max_pairs, std::size_t best) {
  // The map turns the list into distinct values in rising order with the number of gears of each,
  // which is the form multisets needs: a value listed twice there would give the same train twice.
  std::map<int, int> count_of;
  for (int t : teeth) ++count_of[t];
  std::vector<int> values, counts;
  for (auto [v, c] : count_of) {
    values.push_back(v);
    counts.push_back(c);
  }
  // Score and order come from train_rank.h; what this reference does for itself is find the
  // trains, by trying them all.
  const rank_target rt = make_rank_target(target);
  std::vector<scored_train> all;
  for (int k = 1; k <= max_pairs; ++k) {
    std::vector<std::vector<int>> sets;
    std::vector<int> cur;
    multisets(values, counts, k, 0, cur, sets);
    for (const auto& d : sets) {
      for (const auto& v : sets) {
        bool shared = false;
        // A tooth count may stand on one side only. That also keeps the stock right without a
        // joint count: each side alone takes no more of a value than there are gears, and the
        // other side takes none of it.
        for (int x : d) shared = shared || std::count(v.begin(), v.end(), x) > 0;
        if (shared) continue;
        all.push_back(score_train(rt, d.data(), v.data(), k));
      }
    }
  }
  const auto before = [&](const scored_train& a, const scored_train& b) {
    return ranks_before(rt, a, b);
  };
  // Callers ask for up to 100000 trains where a small list has far fewer, and partial_sort must
  // not be given a middle beyond the end.
  const std::size_t n = std::min(best, all.size());
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n), all.end(), before);
  all.resize(n);
  std::vector<train> out;
  for (const auto& s : all) out.push_back(to_train(rt, s));
  return out;
}

std::string show(const std::vector<train>& trains) {
  std::ostringstream s;
  // Seventeen significant digits tell any two different doubles apart, so equal texts mean equal
  // errors, not just close ones.
  s.precision(17);
  for (const train& t : trains) {
    for (int d : t.drivers) s << d << ' ';
    s << '/';
    for (int v : t.driven) s << ' ' << v;
    s << "  " << t.error_percent << (t.exact ? " exact" : "") << '\n';
  }
  return s.str();
}

void expect_same(const std::vector<train>& want, const std::vector<train>& got,
                 const std::string& what) {
  // The texts come first: when they match, both lists have the same length and got[i] below is in
  // range. A mismatch leaves this helper only, and the calling test goes on.
  ASSERT_EQ(show(want), show(got)) << what;
  for (std::size_t i = 0; i < want.size(); ++i) {
    // The ratio is not part of the text, so it needs its own comparison, to the last bit.
    EXPECT_EQ(want[i].ratio, got[i].ratio) << what << " train " << i;
    EXPECT_EQ(want[i].error_percent, got[i].error_percent) << what << " train " << i;
  }
}

// The chart pick on a list prepared for this pick alone.
chart_pick pick_for_chart(const std::vector<int>& teeth, const target_ratio& target, int max_pairs,
                          double accuracy_percent, const progress_fn& progress) {
  // One progress function serves both the preparation and the pick. If it stops the preparation
  // there are no tables to pick from, and the result is a pick marked stopped, as when the pick
  // itself is interrupted.
  const std::optional<split_tables> tables = prepare_split(teeth, max_pairs, progress);
  if (!tables) {
    chart_pick stopped;
    stopped.stopped = true;
    return stopped;
  }
  return pick_for_chart_prepared(*tables, target, max_pairs, accuracy_percent, progress);
}

// The 70 is there twice, so a train may use both on the same side.
const std::vector<int> kLathe8x14 = {30, 35, 40, 45, 48, 50, 60, 66,
                                     68, 70, 70, 72, 75, 80, 90, 100};
const std::vector<int> kS30 = {20, 24, 25, 28, 30, 32, 33, 35, 36, 38, 40, 42, 44, 45, 46,
                               48, 50, 52, 54, 55, 56, 57, 60, 63, 65, 70, 72, 75, 80, 127};

TEST(SplitSearch, MatchesThePlainEnumerationOnRandomLists) {
  // The seed is fixed, so a failing round comes up again on the next run.
  std::mt19937 rng(20261222);
  const std::vector<int> pool = {20, 24, 25, 30, 32, 35, 40, 45, 48, 50, 60, 63, 127};
  // The kind of target turns with round % 3 and the number of trains kept with round % 4, so
  // twelve rounds meet every combination and eighty meet each at least six times.
  for (int round = 0; round < 80; ++round) {
    const int n = std::uniform_int_distribution<int>(2, 9)(rng);
    std::vector<int> teeth;
    for (int i = 0; i < n; ++i)
      teeth.push_back(pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)]);
    // Four pairs come up in every fourth round at the most, because the enumeration pairs every
    // multiset with every other and grows steeply with the size.
    const int max_pairs = std::uniform_int_distribution<int>(1, round % 4 == 0 ? 4 : 3)(rng);
    target_ratio target;
    switch (round % 3) {
      case 0:  // an exact target that some trains may give exactly
        target = exact_target(std::uniform_int_distribution<std::uint64_t>(1, 12)(rng),
                              std::uniform_int_distribution<std::uint64_t>(1, 12)(rng));
        break;
      case 1:  // an exact target that none gives
        target = exact_target(std::uniform_int_distribution<std::uint64_t>(1000, 99999)(rng),
                              std::uniform_int_distribution<std::uint64_t>(1000, 99999)(rng));
        break;
      default:  // a module pitch on an imperial leadscrew
        // acos(-1.0) is pi. A module 1 thread has a pitch of pi mm, which on 8 TPI is a ratio of
        // pi / 25.4 * 8, about 0.98948.
        target = inexact_target(std::acos(-1.0) *
                                std::uniform_real_distribution<double>(0.2, 2)(rng) / 25.4 * 8);
    }
    // 100000 is more than these lists can give: nine different gears make 2508 trains of up to
    // three pairs. Those rounds therefore compare the complete list, with nothing cut off at the
    // end.
    const std::size_t best = std::vector<std::size_t>{1, 3, 10, 100000}[round % 4];
    std::ostringstream what;
    what << "round " << round << " pairs " << max_pairs << " best " << best << " target "
         << to_text(fraction{target.num, target.den}) << " ~" << target.value << " gears";
    for (int t : teeth) what << ' ' << t;
    const std::vector<train> want = reference(teeth, target, max_pairs, best);
    const split_result got = find_trains(teeth, target, {max_pairs, best}, nullptr);
    EXPECT_FALSE(got.stopped);
    expect_same(want, got.trains, what.str());
    // Each way for every size (branch and bound, halves), and tables for
    // the smaller sizes only with either of the others after them.
    const std::vector<split_limits> ways = {{0, 0}, {0, 1000}, {60, 0}, {60, 1000}};
    for (const split_limits& limits : ways) {
      // The limits act in the preparation, which knows nothing of the target, so each set of
      // limits needs tables of its own, while the expected trains stay the same.
      const auto tables = prepare_split(teeth, max_pairs, nullptr, limits);
      ASSERT_TRUE(tables.has_value());
      expect_same(want, find_trains_prepared(*tables, target, {max_pairs, best}, nullptr).trains,
                  what.str() + " with limits " + std::to_string(limits.table_entries) + " " +
                      std::to_string(limits.half_entries));
    }
  }
}

TEST(SplitSearch, MatchesThePlainEnumerationOnRealSets) {
  // 1.5 * 8 / 25.4 = 120/254, or 60/127.
  const target_ratio m15_on_8tpi = exact_target(60, 127);  // 1.5 mm on 8 TPI
  // 20 TPI is a pitch of 25.4 / 20 mm; divided by 1.5 mm this gives 25.4/30 = 254/300, which
  // exact_target reduces to 127/150.
  const target_ratio tpi20_on_15mm = exact_target(254, 300);
  const target_ratio module1_on_8tpi = inexact_target(std::acos(-1.0) * 8 / 25.4);
  const std::vector<int> mini = {20, 20, 30, 35, 40, 40, 45, 50, 55, 57, 60, 65, 80, 80};
  const std::vector<int> hobby = {20, 24, 33, 40, 50, 52, 60, 66, 72, 80};
  for (const target_ratio& t : {m15_on_8tpi, tpi20_on_15mm, module1_on_8tpi}) {
    // The two larger sets stop at two pairs and only the ten-gear set goes to three, which keeps
    // the plain enumeration short.
    expect_same(reference(kLathe8x14, t, 2, 25),
                find_trains(kLathe8x14, t, {2, 25}, nullptr).trains, "8x14 set");
    expect_same(reference(mini, t, 2, 25), find_trains(mini, t, {2, 25}, nullptr).trains,
                "7x12 set");
    expect_same(reference(hobby, t, 3, 25), find_trains(hobby, t, {3, 25}, nullptr).trains,
                "hobby set");
  }
}

TEST(SplitSearch, AnExactTrainHasErrorZero) {
  // 1.5 mm on 8 TPI is 60/127; the 8x14 set has no 127 gear, so nothing
  // gives it exactly.
  const auto lathe = find_trains(kLathe8x14, exact_target(60, 127), {3, 5}, nullptr);
  ASSERT_EQ(lathe.trains.size(), 5u);
  // 127 is prime, so a train can equal 60/127 only if a multiple of 127 is among its driven gears.
  // The error must then be different from zero, however small, and the exact flag must be off.
  for (const train& t : lathe.trains) {
    EXPECT_FALSE(t.exact);
    EXPECT_NE(t.error_percent, 0.0);
  }
  // With a 127 gear it is 60/127 itself, and nothing is ahead of it.
  std::vector<int> with127 = kLathe8x14;
  with127.push_back(127);
  // Three pairs are allowed, yet the single pair has to lead: among exact trains the one with
  // fewer pairs ranks first.
  const auto exact = find_trains(with127, exact_target(60, 127), {3, 3}, nullptr);
  ASSERT_FALSE(exact.trains.empty());
  const train& first = exact.trains.front();
  EXPECT_TRUE(first.exact);
  EXPECT_EQ(first.error_percent, 0.0);
  EXPECT_EQ(first.drivers, std::vector<int>{60});
  EXPECT_EQ(first.driven, std::vector<int>{127});
  EXPECT_EQ(first.ratio, 60.0 / 127.0);
}

TEST(SplitSearch, SameSizeGearsCollapseAndSharedCountsAreLeftOut) {
  // Two 20s and two 40s: 20/40, 40/20, 20 20/40 40 and 40 40/20 20; no
  // 20 40/20 40 (one count on both sides) and nothing twice.
  const auto got = find_trains({40, 20, 40, 20}, exact_target(1, 2), {2, 100}, nullptr);
  // Errors are in percent of the target and rank by size without the sign. 40/20 is 2, four times
  // the wanted 1/2, hence 300; two such pairs give 4, eight times as much, hence 700.
  EXPECT_EQ(show(got.trains),
            "20 / 40  0 exact\n"
            "20 20 / 40 40  -50\n"
            "40 / 20  300\n"
            "40 40 / 20 20  700\n");
  // Three pairs need six gears with no count on both sides: none here.
  const auto none = find_trains({20, 20, 20, 40, 40, 40}, exact_target(1, 8), {3, 100}, nullptr);
  for (const train& t : none.trains) EXPECT_LE(t.drivers.size(), 3u);
  // 20 20 20 over 40 40 40 uses all six gears with one count to a side and gives 1/8 exactly.
  EXPECT_EQ(none.trains.front().drivers, (std::vector<int>{20, 20, 20}));
  EXPECT_TRUE(none.trains.front().exact);
}

TEST(SplitSearch, NoTrainFromTooFewGears) {
  EXPECT_TRUE(find_trains({}, exact_target(1, 2), {2, 10}, nullptr).trains.empty());
  EXPECT_TRUE(find_trains({40}, exact_target(1, 2), {2, 10}, nullptr).trains.empty());
  // Three gears of one size are still too few, since one tooth count cannot stand on both sides.
  EXPECT_TRUE(find_trains({40, 40, 40}, exact_target(1, 2), {2, 10}, nullptr).trains.empty());
  const chart_pick pick = pick_for_chart({40, 40}, exact_target(1, 2), 2, 0.01, nullptr);
  EXPECT_FALSE(pick.pick.has_value());
  // Nothing to pick and being stopped are different results, and a caller can tell them apart by
  // this flag alone.
  EXPECT_FALSE(pick.stopped);
}

TEST(SplitSearch, TwoHundredGearsAtTwoPairs) {
  std::vector<int> teeth;
  for (int t = 20; t <= 219; ++t) teeth.push_back(t);
  const auto got = find_trains(teeth, exact_target(1, 2), {2, 12}, nullptr);
  ASSERT_EQ(got.trains.size(), 12u);
  // Exact ones abound; one pair first, the fewest teeth first.
  EXPECT_EQ(got.trains[0].drivers, std::vector<int>{20});
  EXPECT_EQ(got.trains[0].driven, std::vector<int>{40});
  // The exact pairs run 20/40, 21/42, 22/44 and on, so the first twelve in order of teeth have
  // drivers 20 to 31. An exact train of two pairs among them would show a ranking that puts teeth
  // before pairs.
  for (std::size_t i = 0; i < got.trains.size(); ++i) {
    EXPECT_TRUE(got.trains[i].exact) << i;
    EXPECT_EQ(got.trains[i].drivers.size(), 1u) << i;
    EXPECT_EQ(got.trains[i].drivers[0], 20 + static_cast<int>(i));
  }
  // A target nothing gives: the best 2-pair trains, checked exactly.
  const auto near = find_trains(teeth, exact_target(1000003, 2000000), {2, 3}, nullptr);
  ASSERT_EQ(near.trains.size(), 3u);
  for (std::size_t i = 0; i < near.trains.size(); ++i) {
    EXPECT_LT(std::fabs(near.trains[i].error_percent), 1e-3);
    if (i > 0) {
      EXPECT_LE(std::fabs(near.trains[i - 1].error_percent),
                std::fabs(near.trains[i].error_percent));
    }
  }
}

TEST(SplitSearch, EndsOnceTheBestAreExact) {
  // Every kept train exact after one pair: no size after it is searched,
  // though ten pairs of 200 gears would keep the search going for hours.
  // The progress stops it, should it run on, after a thousand calls (20
  // ms at least between two).
  std::vector<int> teeth;
  for (int t = 20; t <= 219; ++t) teeth.push_back(t);
  // Small tables, so that the preparation takes no time: from three pairs
  // on, the branch and bound.
  const split_limits small{20100, 0};
  // 200 single gears and 19900 pairs of them are the 20100 entries allowed, so the tables of one
  // and two just fit and no larger one does.
  const auto tables = prepare_split(teeth, 10, nullptr, small);
  ASSERT_TRUE(tables.has_value());
  int calls = 0;
  // Turns a search that runs on into a failed assertion after some twenty seconds or more, instead
  // of a test that hangs. It counts in the variable outside, so that has to go back to zero before
  // the next search.
  const auto stop_late = [&](double) { return ++calls > 1000; };
  const auto got = find_trains_prepared(*tables, exact_target(1, 2), {10, 12}, stop_late);
  ASSERT_FALSE(got.stopped) << calls << " calls";
  ASSERT_EQ(got.trains.size(), 12u);
  for (std::size_t i = 0; i < got.trains.size(); ++i) {
    EXPECT_TRUE(got.trains[i].exact) << i;
    EXPECT_EQ(got.trains[i].drivers, std::vector<int>{20 + static_cast<int>(i)});
  }
  // One exact pair, then exact trains of two pairs (20 24 / 30 32 and on):
  // done after two pairs.
  const std::vector<int> s30 = {20, 24, 25, 28, 30, 32, 33, 35, 36, 38, 40, 42, 44, 45, 46,
                                48, 50, 52, 54, 55, 56, 57, 60, 63, 65, 70, 72, 75, 80, 127};
  calls = 0;
  const auto s30_tables = prepare_split(s30, 10, nullptr, small);
  ASSERT_TRUE(s30_tables.has_value());
  // Thirty trains are more than the single pairs that give 1/2 (20/40, 24/48 and so on to 40/80),
  // so the search cannot end after the first size.
  const auto two = find_trains_prepared(*s30_tables, exact_target(1, 2), {10, 30}, stop_late);
  ASSERT_FALSE(two.stopped) << calls << " calls";
  // The enumeration goes to two pairs only. It can stand for a search of up to ten because thirty
  // exact trains are found by then, and a larger train ranks behind them.
  EXPECT_EQ(show(two.trains), show(reference(s30, exact_target(1, 2), 2, 30)));
}

TEST(SplitSearch, BigToothCountsAtTenPairsStayExact) {
  // Ten gears of 32767 and ten of 32749: the trains are 32767^k / 32749^k
  // and the inverse, for k = 1 to 10.
  std::vector<int> teeth(10, 32767);
  teeth.insert(teeth.end(), 10, 32749);
  // 32767 to the tenth power is close to 2^150, more than even a 128-bit integer holds, so this
  // size shows whether exactness survives products that large.
  const auto got = find_trains(teeth, exact_target(32767, 32749), {10, 100}, nullptr);
  // With only two tooth counts one must fill all the drivers and the other all the driven: ten
  // sizes, two ways round.
  ASSERT_EQ(got.trains.size(), 20u);
  EXPECT_TRUE(got.trains[0].exact);
  EXPECT_EQ(got.trains[0].error_percent, 0.0);
  const long double q = 32767.0L / 32749.0L;
  for (std::size_t i = 1; i < got.trains.size(); ++i) {
    const train& t = got.trains[i];
    EXPECT_FALSE(t.exact);
    const int k = static_cast<int>(t.drivers.size());
    const bool forward = t.drivers[0] == 32767;
    // Relative to the target q, a train of k pairs is q^k / q = q^(k-1), and turned over q^-k / q
    // = q^-(k+1). Two pairs forward are off by q - 1 = 18/32749, about 0.055 %.
    const long double want =
        (forward ? std::pow(q, static_cast<long double>(k - 1)) : std::pow(q, -(k + 1.0L))) - 1;
    EXPECT_NEAR(t.error_percent / 100, static_cast<double>(want), 1e-15) << show(got.trains);
    EXPECT_LE(std::fabs(got.trains[i - 1].error_percent), std::fabs(t.error_percent));
  }
  // The same on the fallback path and as a chart of one thread.
  const chart_pick pick = pick_for_chart(teeth, exact_target(32749, 32767), 10, 1e-9, nullptr);
  ASSERT_TRUE(pick.pick.has_value());
  EXPECT_TRUE(pick.within);
  EXPECT_EQ(pick.pick->drivers, std::vector<int>{32749});
}

TEST(SplitSearch, EveryWayGivesTheSameOnALargeList) {
  // 30 gears at 3 pairs: tables, halves, and the table of 2 ending the
  // branch and bound.
  const split_limits tables;
  const split_limits halves{0, tables.half_entries};
  // 30 gears make 435 pairs, and with the 30 single gears that fills the allowance: the table of
  // two is built, the table of three is not. No room for halves leaves branch and bound for size
  // three.
  const split_limits tails{435 + 30, 0};
  const std::vector<target_ratio> targets = {exact_target(60, 127),
                                             inexact_target(std::acos(-1.0) * 8 / 25.4)};
  for (const target_ratio& t : targets) {
    std::vector<std::string> got;
    for (const split_limits& l : {tables, halves, tails}) {
      const auto prepared = prepare_split(kS30, 3, nullptr, l);
      ASSERT_TRUE(prepared.has_value());
      // The way is indexed by the number of pairs. Without this check all three limits could lead
      // to the same way, and the comparison below would pit one method against itself.
      EXPECT_EQ(prepared->way[3], l.table_entries == 0  ? split_way::halves
                                  : l.half_entries == 0 ? split_way::branch_and_bound
                                                        : split_way::table);
      got.push_back(show(find_trains_prepared(*prepared, t, {3, 12}, nullptr).trains));
    }
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(got[0], got[2]);
  }
}

TEST(SplitSearch, ManyToothCountsHaveTablesThatGiveWhatBranchAndBoundGives) {
  // 280 tooth counts, some twice: a value index of 9 bits, tables of 1 and
  // 2 (the size of 2 on the workers) and branch and bound for 3, ending in
  // the table of 2; against branch and bound alone, on one thread.
  std::vector<int> teeth;
  for (int t = 18; t < 298; ++t) teeth.push_back(t);
  // Second gears of four sizes, so that trains with one count twice on a side are in the
  // comparison too.
  for (int t : {40, 127, 200, 297}) teeth.push_back(t);
  std::sort(teeth.begin(), teeth.end());
  const auto tables = prepare_split(teeth, 3, nullptr);
  const auto bnb = prepare_split(teeth, 3, nullptr, {0, 0});
  ASSERT_TRUE(tables && bnb);
  EXPECT_EQ(tables->way[2], split_way::table);
  EXPECT_EQ(tables->way[3], split_way::branch_and_bound);
  EXPECT_EQ(bnb->way[2], split_way::branch_and_bound);
  const split_rules plain;
  split_rules no_37;
  // True keeps the train. Only the first g.pairs drivers belong to it, so the look for a 37 ends
  // there and a 37 further on does not count.
  no_37.filter = [](train_gears& g) {
    return std::find(g.drivers.begin(), g.drivers.begin() + g.pairs, 37) ==
           g.drivers.begin() + g.pairs;
  };
  // The rows point to their rules, so plain and no_37 must be declared before the table and
  // outlive it.
  struct row {
    target_ratio target;
    int pairs;
    std::size_t best;
    const split_rules* rules;
  };
  const std::vector<row> rows = {
      {inexact_target(std::acos(-1.0) * 8 / 25.4), 2, 200, &plain},
      {inexact_target(std::acos(-1.0) * 8 / 25.4), 2, 20, &no_37},
      {exact_target(60, 127), 2, 300, &no_37},
      {exact_target(60, 127), 3, 40, &plain},
  };
  for (const row& r : rows) {
    const std::string what = std::to_string(r.target.value) + " best " + std::to_string(r.best);
    const auto want = find_trains_prepared(*bnb, r.target, {r.pairs, r.best, 1}, nullptr, *r.rules);
    // A full list shows that the search had more to choose from than it kept, so the cut at the
    // last place is compared as well.
    ASSERT_EQ(want.trains.size(), r.best) << what;
    // Once on the calling thread alone and once on eight, against the single-threaded branch and
    // bound.
    for (unsigned threads : {1u, 8u})
      expect_same(
          want.trains,
          find_trains_prepared(*tables, r.target, {r.pairs, r.best, threads}, nullptr, *r.rules)
              .trains,
          what + " on " + std::to_string(threads) + " threads");
  }
}

TEST(SplitSearch, ChartPicksTheFewestPairsWithinElseTheNearest) {
  const std::vector<int> teeth = {20, 24, 33, 40, 50, 52, 60, 66};
  struct row {
    target_ratio target;
    double accuracy;
  };
  const std::vector<row> rows = {
      {exact_target(1, 2), 0.01},      // one pair exact
      {exact_target(60, 127), 0.5},    // loose: a pair will do
      {exact_target(60, 127), 0.01},   // tighter: more pairs
      {exact_target(60, 127), 1e-12},  // nothing within: the nearest
      {inexact_target(std::acos(-1.0) / 2.54), 1e-3},
      {inexact_target(std::acos(-1.0) / 2.54), 1e-9},
  };
  for (const row& r : rows) {
    // Eight different gears give 1036 trains of up to three pairs, so this holds all of them in
    // rank order, and one enumeration serves the three pair limits below.
    const std::vector<train> up_to_3 = reference(teeth, r.target, 3, 100000);
    for (int pairs = 1; pairs <= 3; ++pairs) {
      const chart_pick got = pick_for_chart(teeth, r.target, pairs, r.accuracy, nullptr);
      ASSERT_TRUE(got.pick.has_value());
      // The rule from the plain enumeration.
      std::optional<train> want;
      bool within = false;
      std::vector<train> all;
      // Leaving out the larger trains keeps the rank order, so the first one left is the nearest
      // of those allowed.
      for (const train& t : up_to_3)
        if (static_cast<int>(t.drivers.size()) <= pairs) all.push_back(t);
      // Sizes are tried from one pair upwards and the first train within the accuracy ends the
      // search, being the nearest of its size. For 1/2 that is 20/40, although trains of more
      // pairs are exact as well.
      for (int k = 1; k <= pairs && !within; ++k) {
        for (const train& t : all) {
          if (static_cast<int>(t.drivers.size()) == k && std::fabs(t.error_percent) <= r.accuracy) {
            want = t;
            within = true;
            break;
          }
        }
      }
      // Nothing came within the accuracy at any size, so the nearest train counts, whatever its
      // number of pairs.
      if (!within) want = all.front();
      const std::string what = std::to_string(r.target.value) + " at " +
                               std::to_string(r.accuracy) + " %, pairs " + std::to_string(pairs);
      EXPECT_EQ(got.within, within) << what;
      // Lists of one let the same exact comparison serve for single trains.
      expect_same({*want}, {*got.pick}, what);
    }
  }
}

TEST(SplitSearch, PreparedTablesServeManyTargets) {
  const auto tables = prepare_split(kS30, 3, nullptr);
  ASSERT_TRUE(tables.has_value());
  for (std::uint64_t tpi : {8, 11, 13, 19, 27}) {
    // The wanted ratio is 25.4 / tpi / 1.5, or 254 / (15 * tpi); at 8 TPI this is 254/120 =
    // 127/60.
    const target_ratio t = exact_target(254, 15 * tpi);  // TPI on a 1.5 mm leadscrew
    expect_same(find_trains(kS30, t, {3, 5}, nullptr).trains,
                find_trains_prepared(*tables, t, {3, 5}, nullptr).trains, std::to_string(tpi));
    const chart_pick a = pick_for_chart(kS30, t, 3, 0.01, nullptr);
    // The tables were prepared for three pairs and are asked for two. The pick must be the one
    // from a list prepared for two, so trains of three pairs may not slip in.
    const chart_pick b = pick_for_chart_prepared(*tables, t, 2, 0.01, nullptr);
    const chart_pick c = pick_for_chart(kS30, t, 2, 0.01, nullptr);
    ASSERT_TRUE(b.pick && c.pick);
    expect_same({*c.pick}, {*b.pick}, std::to_string(tpi));
    EXPECT_TRUE(a.within);
  }
}

TEST(SplitSearch, ProgressStopsTheSearch) {
  const target_ratio t = inexact_target(0.4712389);
  int calls = 0;
  // Refused at the first question: the search must neither ask again nor hand out trains it had
  // found by then.
  const auto refused = find_trains(kS30, t, {3, 10}, [&](double) {
    ++calls;
    return true;
  });
  EXPECT_TRUE(refused.stopped);
  EXPECT_TRUE(refused.trains.empty());
  EXPECT_EQ(calls, 1);
  const chart_pick pick = pick_for_chart(kS30, t, 3, 0.01, [](double) { return true; });
  EXPECT_TRUE(pick.stopped);
  EXPECT_FALSE(pick.pick.has_value());
  // The preparation reports a stop as no tables at all, which is what pick_for_chart above relies
  // on.
  EXPECT_FALSE(prepare_split(kS30, 3, [](double) { return true; }).has_value());

  // A long search: asked again and again with a growing share, stopped on
  // the third call.
  std::vector<double> shares;
  const auto stopped = find_trains(kS30, t, {6, 10}, [&](double s) {
    shares.push_back(s);
    return shares.size() >= 3;
  });
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(shares.size(), 3u);
  // Equal shares in a row are allowed; a share that falls back is not.
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  for (double s : shares) EXPECT_TRUE(s >= 0 && s <= 1) << s;
}

TEST(SplitSearch, AnyNumberOfThreadsGivesTheSameTrains) {
  // 100 gears at 3 pairs: a table of 3 large enough for the workers.
  std::vector<int> teeth;
  for (int t = 20; t <= 119; ++t) teeth.push_back(t);
  teeth.push_back(127);
  const auto tables = prepare_split(teeth, 3, nullptr);
  ASSERT_TRUE(tables.has_value());
  // If the limits ever put size three on another way, the test would still pass without touching
  // the table on the workers, so this is checked first.
  ASSERT_EQ(tables->way[3], split_way::table);
  split_rules no_37;  // leaves out every train with a 37 among the drivers
  no_37.filter = [](train_gears& g) {
    return std::find(g.drivers.begin(), g.drivers.begin() + g.pairs, 37) ==
           g.drivers.begin() + g.pairs;
  };
  struct row {
    target_ratio target;
    std::size_t best;
    const split_rules* rules;
  };
  const split_rules plain;
  // From one train kept to a thousand, with and without a filter: the fewer are kept, the sooner
  // threads can prune by each other's finds, and the result must not depend on which gets there
  // first.
  const std::vector<row> rows = {
      {inexact_target(std::acos(-1.0) * 8 / 25.4), 10, &plain},
      {inexact_target(std::acos(-1.0) * 8 / 25.4), 1000, &no_37},
      {exact_target(60, 127), 1, &plain},
      {exact_target(1000003, 2000000), 40, &no_37},
  };
  // Pools kept for every row, as the program keeps one for its run: one
  // with a worker for each thread but the calling one, and one with fewer
  // workers than asked for.
  util::worker_pool full(14), small(2);
  struct way {
    unsigned threads;
    util::worker_pool* pool;
    const char* name;
  };
  const std::vector<way> ways = {{2, nullptr, "2 threads"},
                                 {15, nullptr, "15 threads"},
                                 {15, &full, "15 threads of a pool"},
                                 {15, &small, "15 threads of a pool of 2"}};
  for (const row& r : rows) {
    // One thread sets the standard for all the ways below.
    const auto one = find_trains_prepared(*tables, r.target, {3, r.best, 1}, nullptr, *r.rules);
    ASSERT_FALSE(one.stopped);
    ASSERT_EQ(one.trains.size(), r.best);
    for (const way& w : ways) {
      const auto many = find_trains_prepared(*tables, r.target, {3, r.best, w.threads, w.pool},
                                             nullptr, *r.rules);
      EXPECT_FALSE(many.stopped);
      expect_same(
          one.trains, many.trains,
          std::to_string(r.target.value) + " best " + std::to_string(r.best) + " on " + w.name);
    }
    // The chart pick is held to the same rule: on one thread, on four without a pool and on
    // fifteen with one.
    const chart_pick a = pick_for_chart_prepared(*tables, r.target, 3, 1e-9, nullptr, *r.rules, 1);
    const chart_pick b = pick_for_chart_prepared(*tables, r.target, 3, 1e-9, nullptr, *r.rules, 4);
    const chart_pick c =
        pick_for_chart_prepared(*tables, r.target, 3, 1e-9, nullptr, *r.rules, 15, &full);
    ASSERT_TRUE(a.pick && b.pick && c.pick);
    // Whether the pick is within the accuracy is kept beside the train and not in it, so comparing
    // trains alone would miss a difference.
    EXPECT_EQ(a.within, b.within);
    EXPECT_EQ(a.within, c.within);
    expect_same({*a.pick}, {*b.pick}, "chart " + std::to_string(r.target.value));
    expect_same({*a.pick}, {*c.pick}, "chart on a pool " + std::to_string(r.target.value));
  }
}

TEST(SplitSearch, ProgressStopsTheWorkers) {
  std::vector<int> teeth;
  for (int t = 20; t <= 219; ++t) teeth.push_back(t);
  const auto tables = prepare_split(teeth, 3, nullptr);
  ASSERT_TRUE(tables.has_value());
  std::vector<double> shares;
  // The most trains that may be kept, on four threads. The progress function appends to a plain
  // vector without a lock, so this test relies on its calls not overlapping.
  const auto stopped = find_trains_prepared(*tables, inexact_target(0.4712389),
                                            {3, kMaxBestTrains, 4}, [&](double s) {
                                              shares.push_back(s);
                                              return shares.size() >= 3;
                                            });
  EXPECT_TRUE(stopped.stopped);
  // A stopped search gives no trains, not even those its workers had found, since a partial list
  // could pass for the best.
  EXPECT_TRUE(stopped.trains.empty());
  // After the answer to stop there is no further call, from any of the threads.
  EXPECT_EQ(shares.size(), 3u);
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  for (double s : shares) EXPECT_TRUE(s >= 0 && s <= 1) << s;
}

TEST(SplitSearch, APoolServesTheSearchesAfterOneIsStopped) {
  std::vector<int> teeth;
  for (int t = 20; t <= 219; ++t) teeth.push_back(t);
  const auto tables = prepare_split(teeth, 3, nullptr);
  ASSERT_TRUE(tables.has_value());
  const target_ratio target = inexact_target(0.4712389);
  // Seven workers and the calling thread make the eight asked for.
  util::worker_pool pool(7);
  int asked = 0;
  const auto stopped = find_trains_prepared(*tables, target, {3, kMaxBestTrains, 8, &pool},
                                            [&](double) { return ++asked >= 2; });
  EXPECT_TRUE(stopped.stopped);
  const auto alone = find_trains_prepared(*tables, target, {3, 20, 1}, nullptr);
  // The same pool right after a stopped search: a worker still busy with the old search, or a stop
  // remembered by the pool, would show up here as a stopped or different result.
  const auto pooled = find_trains_prepared(*tables, target, {3, 20, 8, &pool}, nullptr);
  EXPECT_FALSE(pooled.stopped);
  expect_same(alone.trains, pooled.trains, "after a stop");
}

TEST(SplitSearch, RefusesInputsOutOfRange) {
  const target_ratio t = exact_target(1, 2);
  // Each call breaks a single rule and keeps the others: teeth from 1 to 32767, 1 to 10 pairs, at
  // least one train kept, and a target above zero, whether given as a value or as a fraction.
  EXPECT_THROW(find_trains({20, 0}, t, {1, 1}, nullptr), std::invalid_argument);
  EXPECT_THROW(find_trains({20, 32768}, t, {1, 1}, nullptr), std::invalid_argument);
  EXPECT_THROW(find_trains({20, 40}, t, {0, 1}, nullptr), std::invalid_argument);
  EXPECT_THROW(find_trains({20, 40}, t, {11, 1}, nullptr), std::invalid_argument);
  EXPECT_THROW(find_trains({20, 40}, t, {1, 0}, nullptr), std::invalid_argument);
  EXPECT_THROW(find_trains({20, 40}, inexact_target(0), {1, 1}, nullptr), std::invalid_argument);
  EXPECT_THROW(find_trains({20, 40}, exact_target(0, 1), {1, 1}, nullptr), std::invalid_argument);
  EXPECT_THROW(pick_for_chart({20, 40}, t, 11, 0.01, nullptr), std::invalid_argument);
}

TEST(SplitSearch, SaysWhichTeethItTakes) {
  // The table holds pointers into this string, so it has to live as long as the cases do.
  const std::string out_of_range = "split search: a tooth count out of range";
  const struct {
    std::vector<int> teeth;
    const char* message;  // "" when taken
  } cases[] = {
      {{1, 20, 32767}, ""},
      {{}, ""},
      {{20, 0}, out_of_range.c_str()},
      {{32768, 20}, out_of_range.c_str()},
      {{-40}, out_of_range.c_str()},
  };
  // Both ends of the range, 1 and 32767, are taken, and so is an empty list, which is merely a
  // stock without trains. One count outside is enough to refuse the list, wherever it stands.
  for (const auto& c : cases) {
    const status s = searchable_teeth(c.teeth);
    EXPECT_EQ(s.message, c.message);
    // An empty message marks a list that is taken, so its first character decides which kind to
    // expect.
    EXPECT_EQ(s.kind, *c.message ? failure::input : failure::none);
    // What it refuses is what the search throws for, with its message.
    if (*c.message) {
      EXPECT_THROW(prepare_split(c.teeth, 1, nullptr), std::invalid_argument);
    }
  }
}

}  // namespace
}  // namespace frontend
