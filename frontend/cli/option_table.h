// The options of each command, in one table per command: what the command
// line reads and what the help shows come from here alone.
#ifndef TOOTHSET_FRONTEND_CLI_OPTION_TABLE_H_
#define TOOTHSET_FRONTEND_CLI_OPTION_TABLE_H_

#include <string>
#include <string_view>
#include <vector>

#include "frontend/commands/options.h"

namespace frontend {

/// Which option an entry is.
enum class option_id {
  help,
  version,
  gears,
  teeth,
  lenient,
  leadscrew,
  fixed,
  pairs,
  accuracy,
  csv,
  thread,
  ratio,
  best,
  series,
  threads,
  profile,
  fit,
  output,
  wide,
  html,
  title,
  starts,
  candidates,
  count,
};

/// One option of a command.
struct option_spec {
  std::string_view name;  ///< the long name, without "--"
  char letter = 0;        ///< the short name, or 0
  /// The value's name in the help ("FILE"); empty when the option takes
  /// no value.
  std::string_view argument;
  /// What it does, for the help: lines without line ends, joined by "\n".
  std::string meaning;
  option_id id = option_id::help;
};

/// The options of `what` (find, chart, fit, draw or buy) in the order the help lists them;
/// for any other command, the program's own (--help, --version).
std::vector<option_spec> option_table(command what);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CLI_OPTION_TABLE_H_
