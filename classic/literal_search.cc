// The search exactly as the train is defined: every train of k pairs, in
// the order of its pair numbers, each decoded, checked and judged afresh.
// Slow by design; it is the reference for the fast search.
#include "classic/literal_search.h"

#include <string>

#include "classic/result_line.h"

namespace classic {

// Sets the levels beyond the train size too, so one counter serves any k. The end is exclusive:
// with 3 pairs a level takes 0, 1 and 2.
void prepare_train_counter(train_counter& counter, int pairs) {
  for (int j = 0; j < common::kMaxPairs; ++j) {
    counter.start[j] = 0;
    counter.end[j] = static_cast<std::int16_t>(pairs);
    counter.step[j] = 1;
    counter.current[j] = 0;
  }
}

// Row a holds the n - a - 1 pairs whose first gear is a, and s is the number of the row's first
// pair. With n = 4 and p = 4, row 0 covers 0 to 2 and row 1 covers 3 and 4, so the result is (1,
// 3).
bool decode_pair(int p, int n, std::int16_t& first, std::int16_t& second) {
  int s = 0;
  for (int a = 0; a < n - 1; ++a) {
    if (p < s + (n - a - 1)) {
      first = static_cast<std::int16_t>(a);
      second = static_cast<std::int16_t>(a + 1 + (p - s));
      return true;
    }
    s += n - a - 1;
  }
  return false;
}

namespace {

// Advances the counter, last level fastest. False when level 0 carried.
bool advance(train_counter& c, int k) {
  // Works like an odometer: with k = 2 and 3 pairs, (0, 2) resets level 1 to its start and carries
  // to give (1, 0).
  for (int j = k - 1; j >= 0; --j) {
    c.current[j] = static_cast<std::int16_t>(c.current[j] + c.step[j]);
    if ((c.step[j] > 0 && c.current[j] < c.end[j]) || (c.step[j] < 0 && c.current[j] > c.end[j]))
      return true;
    c.current[j] = c.start[j];
  }
  return false;
}

// Compares gear indices, not tooth counts, so two gears of equal size may serve in one train. It
// must run before the product loop negates second indices, which would hide a match.
bool shares_gear(const train_counter& c, const train_slot* slot, int k) {
  for (int j = 0; j + 1 < k; ++j) {
    for (int m = j + 1; m < k; ++m) {
      if (c.current[j] == c.current[m] || slot[j].first == slot[m].first ||
          slot[j].second == slot[m].second || slot[j].first == slot[m].second ||
          slot[j].second == slot[m].first)
        return true;
    }
  }
  return false;
}

}  // namespace

search_end search_trains_literal(const gear_list& gears, const run_settings& settings, int k,
                                 train_sink& sink, const stop_poll& stop) {
  const int n = gears.count;
  if (n < 2 || k < 1 || k > common::kMaxPairs) return search_end::finished;
  train_counter counter;
  prepare_train_counter(counter, pair_count(gears));
  train_slot slot[common::kMaxPairs];
  std::string line;
  const double required = settings.required_ratio;

  do {
    if (stop()) return search_end::key;
    for (int j = 0; j < k; ++j) decode_pair(counter.current[j], n, slot[j].first, slot[j].second);
    // In a do-while loop, continue still evaluates the condition, so a rejected train advances the
    // counter.
    if (k >= 2 && shares_gear(counter, slot, k)) continue;

    double product = 1.0;
    bool rejected = false;
    for (int j = 0; j < k && !rejected; ++j) {
      const int t1 = gears.teeth[slot[j].first];
      const int t2 = gears.teeth[slot[j].second];
      if (t1 == 0 || t2 == 0) {  // a gear of no teeth cannot mesh
        rejected = true;
        break;
      }
      // With positive counts the ascending gear order keeps r at or below 1, so multiplying lowers
      // the product and dividing raises it, steering it towards the required ratio. For a required
      // 2, a 20:40 pair has r = 0.5; the product 1 is not above 2, so it becomes 1 / 0.5 = 2 and
      // the pair is written as 40:20.
      const double r = static_cast<double>(t1) / static_cast<double>(t2);
      if (r == 1.0) {
        rejected = true;
      } else if (product > required) {
        product *= r;
      } else {
        product /= r;
        // The second index exceeds the first, so it is at least 1 and its sign can mark the
        // inversion unambiguously.
        slot[j].second = static_cast<std::int16_t>(-slot[j].second);
      }
    }
    if (rejected) continue;

    const double e = percent_error(product, required);
    if (!within_accuracy(e, settings.accuracy)) continue;

    std::int16_t left[common::kMaxPairs], right[common::kMaxPairs];
    for (int j = 0; j < k; ++j) {
      if (slot[j].second < 0) {
        left[j] = gears.teeth[-slot[j].second];
        right[j] = gears.teeth[slot[j].first];
      } else {
        left[j] = gears.teeth[slot[j].first];
        right[j] = gears.teeth[slot[j].second];
      }
    }
    line.clear();
    append_result_line(line, left, right, k, product, e);
    // The appended line ends in LF, which is overwritten here so that the line ends in CR LF.
    line.back() = '\r';  // the line end of the report
    line.push_back('\n');
    if (!sink.accept(line, 1)) return search_end::sink_failed;
  } while (advance(counter, k));
  return search_end::finished;
}

}  // namespace classic
