// The gear train search: what it takes, what it hands on, and the two
// searches that do it, the literal reference and the fast one that the
// program runs. Both write exactly the same result lines in the same order.
#ifndef TOOTHSET_CLASSIC_TRAIN_SEARCH_H_
#define TOOTHSET_CLASSIC_TRAIN_SEARCH_H_

#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>

#include "classic/gears.h"
#include "common/accuracy.h"
#include "common/limits.h"

namespace classic {

/// The three settings of a run, with their defaults.
struct run_settings {
  double required_ratio = 0.5;  ///< the overall ratio a train must give
  double accuracy = 0.01;       ///< the allowed deviation, in percent of it
  std::int16_t max_pairs = 1;   ///< the largest train size searched
};

/// n(n-1)/2 for the n gears of `gears`: the number of unique pairs.
int pair_count(const gear_list& gears);

using common::percent_error;
using common::within_accuracy;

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
/// search hands on up to some train. Its knobs are in classic/fast_search.h.
search_end search_trains(const gear_list& gears, const run_settings& settings, int k,
                         train_sink& sink, const stop_poll& stop);

}  // namespace classic

#endif  // TOOTHSET_CLASSIC_TRAIN_SEARCH_H_
