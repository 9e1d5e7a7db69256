// What the fast search works out once per search and then only reads (the
// threads share it): the train ratios that are accepted, the gear pairs
// with their ratios, and the live pairs sorted by ratio with an index of
// where to begin looking for a ratio.
#ifndef TOOTHSET_CLASSIC_SEARCH_PLAN_H_
#define TOOTHSET_CLASSIC_SEARCH_PLAN_H_

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "classic/gears.h"
#include "classic/train_search.h"

namespace classic {

/// One gear pair, by pair number.
struct pair_entry {
  std::int16_t first, second;  ///< gear indices, first < second
  std::int16_t t1, t2;         ///< their tooth counts
  double ratio;                ///< t1 / t2
  double inverse;              ///< 1 / ratio, where live
  bool live;                   ///< false: no train holding it is accepted
};

/// A gear's tooth count as the result line writes it: 8 bytes, so that it
/// is copied whole and then `length` of them kept.
struct tooth_text {
  char text[7];  ///< "-32768" at the longest
  std::uint8_t length;
};

/// A live pair among the pairs sorted by ratio.
struct sorted_entry {
  double ratio;
  std::int16_t pair, first, second;
};

/// How the last two levels of a train are found.
enum class meet_mode {
  automatic,  ///< met in the middle where that pays, else walked
  always,     ///< met in the middle wherever it can be (trains of 3 pairs or more)
  never,      ///< walked: every pair at the last but one level, then the last
};

/// Two-pair suffixes for the last two levels: every ordered pair (x, y) of
/// live pairs that share no gear, twice: keyed by rx * ry and by rx / ry,
/// all sorted by key.
struct suffix_list {
  std::vector<double> key;  ///< ascending
  /// Alongside `key`: x << 16 | y, with kQuotient set for the key rx / ry.
  std::vector<std::uint32_t> pairs;
  static constexpr std::uint32_t kQuotient = std::uint32_t{1} << 31;
  std::size_t negative_end = 0;  ///< key[0, negative_end) are negative
  /// As for the sorted pairs, with a bucket of a positive key x being the
  /// bits of x shifted right by `bucket_shift`: the place of the first
  /// positive key whose bucket is at least a key's.
  int bucket_shift = 63;
  std::uint64_t first_bucket = 0;
  std::vector<std::uint32_t> bucket_start;
  /// One bit for each of many fine steps of the positive keys (a step of a
  /// positive key x being the bits of x shifted right by `filter_shift`,
  /// less `filter_first`): set where some key lies. A window whose steps
  /// all have the bit clear holds no key, and is seen so without a look at
  /// the keys themselves.
  int filter_shift = 63;
  std::uint64_t filter_first = 0;
  std::uint64_t filter_steps = 0;
  std::vector<std::uint64_t> filter;
};

/// The plan of one search.
struct search_plan {
  int n = 0;      ///< gears
  int k = 0;      ///< train size
  int pairs = 0;  ///< pair count
  double required = 0;
  double accuracy = 0;
  bool bisect = true;  ///< the last pair by bisection, or by trying every pair
  /// The train ratios that are accepted: exactly those from low_ratio to
  /// high_ratio (none when low_ratio > high_ratio).
  double low_ratio = 0;
  double high_ratio = 0;
  std::vector<pair_entry> pair;        ///< by pair number
  std::vector<tooth_text> teeth_text;  ///< by gear index
  std::vector<int> row_base;           ///< pair number of (a, b) is row_base[a] + b
  std::vector<sorted_entry> sorted;
  std::size_t negative_end = 0;  ///< sorted[0, negative_end) have ratio < 0
  std::size_t live_pairs = 0;
  /// Where to begin looking for a positive ratio x: the place in `sorted`
  /// of the first positive ratio whose bucket_key is at least x's, by
  /// bucket_key(x) - first_bucket.
  std::uint64_t first_bucket = 0;
  std::vector<std::uint32_t> bucket_start;
  /// Whether the last two levels are met in the middle, and the suffixes.
  bool meet = false;
  suffix_list suffixes;
};

/// What the searches of one run keep from one train size to the next: the
/// suffixes sorted for a gear list (they depend on nothing else), without
/// the filter, which depends on the train size.
struct suffix_memo {
  bool holds = false;  ///< whether `suffixes` are those of `gears`
  gear_list gears;
  suffix_list suffixes;
};

/// Whether no train can be accepted whatever its ratio: a required ratio
/// of 0, infinite or not a number, or an accuracy negative or not a number.
bool accepts_nothing(const run_settings& s);

/// The finite train ratios that a search accepts, from `low` to `high`
/// (low > high when there are none). Needs a finite required ratio that is
/// not 0, and an accuracy that is not a NaN.
void accepted_ratios(double required, double accuracy, double& low, double& high);

/// For positive doubles: a key that never falls as the value rises, one
/// step per 1/2048 of a binade.
std::uint64_t bucket_key(double x);

/// The plan for trains of `k` pairs from `gears`, the last two levels
/// walked.
search_plan make_plan(const gear_list& gears, const run_settings& settings, int k, bool bisect);

/// Decides whether the last two levels are met in the middle, by `mode`
/// and, when automatic, by whether that pays with `threads` sharing the
/// search (the suffixes are sorted on one), and if so makes the suffixes,
/// asking `stop` between the steps of that (a few milliseconds each at the
/// most). False when `stop` said stop; the plan is then left walking.
/// With a `memo` that holds the suffixes of `gears`, they are taken from it
/// instead of sorted again (and the choice counts no sorting).
bool plan_meeting(
    search_plan& plan, meet_mode mode, unsigned threads,
    const stop_poll& stop = [] { return false; }, const gear_list* gears = nullptr,
    suffix_memo* memo = nullptr);

/// Gives the suffixes of `plan`, made for `gears`, back to `memo` for the
/// next search of the same gears, if the plan met in the middle.
void keep_suffixes(search_plan& plan, const gear_list& gears, suffix_memo& memo);

/// Where in `list` the first key not below `x` lies: in [from, to].
void key_range(const suffix_list& list, double x, std::size_t& from, std::size_t& to);

/// The entry of the bucket index that key_range reads for `x`, if any (to
/// fetch it from memory ahead of time).
const std::uint32_t* bucket_of(const suffix_list& list, double x);

/// Whether `list` may hold a key in [lo, hi] (lo <= hi): false only when
/// it surely holds none.
inline bool may_hold(const suffix_list& list, double lo, double hi) {
  if (!(lo > 0) || list.filter.empty()) return true;
  // All of [lo, hi] is positive: its keys' steps lie from lo's to hi's.
  const auto step = [&](double x) {
    return static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(x) >> list.filter_shift) -
           static_cast<std::int64_t>(list.filter_first);
  };
  const auto last = static_cast<std::int64_t>(list.filter_steps) - 1;
  const std::int64_t from = std::max<std::int64_t>(step(lo), 0);
  const std::int64_t to = std::min(step(hi), last);
  // Wide windows are not worth the test.
  constexpr std::int64_t kMostSteps = 256;
  if (to - from >= kMostSteps) return true;
  for (std::int64_t s = from; s <= to; ++s) {
    const auto u = static_cast<std::uint64_t>(s);
    if ((list.filter[u >> 6] >> (u & 63)) & 1) return true;
  }
  return false;
}

/// The word of the filter that may_hold reads first for `lo`, if any (to
/// fetch it from memory ahead of time).
inline const std::uint64_t* filter_word(const suffix_list& list, double lo) {
  if (!(lo > 0) || list.filter.empty()) return nullptr;
  const std::uint64_t b = std::bit_cast<std::uint64_t>(lo) >> list.filter_shift;
  if (b < list.filter_first || b - list.filter_first >= list.filter_steps) return nullptr;
  return &list.filter[(b - list.filter_first) >> 6];
}

/// The first place in [from, to) of `list` whose key is not below `x`; to
/// when there is none.
std::size_t first_key_not_below(const suffix_list& list, double x, std::size_t from,
                                std::size_t to);

/// The most suffixes (x, y) there may be: beyond that the last two levels
/// are walked. The list takes about 30 bytes for each.
inline constexpr std::size_t kMaxSuffixes = std::size_t{1} << 20;

/// The first place in `plan.sorted`, from `from` on, whose ratio is not
/// below the positive `x`.
std::size_t first_not_below(const search_plan& plan, std::size_t from, double x);

}  // namespace classic

#endif  // TOOTHSET_CLASSIC_SEARCH_PLAN_H_
