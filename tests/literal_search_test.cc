#include "classic/literal_search.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/crlf_lines.h"

namespace classic {
namespace {

gear_list gears_of(std::initializer_list<int> teeth) {
  gear_list g;
  for (int t : teeth) g.teeth[g.count++] = static_cast<std::int16_t>(t);
  return g;
}

// Keeps every line handed on, and can refuse after a number of lines.
class collecting_sink : public train_sink {
 public:
  std::string lines;
  std::uint64_t count = 0;
  std::uint64_t refuse_after = UINT64_MAX;
  bool accept(std::string_view l, std::uint64_t n) override {
    if (count + n > refuse_after) return false;
    bool crlf = true;
    lines.append(testing_support::lf_lines(l, &crlf));
    EXPECT_TRUE(crlf) << "lines that do not end in CR LF";
    count += n;
    return true;
  }
};

struct outcome {
  search_end end;
  std::string lines;
  std::uint64_t count;
  long polls;
};

outcome run(const gear_list& gears, double ratio, double accuracy, int k, long stop_at_poll = -1) {
  run_settings s;
  s.required_ratio = ratio;
  s.accuracy = accuracy;
  collecting_sink sink;
  long polls = 0;
  search_end end =
      search_trains_literal(gears, s, k, sink, [&] { return polls++ == stop_at_poll; });
  return {end, sink.lines, sink.count, polls};
}

TEST(DecodePair, WalksTheRows) {
  const int expected[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
  for (int p = 0; p < 6; ++p) {
    std::int16_t a = -1, b = -1;
    ASSERT_TRUE(decode_pair(p, 4, a, b));
    EXPECT_EQ(a, expected[p][0]);
    EXPECT_EQ(b, expected[p][1]);
  }
  for (int n : {2, 3, 7, 200}) {
    int p = 0;
    for (int a = 0; a < n - 1; ++a) {
      for (int b = a + 1; b < n; ++b, ++p) {
        std::int16_t x, y;
        ASSERT_TRUE(decode_pair(p, n, x, y));
        ASSERT_EQ(x, a);
        ASSERT_EQ(y, b);
        ASSERT_EQ(p, a * (2 * n - a - 1) / 2 + (b - a - 1));
      }
    }
    std::int16_t x, y;
    EXPECT_FALSE(decode_pair(n * (n - 1) / 2, n, x, y)) << n;
  }
  std::int16_t x, y;
  EXPECT_FALSE(decode_pair(0, 1, x, y));
  EXPECT_FALSE(decode_pair(0, 0, x, y));
}

TEST(TrainCounter, EveryLevelRunsOverAllPairs) {
  train_counter c;
  prepare_train_counter(c, 19900);
  for (int j = 0; j < common::kMaxPairs; ++j) {
    EXPECT_EQ(c.start[j], 0);
    EXPECT_EQ(c.end[j], 19900);
    EXPECT_EQ(c.step[j], 1);
  }
}

TEST(LiteralSearch, WorkedExample) {
  const gear_list g = gears_of({20, 30, 40, 60});
  struct {
    double ratio;
    int k;
    const char* lines;
  } cases[] = {
      {0.5, 1, " 20:40  0.500000  0.000E+000 %\n 30:60  0.500000  0.000E+000 %\n"},
      {1.0, 1, ""},
      {1.0, 2,
       " 30:20-40:60  1.000000  0.000E+000 %\n"
       " 40:20-30:60  1.000000  0.000E+000 %\n"
       " 60:30-20:40  1.000000  0.000E+000 %\n"
       " 60:40-20:30  1.000000  0.000E+000 %\n"},
  };
  for (const auto& c : cases) {
    outcome o = run(g, c.ratio, 0.01, c.k);
    EXPECT_EQ(o.end, search_end::finished);
    EXPECT_EQ(o.lines, c.lines) << c.ratio << " " << c.k;
    // One poll before each of the pair_count^k trains.
    EXPECT_EQ(o.polls, c.k == 1 ? 6 : 36);
  }
}

TEST(LiteralSearch, RatioOneOrMoreInvertsEveryPair) {
  outcome o = run(gears_of({20, 30, 40, 60}), 2.0, 0.01, 1);
  EXPECT_EQ(o.lines, " 40:20  2.000000  0.000E+000 %\n 60:30  2.000000  0.000E+000 %\n");
  o = run(gears_of({20, 30, 40}), 100.0, 1e9, 1);
  EXPECT_EQ(o.lines,
            " 30:20  1.500000  -9.850E+001 %\n"
            " 40:20  2.000000  -9.800E+001 %\n"
            " 40:30  1.333333  -9.867E+001 %\n");
}

TEST(LiteralSearch, SharedGearsAndRatioOneAreRejected) {
  // Two gears of 40 teeth: their pair has the ratio 1 and is never used,
  // but each of them pairs with the others. Gear indices, not tooth
  // counts, decide sharing: 20:40 and 40:80 may share no gear, but the two
  // 40s are distinct gears.
  const gear_list g = gears_of({20, 40, 40, 80});
  outcome o = run(g, 1.0, 0.01, 2);
  EXPECT_EQ(o.lines,
            " 40:20-40:80  1.000000  0.000E+000 %\n"
            " 40:20-40:80  1.000000  0.000E+000 %\n"
            " 80:40-20:40  1.000000  0.000E+000 %\n"
            " 80:40-20:40  1.000000  0.000E+000 %\n");
  o = run(g, 1.0, 1e9, 1);  // every pair but the two 40s, all accepted
  EXPECT_EQ(o.count, 5u);
  // Three levels always share a gear among four gears... but not with six.
  o = run(gears_of({20, 30, 40, 60, 80, 120}), 1.0, 1e9, 3);
  EXPECT_GT(o.count, 0u);
  o = run(g, 1.0, 1e9, 3);
  EXPECT_EQ(o.count, 0u);
}

TEST(LiteralSearch, AccuracyLimits) {
  const gear_list g = gears_of({20, 30, 40, 60});
  // 20:30 against 0.6: error exactly (2/3 - 0.6) * 100 / 0.6 in double.
  const double e = (20.0 / 30.0 - 0.6) * 100.0 / 0.6;
  EXPECT_EQ(run(g, 0.6, e, 1).lines,
            " 20:30  0.666667  1.111E+001 %\n 40:60  0.666667  1.111E+001 %\n");
  EXPECT_EQ(run(g, 0.6, std::nextafter(e, 0.0), 1).lines, "");
  EXPECT_EQ(run(g, 0.5, 0.0, 1).count, 2u);  // exact matches only
  EXPECT_EQ(run(g, 0.5, -0.0, 1).count, 2u);
  EXPECT_EQ(run(g, 0.5, -1e-300, 1).count, 0u);
  EXPECT_EQ(run(g, 0.5, 1e308, 1).count, 6u);
  EXPECT_EQ(run(g, 0.5, INFINITY, 1).count, 6u);
  EXPECT_EQ(run(g, 0.5, NAN, 1).count, 0u);
}

TEST(LiteralSearch, ZeroTeethAndZeroRatioAcceptNothingOdd) {
  // A gear of no teeth cannot mesh: no train with it, even at any accuracy.
  outcome o = run(gears_of({0, 20, 40}), 0.5, INFINITY, 1);
  EXPECT_EQ(o.lines, " 20:40  0.500000  0.000E+000 %\n");
  // A required ratio of 0 makes every error infinite or undefined.
  EXPECT_EQ(run(gears_of({20, 40}), 0.0, INFINITY, 1).count, 0u);
  // Negative teeth are computed as they stand.
  // -40:20 against -2: used straight (1 > -2), an error of minus zero.
  o = run(gears_of({-40, 20}), -2.0, 0.01, 1);
  EXPECT_EQ(o.lines, " -40:20  -2.000000  -0.000E+000 %\n");
}

TEST(LiteralSearch, FewerThanTwoGearsVisitNoTrain) {
  for (const gear_list& g : {gears_of({}), gears_of({20})}) {
    outcome o = run(g, 0.5, INFINITY, 1);
    EXPECT_EQ(o.end, search_end::finished);
    EXPECT_EQ(o.count, 0u);
    EXPECT_EQ(o.polls, 0);
  }
}

TEST(LiteralSearch, AKeyStopsBeforeTheNextTrain) {
  const gear_list g = gears_of({20, 30, 40, 60});
  outcome first = run(g, 0.5, 0.01, 1, 0);  // waiting when the search starts
  EXPECT_EQ(first.end, search_end::key);
  EXPECT_EQ(first.lines, "");
  EXPECT_EQ(first.polls, 1);
  outcome mid = run(g, 0.5, 0.01, 1, 4);  // before pair 4, 30:60
  EXPECT_EQ(mid.end, search_end::key);
  EXPECT_EQ(mid.lines, " 20:40  0.500000  0.000E+000 %\n");
  outcome late = run(g, 0.5, 0.01, 1, 5);
  EXPECT_EQ(late.count, 2u);
}

TEST(LiteralSearch, ARefusingSinkStopsTheSearch) {
  run_settings s;
  s.required_ratio = 1.0;
  collecting_sink sink;
  sink.refuse_after = 2;
  long polls = 0;
  EXPECT_EQ(
      search_trains_literal(gears_of({20, 30, 40, 60}), s, 2, sink, [&] { return ++polls, false; }),
      search_end::sink_failed);
  EXPECT_EQ(sink.count, 2u);
  EXPECT_EQ(polls, 4 * 6 + 2);  // stopped at the third accepted train, (4, 1)
}

}  // namespace
}  // namespace classic
