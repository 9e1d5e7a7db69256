// The command line of the front end: `toothset find ...` and
// `toothset chart ...`, with conventional long and short options
// (`--opt=value`, `--opt value`, `-x value`, `-xvalue`, unique prefixes of
// long options, `--` ending the options), and the help texts.
#ifndef TOOTHSET_FRONTEND_CLI_COMMAND_LINE_H_
#define TOOTHSET_FRONTEND_CLI_COMMAND_LINE_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frontend/report/options.h"

namespace frontend {

/// The program's version, as `--version` shows it.
inline constexpr const char* kVersionText = "toothset 1.0\n";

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

/// The help text of `what` (find or chart), or of the program when empty;
/// ends with a line end.
std::string help_text(std::optional<command> what);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CLI_COMMAND_LINE_H_
