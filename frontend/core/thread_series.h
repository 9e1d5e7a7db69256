// The standard thread series built into the chart: each thread by its size
// name and its pitch, in the order of the series' own table.
#ifndef TOOTHSET_FRONTEND_CORE_THREAD_SERIES_H_
#define TOOTHSET_FRONTEND_CORE_THREAD_SERIES_H_

#include <span>
#include <string_view>

namespace frontend {

/// One thread of a series: its size name and its pitch text, in the form
/// that read_pitch takes ("1.5mm", "20tpi").
struct series_thread {
  std::string_view name;
  std::string_view pitch;
};

/// A named series.
struct thread_series {
  std::string_view name;  ///< as given on the command line: "metric-coarse"
  std::span<const series_thread> threads;
};

/// Every built-in series, in the order the help lists them.
std::span<const thread_series> all_series();

/// The series named `name` (exactly, lower case); null when there is none.
const thread_series* find_series(std::string_view name);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_THREAD_SERIES_H_
