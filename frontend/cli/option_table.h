// The options of each command, in one table per command: what the command
// line reads, the value each option has when it is not given and the
// limits of its value, and what the help shows, all come from here.
#ifndef TOOTHSET_FRONTEND_CLI_OPTION_TABLE_H_
#define TOOTHSET_FRONTEND_CLI_OPTION_TABLE_H_

#include <string>
#include <string_view>
#include <vector>

#include "frontend/commands/options.h"
#include "frontend/core/status.h"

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
  left,
  levers,
  cut,
};

struct option_spec;

/// Reads the value of the option `spec` (as given, "" for an option that
/// takes none) into `o`; a usage error naming the option and its value
/// when it is none the option takes.
using option_reader = status (*)(const option_spec& spec, std::string_view value, options& o);

/// One option of a command.
struct option_spec {
  std::string_view name;  ///< the long name, without "--"
  char letter = 0;        ///< the short name, or 0
  /// The value's name in the help ("FILE"); empty when the option takes
  /// no value.
  std::string_view argument;
  /// What it does, for the help: lines without line ends, joined by "\n";
  /// "{default}", "{min}" and "{max}" stand for the entry's own (see
  /// with_limits).
  std::string meaning;
  option_id id = option_id::help;
  /// Reads the option's value; none for --help and --version, which the
  /// command line handles itself.
  option_reader read = nullptr;
  /// The value the command runs with when the option is not given, as the
  /// command line would give it ("2", "18-130"); empty: none (the option's
  /// field is left empty, or the meaning says in words what stands in).
  std::string default_value;
  /// The least and the most a number of the option may be; both 0 for an
  /// option without such limits.
  long min = 0;
  long max = 0;
  /// Given at most once: a second time is a usage error, where the lists
  /// of other options add up and other values replace the one before.
  bool once = false;
};

/// `text` with "{default}", "{min}" and "{max}" replaced by the default
/// and the limits of `spec`.
std::string with_limits(const option_spec& spec, std::string_view text);

/// The options of the command `what` in the order its help lists them;
/// for help and version, the program's own (--help, --version).
std::vector<option_spec> option_table(command what);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CLI_OPTION_TABLE_H_
