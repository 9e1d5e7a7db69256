// The command line of the front end: `toothset COMMAND ...`, the command
// found in the command table and its options read by its option table and
// checked, into the options the command runs with.
#ifndef TOOTHSET_FRONTEND_CLI_COMMAND_LINE_H_
#define TOOTHSET_FRONTEND_CLI_COMMAND_LINE_H_

#include <span>
#include <string>

#include "frontend/commands/options.h"
#include "frontend/core/status.h"

namespace frontend {

/// Reads the arguments after the program's name: the options to run with,
/// or a usage error, one line without line end naming the option and its
/// value. No arguments ask for the program's help.
outcome<options> parse_command_line(std::span<const std::string> args);

/// The hint that follows a usage error of `args`, one line without line
/// end: to the help of the command `args` names, else the program's.
std::string usage_hint(std::span<const std::string> args);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CLI_COMMAND_LINE_H_
