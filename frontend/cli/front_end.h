// The front end as a whole: a command line in, the command's text out on
// standard output, its notes and errors on standard error, and the exit
// status.
#ifndef TOOTHSET_FRONTEND_CLI_FRONT_END_H_
#define TOOTHSET_FRONTEND_CLI_FRONT_END_H_

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frontend/commands/job.h"
#include "frontend/commands/options.h"
#include "platform/disk.h"

namespace frontend {

/// The progress of a long search, as the front end reports it.
class progress_display {
 public:
  virtual ~progress_display() = default;
  /// The share of the work done, 0 to 1.
  virtual void show(double share_done) = 0;
  /// The work is over: take the display away.
  virtual void erase() = 0;
  /// `advice` (what would shorten the work) is said when the work shows
  /// it will take more than a day. By default it is never said.
  virtual void advise_on_long_work(const std::string& advice) { (void)advice; }
};

/// What the front end talks to. The program wires the current directory,
/// the standard streams, the searches on its threads and a progress line;
/// the web page and the tests wire their own.
struct front_end_env {
  platform::disk_interface& disk;
  /// Writes to standard output; false, with the reason, when it failed.
  std::function<bool(std::string_view, std::string&)> write_out;
  std::function<void(std::string_view)> write_err;
  search_functions search;
  progress_display* progress = nullptr;
  /// Today's date for a page ("2026-12-25"); none or empty: the page goes
  /// without one.
  std::function<std::string()> today;
  /// The format of a report the command line asks as a table, over the
  /// table (the web page asks for JSON rows); none: the table.
  std::optional<output_format> tables_as = std::nullopt;
};

/// Runs the command in `args` (the arguments after the program's name, at
/// least one) and returns the exit status of how it ended (exit_status): a
/// usage error (one line naming the option and its value, then a hint to
/// --help, on standard error); a gear list or profile that cannot be read,
/// is refused (a line in it cannot be read) or holds no usable gear, or
/// output that could not be written (one line on standard error); a search
/// that was stopped; a train that does not fit (its report written). Nothing
/// goes to standard output unless the command succeeds.
int run_front_end(std::span<const std::string> args, front_end_env& env);

/// run_front_end on the real platform: the files of the current directory,
/// the standard streams, a progress line on a terminal, and Ctrl-C ending
/// the program at once with status 130. With `output_closed` (standard
/// output was closed when the program started), the result cannot be
/// written: it fails as a write to a closed descriptor does, with status 1.
/// The searches run on `threads` threads, or, given 0, on every CPU the
/// program may run on.
int main_with_arguments(int argc, char** argv, bool output_closed = false, unsigned threads = 0);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CLI_FRONT_END_H_
