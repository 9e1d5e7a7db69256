// The command line of the front end: `toothset find ...` and
// `toothset chart ...`, their options read by the option tables and
// checked, into the options a command runs with.
#ifndef TOOTHSET_FRONTEND_CLI_COMMAND_LINE_H_
#define TOOTHSET_FRONTEND_CLI_COMMAND_LINE_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frontend/cli/help.h"
#include "frontend/commands/options.h"

namespace frontend {

/// The command line read: `error` is empty when `value` holds it.
struct parse_outcome {
  options value;
  /// A usage error: one line without line end, naming the option and its
  /// value.
  std::string error;
  /// The hint that follows a usage error, one line without line end.
  std::string hint;
};

/// Reads the arguments after the program's name (at least one).
parse_outcome parse_command_line(std::span<const std::string> args);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CLI_COMMAND_LINE_H_
