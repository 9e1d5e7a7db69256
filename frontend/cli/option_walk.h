// A walk over arguments by an option table, as getopt_long does it:
// `--opt=value`, `--opt value`, `-x value`, `-xvalue`, clusters of short
// options, unique prefixes of long names, `--` ending the options.
#ifndef TOOTHSET_FRONTEND_CLI_OPTION_WALK_H_
#define TOOTHSET_FRONTEND_CLI_OPTION_WALK_H_

#include <functional>
#include <span>
#include <string>

#include "frontend/cli/option_table.h"
#include "frontend/core/status.h"
#include "util/text.h"

namespace frontend {

/// Called for each option found, with its value ("" for an option that
/// takes none); a usage error ends the walk with it.
using option_visitor = std::function<status(const option_spec& option, const std::string& value)>;

/// Called for each argument that is no option.
using operand_visitor = std::function<status(const std::string& operand)>;

/// Walks `args` from index `first` by `table`, calling `visit` for each
/// option. `where` follows the name of an unknown or ambiguous option in
/// its error (" for find"). Returns the first usage error: an unknown or
/// ambiguous option, a value missing or given to an option that takes
/// none, an argument that is no option, or what `visit` returned.
/// An argument that is no option is handed to `operand` when it is given,
/// and is an error otherwise. With `help_ends`, the walk ends at a --help
/// (option_id::help), what follows it unread.
status walk_options(std::span<const std::string> args, size_t first,
                    std::span<const option_spec> table, const std::string& where,
                    const option_visitor& visit, const operand_visitor& operand = {},
                    bool help_ends = false);

using util::quoted;

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CLI_OPTION_WALK_H_
