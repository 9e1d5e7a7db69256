// The help texts, made from the command table and the option tables.
#ifndef TOOTHSET_FRONTEND_CLI_HELP_H_
#define TOOTHSET_FRONTEND_CLI_HELP_H_

#include <optional>
#include <string>

#include "frontend/commands/options.h"

namespace frontend {

/// The program's version, as `--version` shows it.
inline constexpr const char* kVersionText = "toothset 1.0\n";

/// The help text of the command `what`:
/// its usage, what it does, and a line per option of its table, each
/// default and limit from the table; of the program, a line per command of
/// the command table, when empty. Ends with a line end.
std::string help_text(std::optional<command> what);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CLI_HELP_H_
