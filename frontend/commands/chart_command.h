// `toothset chart`: the best train for each thread of some series.
#ifndef TOOTHSET_FRONTEND_COMMANDS_CHART_COMMAND_H_
#define TOOTHSET_FRONTEND_COMMANDS_CHART_COMMAND_H_

#include <string_view>

#include "frontend/commands/job.h"
#include "frontend/commands/options.h"
#include "frontend/commands/report.h"

namespace frontend {

/// The accuracy in percent that the chart works to unless told otherwise.
inline constexpr double kChartAccuracy = 0.1;

/// The series charted when neither --series nor --threads is given: the
/// threads most lathes are asked for.
inline constexpr std::string_view kDefaultChartSeries[] = {"metric-coarse", "unc"};

/// One thread of a chart: its series ("threads" for the pitches of
/// --threads), its name (or the pitch as given) and its pitch.
struct chart_thread {
  std::string series;
  std::string name;
  pitch value;
  bool left = false;  ///< left-hand: --left, or an own thread's "LH"
};

/// The threads of a chart for `o`, in chart order: the series of `o` (with
/// `defaults`, kDefaultChartSeries when `o` names neither series nor
/// threads), each in its table's order, then the threads of `o.threads`.
std::vector<chart_thread> chart_threads(const options& o, bool defaults);

/// The ratio the change gears must give for `t` with `j`'s leadscrew and
/// fixed gearing; a usage error naming the thread (or the leadscrew, for a
/// thread of a series) when it is out of range.
outcome<target_ratio> chart_target(const chart_thread& t, const job& j);

/// Runs `chart` on `j`, which has a leadscrew: a row per thread of
/// chart_threads(o, true), each the search's pick for it, the rows of one
/// series and one pitch on one line, and each pick placed on the lathe
/// when there is a profile. `progress` gets the share of all rows done.
/// Fails with a usage error for a thread whose ratio is out of range, with
/// searchable_teeth's failure for teeth the search does not take, and as
/// stopped when the search was stopped.
command_outcome<chart_report> run_chart(const options& o, const job& j,
                                        const search_functions& search,
                                        const progress_fn& progress);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_COMMANDS_CHART_COMMAND_H_
