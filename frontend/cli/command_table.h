// The commands of the front end, in one table: each command's name, what
// the program's help says of it, its usage and options, the checks across
// its options, what its job needs, and how it runs. The command line, the
// help, the dispatch and the hint after a usage error all come from here.
#ifndef TOOTHSET_FRONTEND_CLI_COMMAND_TABLE_H_
#define TOOTHSET_FRONTEND_CLI_COMMAND_TABLE_H_

#include <string>
#include <string_view>
#include <vector>

#include "frontend/cli/option_table.h"
#include "frontend/commands/job.h"
#include "frontend/commands/options.h"
#include "frontend/commands/report.h"
#include "frontend/core/status.h"

namespace frontend {

/// What a command runs with besides its options and its job.
struct command_context {
  const search_functions& search;
  progress_fn progress;  ///< handed to the search
};

/// What a command came to: its report, the format it is written in, and
/// how the program ends once it is written (failure::none, or
/// failure::does_not_fit for a train that does not fit).
struct command_output {
  report value;
  output_format format = output_format::text;
  failure ends_as = failure::none;
};

/// One command of the table.
struct command_spec {
  command id = command::find;
  std::string_view name;      ///< as typed: "find"
  std::string_view synopsis;  ///< the program's help: "find [options]"
  std::string_view summary;   ///< the program's help: what it does, a line
  std::string_view usage;     ///< its own help: "find (-t PITCH | -r RATIO) [options]"
  /// Its own help: what it does, lines joined by "\n", without a line end.
  std::string about;
  bool takes_train = false;               ///< one argument, the train (fit and draw)
  std::vector<option_spec> option_specs;  ///< its options, in the order its help lists them
  /// The checks across its options once all are read; `gears_given`:
  /// whether --gears was given.
  status (*check)(const options& o, bool gears_given) = nullptr;
  job_request needs;  ///< what its job must hold beyond the gears
  /// Runs it on a settled job.
  outcome<command_output> (*run)(const options& o, const job& j,
                                 const command_context& context) = nullptr;
};

/// The commands, in the order the program's help lists them.
const std::vector<command_spec>& command_table();

/// The command named `name`, or nullptr when there is none.
const command_spec* command_named(std::string_view name);

/// The row of the command `id`; help and version have none.
const command_spec& command_of(command id);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CLI_COMMAND_TABLE_H_
