// The fast search against the literal one: the same lines in the same
// order for every input, whatever the threads and tuning; stops for a key
// or a refusing sink that hand on a prefix of what the literal search
// writes; and the program end to end.
#include "classic/fast_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "classic/literal_search.h"
#include "classic/search_plan.h"
#include "tests/crlf_lines.h"
#include "tests/program_runner.h"
#include "tests/program_texts.h"
#include "util/format.h"

namespace classic {
namespace {

using clock_type = std::chrono::steady_clock;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

gear_list gears_of(const std::vector<int>& teeth) {
  gear_list g;
  for (int t : teeth) g.teeth[g.count++] = static_cast<std::int16_t>(t);
  return g;
}

std::string describe(const gear_list& g, double ratio, double accuracy, int k) {
  std::ostringstream s;
  s.precision(17);
  s << "gears {";
  for (int i = 0; i < g.count; ++i) s << (i ? ", " : "") << g.teeth[i];
  s << "} ratio " << ratio << " accuracy " << accuracy << " size " << k;
  return s.str();
}

// Keeps what a search hands on, checks that every batch is whole lines and
// says how many, and can refuse a call or slow down.
class recording_sink : public train_sink {
 public:
  std::string lines;
  std::uint64_t count = 0;
  int calls = 0;
  int refuse_call = -1;  // the call (from 0) that is refused
  bool batches_ok = true;
  bool called_after_refusal = false;
  std::chrono::microseconds delay{0};

  bool accept(std::string_view l, std::uint64_t n) override {
    if (refused_) called_after_refusal = true;
    if (calls++ == refuse_call) {
      refused_ = true;
      return false;
    }
    if (n == 0 || l.empty() || l.back() != '\n' ||
        static_cast<std::uint64_t>(std::count(l.begin(), l.end(), '\n')) != n)
      batches_ok = false;
    lines.append(testing_support::lf_lines(l, &batches_ok));
    count += n;
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    return true;
  }

 private:
  bool refused_ = false;
};

struct outcome {
  search_end end;
  std::string lines;
  std::uint64_t count;
};

const stop_poll never = [] { return false; };

run_settings settings_of(double ratio, double accuracy) {
  run_settings s;
  s.required_ratio = ratio;
  s.accuracy = accuracy;
  return s;
}

outcome literal(const gear_list& g, double ratio, double accuracy, int k) {
  recording_sink sink;
  search_end end = search_trains_literal(g, settings_of(ratio, accuracy), k, sink, never);
  return {end, sink.lines, sink.count};
}

outcome fast(const gear_list& g, double ratio, double accuracy, int k, const search_options& tuning,
             const stop_poll& stop = never) {
  recording_sink sink;
  search_end end = search_trains_with(g, settings_of(ratio, accuracy), k, sink, stop, tuning);
  EXPECT_TRUE(sink.batches_ok);
  return {end, sink.lines, sink.count};
}

// The ways of running the fast search: each must write the same.
struct named_tuning {
  const char* name;
  search_options tuning;
};

search_options tuned(unsigned threads, int per_item = 0, std::size_t chunk = 1 << 16,
                     std::size_t waiting = 1 << 24, int window = 0, bool bisect = true,
                     meet_mode meet = meet_mode::automatic) {
  search_options t;
  t.threads = threads;
  t.first_pairs_per_item = per_item;
  t.chunk_bytes = chunk;
  t.waiting_bytes = waiting;
  t.window = window;
  t.bisect = bisect;
  t.meet = meet;
  return t;
}

const std::vector<named_tuning>& tunings() {
  static const std::vector<named_tuning> all = {
      {"one thread", tuned(1)},
      {"one thread, a line at a time", tuned(1, 0, 1)},
      {"one thread, plain scan", tuned(1, 0, 1 << 16, 1 << 24, 0, false)},
      {"three threads, one pair per piece, no room to wait", tuned(3, 1, 1, 1, 2)},
      {"four threads, plain scan, small chunks", tuned(4, 2, 40, 100, 3, false)},
      {"one thread, last two levels met in the middle",
       tuned(1, 0, 1 << 16, 1 << 24, 0, true, meet_mode::always)},
      {"one thread, last two levels walked",
       tuned(1, 0, 1 << 16, 1 << 24, 0, true, meet_mode::never)},
      {"three threads, met in the middle, small chunks",
       tuned(3, 1, 50, 200, 2, false, meet_mode::always)},
      {"automatic", tuned(0)},
  };
  return all;
}

void expect_same_as_literal(const gear_list& g, double ratio, double accuracy, int k,
                            const std::string& label) {
  const outcome want = literal(g, ratio, accuracy, k);
  for (const named_tuning& t : tunings()) {
    const outcome got = fast(g, ratio, accuracy, k, t.tuning);
    ASSERT_EQ(got.end, want.end) << label << ", " << t.name;
    ASSERT_EQ(got.count, want.count) << label << ", " << t.name;
    ASSERT_EQ(got.lines, want.lines) << label << ", " << t.name;
  }
}

// The percent error that the literal search gives train `pairs` (pair
// numbers), or NaN when it rejects the train before forming its ratio.
double literal_error(const gear_list& g, double ratio, const std::vector<int>& pairs) {
  std::vector<std::int16_t> first, second;
  for (int p : pairs) {
    std::int16_t a, b;
    if (!decode_pair(p, g.count, a, b)) return kNaN;
    for (std::size_t j = 0; j < first.size(); ++j)
      if (a == first[j] || a == second[j] || b == first[j] || b == second[j]) return kNaN;
    first.push_back(a);
    second.push_back(b);
  }
  double product = 1.0;
  for (std::size_t j = 0; j < first.size(); ++j) {
    const int t1 = g.teeth[first[j]], t2 = g.teeth[second[j]];
    if (t1 == 0 || t2 == 0) return kNaN;
    const double r = static_cast<double>(t1) / t2;
    if (r == 1.0) return kNaN;
    product = product > ratio ? product * r : product / r;
  }
  return percent_error(product, ratio);
}

TEST(FastSearch, WorkedExamples) {
  const gear_list g = gears_of({20, 30, 40, 60});
  struct {
    double ratio;
    int k;
    const char* lines;
  } cases[] = {
      {0.5, 1, " 20:40  0.500000  0.000E+000 %\n 30:60  0.500000  0.000E+000 %\n"},
      {1, 1, ""},
      {1, 2,
       " 30:20-40:60  1.000000  0.000E+000 %\n 40:20-30:60  1.000000  0.000E+000 %\n"
       " 60:30-20:40  1.000000  0.000E+000 %\n 60:40-20:30  1.000000  0.000E+000 %\n"},
      {1, 3, ""},  // four gears hold no three pairs without sharing
  };
  for (const auto& c : cases) {
    for (const named_tuning& t : tunings()) {
      const outcome got = fast(g, c.ratio, 0.01, c.k, t.tuning);
      EXPECT_EQ(got.end, search_end::finished);
      EXPECT_EQ(got.lines, c.lines) << "ratio " << c.ratio << " size " << c.k << ", " << t.name;
    }
  }
}

// Settings at the edges of the arithmetic, on gear lists that hold equal
// tooth counts, gears of no teeth and negative tooth counts.
TEST(FastSearch, SameAsLiteralForOddSettings) {
  const double ratios[] = {0.5,  1,    2,     0.472441, -0.5,   -2,    0,      -0.0,
                           kNaN, kInf, -kInf, 5e-324,   1e-300, 1e300, 1.0 / 3};
  const double accuracies[] = {0.01,   0,   -1,   kNaN,  kInf, -kInf, 1e300,
                               1e-300, 100, 99.9, 49.99, 50,   250,   -0.0};
  const struct {
    std::vector<int> teeth;
    int k;
  } lists[] = {
      {{-12, -6, 0, 0, 5, 10, 10, 20, 30, 40}, 1},
      {{-12, -6, 0, 0, 5, 10, 10, 20, 30, 40}, 2},
      {{-20, -10, 0, 10, 20, 20, 40}, 3},
      {{-32768, -1, 1, 2, 3, 32767}, 3},
  };
  for (const auto& l : lists) {
    const gear_list g = gears_of(l.teeth);
    for (double r : ratios)
      for (double a : accuracies) expect_same_as_literal(g, r, a, l.k, describe(g, r, a, l.k));
  }
}

// The last two levels met in the middle run where they are asked for, and
// only there.
TEST(FastSearch, MeetingInTheMiddleIsPlannedWhereItCan) {
  const gear_list g = gears_of({-20, -10, 0, 10, 20, 20, 40, 45});
  const struct {
    double ratio, accuracy;
    int k;
    meet_mode mode;
    bool meets;
  } cases[] = {
      {0.5, 0.01, 3, meet_mode::always, true}, {0.5, 0.01, 4, meet_mode::always, true},
      {-2, 1, 4, meet_mode::always, true},     {0.5, 0.01, 2, meet_mode::always, false},
      {0.5, 0.01, 4, meet_mode::never, false}, {0.5, 100, 3, meet_mode::always, false},
      {0.5, 150, 3, meet_mode::always, false},
  };
  const auto meets = [](const gear_list& gears, const run_settings& s, int k, meet_mode mode) {
    search_plan plan = make_plan(gears, s, k, true);
    plan_meeting(plan, mode, 1);
    return plan.meet;
  };
  for (const auto& c : cases)
    EXPECT_EQ(meets(g, settings_of(c.ratio, c.accuracy), c.k, c.mode), c.meets)
        << describe(g, c.ratio, c.accuracy, c.k);
  std::vector<int> teeth;
  for (int t = 20; t < 220; ++t) teeth.push_back(t);
  EXPECT_FALSE(meets(gears_of(teeth), settings_of(0.5, 0.01), 4, meet_mode::always))
      << "200 gears: the suffixes would be too many";
}

// The filter over the suffix keys (made for trains of 5 pairs and more,
// where the windows far outnumber the keys) never says of a window that holds a key
// that it holds none, at the ends of the window too, and it does say so of
// some empty windows (else it would be no use).
TEST(FastSearch, KeyFilterMissesNoKey) {
  const struct {
    std::vector<int> teeth;
    int k;
  } lists[] = {
      {{20, 24, 25, 28, 30, 32, 33, 35, 36, 38, 40, 42, 44, 45, 46, 48, 50, 52, 54, 55}, 5},
      {{20, 24, 25, 30, 36, 40, 45, 50, 60, 127}, 6},
      {{-12, -6, 0, 5, 10, 10, 20, 30, 40, 60, 32767}, 5},
  };
  for (const auto& l : lists) {
    search_plan plan = make_plan(gears_of(l.teeth), settings_of(0.472441, 1e-6), l.k, true);
    plan_meeting(plan, meet_mode::always, 1);
    ASSERT_TRUE(plan.meet);
    const suffix_list& list = plan.suffixes;
    ASSERT_FALSE(list.filter.empty());
    int empty_seen = 0;
    for (std::size_t i = list.negative_end; i < list.key.size(); ++i) {
      const double key = list.key[i];
      const double below = std::nextafter(key, 0.0), above = std::nextafter(key, kInf);
      EXPECT_TRUE(may_hold(list, key, key)) << key;
      EXPECT_TRUE(may_hold(list, below, key)) << key;
      EXPECT_TRUE(may_hold(list, key, above)) << key;
      EXPECT_TRUE(may_hold(list, below, kInf)) << key;
      if (i + 1 < list.key.size()) {
        const double between = key + (list.key[i + 1] - key) / 2;
        if (between > key && between < list.key[i + 1] && !may_hold(list, between, between))
          ++empty_seen;
      }
    }
    EXPECT_GT(empty_seen, 0);
  }
}

// Trains of 5 and 6 pairs, too many for the literal search to try: met in
// the middle, on one thread and on several, against the walk that the
// tests above hold to the literal search.
TEST(FastSearch, LongTrainsMetInTheMiddleAsWalked) {
  const struct {
    std::vector<int> teeth;
    int k;
    std::vector<double> ratios, accuracies;
  } lists[] = {
      {{-12, -6, 0, 5, 10, 10, 20, 30, 40, 60}, 5, {1, -1.5}, {0, 2}},
      {{20, 24, 25, 30, 36, 40, 45, 50, 60, 127}, 5, {0.472441, 3}, {0.01, 2}},
      {{-3, 1, 2, 3, 3, 4, 4, 5, 6, 8, 8, 9}, 6, {1}, {0.5}},
  };
  for (const auto& l : lists) {
    const gear_list g = gears_of(l.teeth);
    for (double r : l.ratios) {
      for (double a : l.accuracies) {
        const std::string label = describe(g, r, a, l.k);
        // On several threads, the walk too: it takes long on one.
        const outcome want =
            fast(g, r, a, l.k, tuned(4, 0, 1 << 16, 1 << 24, 0, true, meet_mode::never));
        for (unsigned threads : {1u, 4u}) {
          if (l.k == 6 && threads == 1) continue;
          const outcome got =
              fast(g, r, a, l.k, tuned(threads, 0, 1000, 5000, 0, true, meet_mode::always));
          ASSERT_EQ(got.end, want.end) << label;
          ASSERT_EQ(got.lines, want.lines) << label << ", " << threads << " threads";
        }
      }
    }
  }
}

TEST(FastSearch, FewerThanTwoGearsVisitNoTrain) {
  for (const std::vector<int>& teeth : {std::vector<int>{}, std::vector<int>{20}}) {
    const gear_list g = gears_of(teeth);
    for (int k = 1; k <= 4; ++k) {
      for (const named_tuning& t : tunings()) {
        int polls = 0;
        const outcome got = fast(g, 0.5, 0.01, k, t.tuning, [&] { return ++polls, true; });
        // As the literal search: nothing to visit, so no key is asked for.
        EXPECT_EQ(got.end, search_end::finished) << t.name;
        EXPECT_EQ(got.count, 0u);
        EXPECT_EQ(polls, 0);
      }
    }
  }
}

// Many small random gear lists, settings and sizes, each searched by the
// literal search and by the fast one in every tuning.
TEST(FastSearch, SameAsLiteralOnRandomCases) {
  constexpr std::uint64_t kSeed = 20240611;
  constexpr int kCases = 500;
  std::mt19937_64 rng(kSeed);
  const auto pick = [&](auto lo, auto hi) {
    return std::uniform_int_distribution<long long>(lo, hi)(rng);
  };
  const auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
  const int pool[] = {-40, -20, -12, -6,  -1, 0,  1,  2,  3,  4,  5,  6,   8,     10,    12,
                      15,  16,  18,  20,  24, 25, 30, 36, 40, 45, 48, 50,  60,    72,    75,
                      80,  90,  100, 127, 30, 40, 60, 20, 24, 36, 48, 127, 32767, -32768};
  const int max_gears[] = {0, 16, 12, 8, 7};  // by size
  const double special_ratios[] = {0, -0.0, kNaN, kInf, -kInf, 5e-324, 1e-300, 1e300};
  const double accuracies[] = {0,   -0.01, -1e-300, 1e-12, 1e-300, 5e-324, 0.001, 0.01,
                               0.1, 1,     5,       20,    49.9,   50,     99,    100,
                               150, 1e3,   1e300,   kInf,  kNaN,   -0.0,   -kInf};
  int with_lines = 0, at_limit = 0;
  for (int c = 0; c < kCases; ++c) {
    const int k = static_cast<int>(pick(1, 4));
    const int n = static_cast<int>(pick(0, max_gears[k]));
    std::vector<int> teeth;
    for (int i = 0; i < n; ++i) {
      if (i > 0 && chance(0.25))
        teeth.push_back(teeth[static_cast<std::size_t>(pick(0, i - 1))]);  // a duplicate
      else
        teeth.push_back(pool[pick(0, std::size(pool) - 1)]);
    }
    std::sort(teeth.begin(), teeth.end());
    const gear_list g = gears_of(teeth);
    const int pairs = pair_count(g);

    // A random pair ratio, straight or inverted.
    const auto pair_ratio = [&]() -> double {
      if (pairs == 0) return 0.75;
      std::int16_t a, b;
      decode_pair(static_cast<int>(pick(0, pairs - 1)), n, a, b);
      if (g.teeth[b] == 0) return 1.5;
      const double r = static_cast<double>(g.teeth[a]) / g.teeth[b];
      return chance(0.5) ? r : 1 / r;
    };
    double ratio;
    switch (pick(0, 5)) {
      case 0:
        ratio = pair_ratio();
        break;
      case 1: {  // a product like a train's
        ratio = 1;
        for (int j = 0; j < k; ++j)
          ratio = chance(0.5) ? ratio * pair_ratio() : ratio / pair_ratio();
        break;
      }
      case 2: {
        const double fixed[] = {1, 0.5, 2, 0.472441, 0.75, 1.5, 3, 1.0 / 3};
        ratio = fixed[pick(0, std::size(fixed) - 1)];
        break;
      }
      case 3:
        ratio = std::exp(std::uniform_real_distribution<double>(-3, 3)(rng));
        break;
      case 4:
        ratio = -pair_ratio();
        break;
      default:
        ratio = special_ratios[pick(0, std::size(special_ratios) - 1)];
        break;
    }
    if (chance(0.1)) ratio = 1;

    double accuracy = accuracies[pick(0, std::size(accuracies) - 1)];
    if (chance(0.5) && n >= 2 * k) {
      // Put a random train of gears that are all different exactly at the
      // limit.
      for (int tries = 0; tries < 30; ++tries) {
        std::vector<int> index(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) index[static_cast<std::size_t>(i)] = i;
        std::shuffle(index.begin(), index.end(), rng);
        std::vector<int> train;
        for (int j = 0; j < k; ++j) {
          const int a = std::min(index[2 * j], index[2 * j + 1]);
          const int b = std::max(index[2 * j], index[2 * j + 1]);
          train.push_back(a * (2 * n - a - 1) / 2 + (b - a - 1));
        }
        const double e = literal_error(g, ratio, train);
        if (std::isfinite(e)) {
          accuracy = std::fabs(e);
          ++at_limit;
          break;
        }
      }
    }

    const std::string label = "seed " + std::to_string(kSeed) + " case " + std::to_string(c) +
                              ": " + describe(g, ratio, accuracy, k);
    expect_same_as_literal(g, ratio, accuracy, k, label);
    if (HasFatalFailure()) return;
    if (literal(g, ratio, accuracy, k).count > 0) ++with_lines;
  }
  // The cases must be worth something: many accept trains, and many put
  // one exactly at the limit.
  EXPECT_GT(with_lines, kCases / 4);
  EXPECT_GT(at_limit, kCases / 6);
}

// Threads that cannot be started (too little memory for their stacks, too
// many processes): the search goes on with those it has, down to the
// calling thread alone, and writes the same lines.
TEST(FastSearch, ThreadsThatCannotStartChangeNothing) {
  const gear_list g = gears_of({20, 24, 25, 30, 36, 40, 45, 48, 50, 60, 72, 127});
  const outcome want = literal(g, 0.472441, 2, 3);
  for (int fail_from : {0, 1, 2}) {
    for (meet_mode meet : {meet_mode::always, meet_mode::never}) {
      int starts = 0;
      search_options o = tuned(4, 1, 200, 1000, 0, true, meet);
      o.start_thread = [&](std::function<void()> body) {
        if (starts++ >= fail_from)
          throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(body));
      };
      const outcome got = fast(g, 0.472441, 2, 3, o);
      EXPECT_EQ(got.end, search_end::finished) << "starts failing from " << fail_from;
      EXPECT_EQ(got.lines, want.lines) << "starts failing from " << fail_from;
      // No start is tried again after one failed; the first worker starts
      // the others, and a search that ends before it does starts no more.
      EXPECT_GE(starts, 1) << "the starts tried";
      EXPECT_LE(starts, std::min(fail_from + 1, 3)) << "the starts tried";
    }
  }
}

// The case for the stop tests: long enough that a stop comes in the middle.
struct stop_case {
  gear_list gears = gears_of({20, 24, 25, 30, 36, 40, 45, 48, 50, 60, 72, 127});
  double ratio = 0.472441;
  double accuracy = 2;
  int k = 3;
  outcome full = literal(gears, ratio, accuracy, k);
};

const stop_case& the_stop_case() {
  static const stop_case c;
  return c;
}

void expect_prefix_of_literal(const outcome& got, const std::string& label) {
  const stop_case& c = the_stop_case();
  ASSERT_LE(got.lines.size(), c.full.lines.size()) << label;
  EXPECT_EQ(got.lines, c.full.lines.substr(0, got.lines.size())) << label;
  EXPECT_TRUE(got.lines.empty() || got.lines.back() == '\n') << label;
  EXPECT_EQ(got.count,
            static_cast<std::uint64_t>(std::count(got.lines.begin(), got.lines.end(), '\n')))
      << label;
}

TEST(FastSearch, KeyWaitingAtTheStartHandsOnNothing) {
  const stop_case& c = the_stop_case();
  ASSERT_GT(c.full.count, 100u);
  for (const named_tuning& t : tunings()) {
    int polls = 0;
    recording_sink sink;
    const search_end end = search_trains_with(
        c.gears, settings_of(c.ratio, c.accuracy), c.k, sink, [&] { return ++polls, true; },
        t.tuning);
    EXPECT_EQ(end, search_end::key) << t.name;
    EXPECT_EQ(polls, 1) << t.name;
    EXPECT_EQ(sink.calls, 0) << t.name;
  }
  // Also when nothing could ever be accepted.
  int polls = 0;
  recording_sink sink;
  EXPECT_EQ(search_trains(c.gears, settings_of(kNaN, -1), 2, sink, [&] { return ++polls, true; }),
            search_end::key);
  EXPECT_EQ(polls, 1);
}

// The suffixes that one train size sorts serve the next sizes of the same
// gears with the same lines; a memo of other gears is not used.
TEST(FastSearch, AMemoOfTheSuffixesChangesNothing) {
  const gear_list g = gears_of({20, 24, 25, 30, 36, 40, 45, 48, 50, 127});
  const gear_list other = gears_of({20, 24, 25, 30, 36, 40, 45, 48, 50, 100});
  for (unsigned threads : {1u, 3u}) {
    suffix_memo memo;
    search_options with = tuned(threads, 0, 1 << 16, 1 << 24, 0, true, meet_mode::always);
    with.memo = &memo;
    const search_options without = tuned(threads, 0, 1 << 16, 1 << 24, 0, true, meet_mode::always);
    const struct {
      const gear_list* gears;
      double accuracy;
      int k;
    } runs[] = {{&g, 0.5, 3}, {&g, 0.01, 4}, {&g, 0.001, 5}, {&other, 0.01, 4}, {&g, 0.5, 3}};
    for (const auto& run : runs) {
      const std::string label = "threads " + std::to_string(threads) + ", " +
                                std::to_string(run.k) + " pairs of " +
                                (run.gears == &g ? "the gears" : "other gears");
      const outcome got = fast(*run.gears, 0.472441, run.accuracy, run.k, with);
      EXPECT_EQ(got.lines, fast(*run.gears, 0.472441, run.accuracy, run.k, without).lines) << label;
      if (run.k == 3) {
        EXPECT_EQ(got.lines, literal(*run.gears, 0.472441, run.accuracy, 3).lines) << label;
      }
      EXPECT_TRUE(memo.holds) << label;
      EXPECT_EQ(memo.gears.teeth[9], run.gears->teeth[9]) << label;
    }
  }
}

// The suffixes of 30 gears take milliseconds to sort; a key meanwhile is
// seen between the steps, and ends the search before any line (of the
// many that the first millisecond of the search would find).
TEST(FastSearch, KeyWhileTheSuffixesAreSortedHandsOnNothing) {
  const gear_list g = gears_of({20, 24, 25, 28, 30, 32, 33, 35, 36, 38, 40, 42, 44, 45, 46,
                                48, 50, 52, 54, 55, 56, 57, 60, 63, 65, 70, 72, 75, 80, 127});
  for (int stop_at : {2, 3, 4}) {
    int polls = 0;
    recording_sink sink;
    const search_end end = search_trains_with(
        g, settings_of(0.472441, 0.1), 4, sink, [&] { return ++polls == stop_at; },
        tuned(1, 0, 1 << 16, 1 << 24, 0, true, meet_mode::always));
    EXPECT_EQ(end, search_end::key) << "key at poll " << stop_at;
    EXPECT_EQ(polls, stop_at) << "key at poll " << stop_at;
    EXPECT_EQ(sink.calls, 0) << "key at poll " << stop_at;
  }
}

TEST(FastSearch, KeyLaterHandsOnAPrefixOfTheLiteralOutput) {
  for (const named_tuning& t : tunings()) {
    for (int stop_at : {2, 5}) {
      const stop_case& c = the_stop_case();
      recording_sink sink;
      search_options tuning = t.tuning;
      tuning.chunk_bytes = std::min<std::size_t>(tuning.chunk_bytes, 300);
      // A slow sink taking small pieces, so that time goes by as lines
      // are found and the stop comes early in the search.
      sink.delay = std::chrono::microseconds(300);
      int polls = 0;
      const search_end end = search_trains_with(
          c.gears, settings_of(c.ratio, c.accuracy), c.k, sink, [&] { return ++polls == stop_at; },
          tuning);
      const std::string label = std::string(t.name) + ", key at poll " + std::to_string(stop_at);
      EXPECT_EQ(end, search_end::key) << label;
      EXPECT_EQ(polls, stop_at) << label;
      EXPECT_LT(sink.lines.size(), c.full.lines.size()) << label;
      expect_prefix_of_literal({end, sink.lines, sink.count}, label);
    }
  }
}

TEST(FastSearch, RefusingSinkStopsTheSearch) {
  const stop_case& c = the_stop_case();
  for (const named_tuning& t : tunings()) {
    for (int refuse : {0, 1, 5}) {
      search_options tuning = t.tuning;
      tuning.chunk_bytes = std::min<std::size_t>(tuning.chunk_bytes, 500);
      recording_sink sink;
      sink.refuse_call = refuse;
      const search_end end =
          search_trains_with(c.gears, settings_of(c.ratio, c.accuracy), c.k, sink, never, tuning);
      const std::string label = std::string(t.name) + ", refusing call " + std::to_string(refuse);
      EXPECT_EQ(end, search_end::sink_failed) << label;
      EXPECT_EQ(sink.calls, refuse + 1) << label;
      EXPECT_FALSE(sink.called_after_refusal) << label;
      expect_prefix_of_literal({end, sink.lines, sink.count}, label);
      if (refuse == 0) {
        EXPECT_EQ(sink.count, 0u) << label;
      }
    }
  }
}

// A search far too long to finish: a key must end it soon, and the key
// test must be asked often all along.
TEST(FastSearch, KeyEndsALongSearchSoon) {
  std::vector<int> teeth;
  for (int t = 20; t < 220; ++t) teeth.push_back(t);
  // 200 gears walked at 3 pairs; 30 met in the middle at 5.
  const struct {
    gear_list gears;
    int k;
  } searches[] = {
      {gears_of(teeth), 3},
      {gears_of({20, 24, 25, 28, 30, 32, 33, 35, 36, 38, 40, 42, 44, 45, 46,
                 48, 50, 52, 54, 55, 56, 57, 60, 63, 65, 70, 72, 75, 80, 127}),
       5},
  };
  for (const auto& [g, k] : searches) {
    for (unsigned threads : {1u, 4u}) {
      search_options tuning;
      tuning.threads = threads;
      recording_sink sink;
      clock_type::time_point first{}, previous{};
      clock_type::duration longest{};
      const search_end end = search_trains_with(
          g, settings_of(0.5, 0.01), k, sink,
          [&] {
            const auto now = clock_type::now();
            if (first == clock_type::time_point{}) first = previous = now;
            longest = std::max(longest, now - previous);
            previous = now;
            return now - first > std::chrono::milliseconds(30);
          },
          tuning);
      EXPECT_EQ(end, search_end::key) << threads << " threads";
      // Generous bounds, for slow and busy machines: the promise is far
      // tighter than this.
      EXPECT_LT(clock_type::now() - first, std::chrono::seconds(10)) << threads << " threads";
      EXPECT_LT(longest, std::chrono::milliseconds(1000)) << threads << " threads";
    }
  }
}

// The program itself, once for each train size: what it writes must be
// what the literal search gives for the same answers.
TEST(FastSearch, ProgramWritesWhatTheLiteralSearchWrites) {
  const std::vector<int> teeth = {20, 25, 30, 40, 45, 50, 60, 127};
  std::string gear_file = "STARTOFDATA\n";
  for (int t : teeth) gear_file += std::to_string(t) + "\n";
  gear_file += "ENDOFDATA\n";
  const gear_list g = gears_of(teeth);
  const struct {
    double ratio;
    double accuracy;
    int pairs;
    const char* answers;
  } cases[] = {
      {0.472441, 0.01, 1, "0.472441\n0.01\n1\n"},
      {1.5, 0.5, 2, "1.5\n0.5\n2\n"},
      {0.472441, 0.1, 3, "0.472441\n0.1\n3\n"},
      {2, 1, 4, "2\n1\n4\n"},
  };
  for (const auto& c : cases) {
    std::string console = testing_support::kBanner +
                          "Number of gears read = 8\nNumber of unique gear pairs = 28\n" +
                          testing_support::kPrompts + testing_support::kPatience;
    std::string report = util::format("Required ratio = %g\n", c.ratio) +
                         util::format("Allowable ratio accuracy = %g %%\n", c.accuracy);
    std::uint64_t matches = 0;
    for (int k = 1; k <= c.pairs; ++k) {
      console += "\nlooping on " + std::to_string(k) + " gear pairs\n";
      report += "\n " + std::to_string(k) + " GEAR PAIR(S)\n\n";
      const outcome o = literal(g, c.ratio, c.accuracy, k);
      report += o.lines;
      for (std::uint64_t i = 0; i < o.count; ++i) console += std::to_string(++matches) + ",";
    }
    ASSERT_GT(matches, 0u) << c.answers;
    console += "\n\nYour data is on: TOOTHSET.OUT\n";
    std::string report_crlf;
    for (char ch : report) report_crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);

    const testing_support::run_result r = testing_support::run_with_gears(gear_file, c.answers);
    EXPECT_EQ(r.status, 0) << c.answers;
    EXPECT_EQ(r.console, console) << c.answers;
    EXPECT_EQ(r.report, report_crlf) << c.answers;
  }
}

}  // namespace
}  // namespace classic
