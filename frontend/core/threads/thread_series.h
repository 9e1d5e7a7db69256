// The standard thread series built into the chart: each thread by its size
// name and its pitch, in the order of the series' own table; and a thread as
// the command line takes it, a pitch or a designation ("M6", "1/4 UNC").
#ifndef TOOTHSET_FRONTEND_CORE_THREADS_THREAD_SERIES_H_
#define TOOTHSET_FRONTEND_CORE_THREADS_THREAD_SERIES_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/core/threads/pitch.h"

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

/// The names of every built-in series, in that order, joined by ", ":
/// "metric-coarse, metric-fine, unc, ...".
std::string series_names();

/// The series named `name`, in any case ("ME", "unc"); null when there is
/// none.
const thread_series* find_series(std::string_view name);

/// A thread as the command line takes it (read_thread).
struct thread_reading {
  /// none when `value` holds the thread; otherwise why the text, read as a
  /// pitch, was refused (a designation that is not known is `malformed`,
  /// with `nearest` set).
  pitch_error error = pitch_error::none;
  pitch value;
  /// The designation as the program shows it ("M6", "M10x1.25", "1/4 UNC",
  /// "1/4-20", "2BA", "ME 32"); empty for a pitch given as a pitch. Of a
  /// designation refused for its series (series_thread), the size and
  /// pitch alone ("1/4-28").
  std::string name;
  /// A designation of a known form whose size no series has: the known
  /// sizes next to it, smaller first ("M8", "M10" for "M9").
  std::vector<std::string> nearest;
  /// A size given with its series and a pitch that is not the series' own
  /// for that size ("1/4-28 UNC"), which is refused: the series' thread of
  /// that size as the program shows it ("1/4 UNC") and its pitch.
  std::string series_thread;
  pitch series_pitch;
  /// A size given without its series ("#1", "1/4", "3/32"), which is
  /// refused: its thread in each series that has it, as a chart names it
  /// ("#1 UNC", "#1 UNF"). A gauge that one series alone has ("#0") is
  /// taken as that one's.
  std::vector<std::string> series_forms;
};

/// Reads a thread: a pitch as read_pitch takes it, a size of a built-in
/// series by its designation ("M6" takes the coarse pitch, "1/4 UNC",
/// "1/2 BSW", "3/8 BSP", "2BA", "ME 32", a fine metric pitch as a chart
/// names it, "x0.75"), a metric size with its pitch in mm ("M10x1.25"),
/// or an inch size with its threads per inch ("1/4-20", "#10-32", "0-80",
/// and with its series "1/4-20 UNC", refused when the series' own pitch
/// for the size is another). Designations in any case, blanks between the
/// size and the series' name as given or none ("1/2BSW", "0BA", "ME32");
/// blanks around the whole text are no part of it ("1.5 mm ", " M6").
thread_reading read_thread(std::string_view text);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_THREADS_THREAD_SERIES_H_
