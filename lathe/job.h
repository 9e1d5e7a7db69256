// What a command of the front end works on: the gears, the leadscrew and
// the fixed gearing, settled from the options and the gear list, and the
// split search it calls (the real one, or a fake in tests).
#ifndef TOOTHSET_LATHE_JOB_H_
#define TOOTHSET_LATHE_JOB_H_

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lathe/pitch.h"
#include "lathe/quantity.h"
#include "lathe/split_search.h"
#include "lathe/target.h"

namespace lathe {

/// The split search's two entry points (find_trains and pick_for_chart in
/// the program).
struct search_functions {
  std::function<split_result(const std::vector<int>&, const target_ratio&, const split_query&,
                             const progress_fn&)>
      find;
  std::function<chart_pick(const std::vector<int>&, const target_ratio&, int, double,
                           const progress_fn&)>
      pick;
};

/// The settled inputs of a command.
struct job {
  std::vector<int> teeth;          ///< ascending tooth counts, one per gear
  std::optional<pitch> leadscrew;  ///< from the options, else the gear list
  quantity fixed;                  ///< 1 unless the options or the gear list say
};

/// What a command produced.
struct command_result {
  std::string out;       ///< for standard output
  std::string notes;     ///< for standard error (lines with line ends)
  bool stopped = false;  ///< the search was stopped: `out` is not complete
  /// A usage error found on the way (a target beyond what a double holds),
  /// one line without line end; `out` is empty then.
  std::string error;
};

/// Whether `t` is a ratio the search can work with: finite and above 0.
inline bool usable(const target_ratio& t) { return t.value > 0 && t.value < HUGE_VAL; }

}  // namespace lathe

#endif  // TOOTHSET_LATHE_JOB_H_
