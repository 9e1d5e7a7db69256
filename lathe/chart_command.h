// `toothset chart`: the best train for each thread of some series, as a
// table or as CSV.
#ifndef TOOTHSET_LATHE_CHART_COMMAND_H_
#define TOOTHSET_LATHE_CHART_COMMAND_H_

#include "lathe/command_line.h"
#include "lathe/job.h"

namespace lathe {

/// The accuracy in percent that the chart works to unless told otherwise.
inline constexpr double kChartAccuracy = 0.1;

/// Runs `chart` for the options `o` on `j`, which must have a leadscrew:
/// one row per thread, the series in the order given and each in its
/// table's order, then the threads of `o.threads`; each row the search's
/// pick for that thread. `progress` gets the share of all rows done.
command_result run_chart(const options& o, const job& j, const search_functions& search,
                         const progress_fn& progress);

}  // namespace lathe

#endif  // TOOTHSET_LATHE_CHART_COMMAND_H_
