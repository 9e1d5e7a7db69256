// The gear train search: what it takes, what it hands on, and the two
// searches that do it, the literal reference and the fast one that the
// program runs. Both write exactly the same result lines in the same order.
#ifndef TOOTHSET_APP_TRAIN_SEARCH_H_
#define TOOTHSET_APP_TRAIN_SEARCH_H_

#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>

#include "app/gears.h"

namespace toothset {

/// The most gear pairs in a train.
inline constexpr int kMaxTrainPairs = 10;

/// The three settings of a run, with their defaults.
struct run_settings {
  double required_ratio = 0.5;  ///< the overall ratio a train must give
  double accuracy = 0.01;       ///< the allowed deviation, in percent of it
  std::int16_t max_pairs = 1;   ///< the largest train size searched
};

/// n(n-1)/2 for the n gears of `gears`: the number of unique pairs.
int pair_count(const gear_list& gears);

/// The signed percent error of a train's ratio against the required one,
/// computed in exactly this order by every search.
inline double percent_error(double ratio, double required) {
  return (ratio - required) * 100.0 / required;
}

/// Whether a train with percent error `e` is accepted: |e| within the
/// accuracy, a train exactly at the limit included. An error that is not a
/// finite number is never accepted.
inline bool within_accuracy(double e, double accuracy) {
  return std::isfinite(e) && std::fabs(e) <= accuracy;
}

/// Receives the accepted trains of a search, in visiting order.
class train_sink {
 public:
  virtual ~train_sink() = default;
  /// Takes `count` result lines in visiting order, each ending in CR LF as
  /// in the report file.
  /// Returns false when they could not be kept; the search then stops.
  virtual bool accept(std::string_view lines, std::uint64_t count) = 0;
};

/// The search's poll, asked about every millisecond while it runs (and
/// before any train is judged): the caller takes a key or a signal there
/// and shows progress. True means stop.
using stop_poll = std::function<bool()>;

/// How a search of one train size ended.
enum class search_end {
  finished,     ///< every train was visited
  key,          ///< the key test said stop
  sink_failed,  ///< the sink refused a result
};

/// The literal search: visits every train of `k` pairs one by one, in the
/// order of its pair numbers, decodes each afresh, and asks `stop` before
/// each train. The reference that the fast search is measured against.
search_end search_trains_literal(const gear_list& gears, const run_settings& settings, int k,
                                 train_sink& sink, const stop_poll& stop);

/// The program's search: writes exactly what `search_trains_literal`
/// writes, in the same order, and asks `stop` at least every few
/// milliseconds (and before any train is judged). When it stops for a key
/// or a refusing sink, what it has handed on is exactly what the literal
/// search hands on up to some train. Its knobs are in app/fast_search.h.
search_end search_trains(const gear_list& gears, const run_settings& settings, int k,
                         train_sink& sink, const stop_poll& stop);

}  // namespace toothset

#endif  // TOOTHSET_APP_TRAIN_SEARCH_H_
