// A walk over arguments by an option table, as getopt_long does it:
// `--opt=value`, `--opt value`, `-x value`, `-xvalue`, clusters of short
// options, unique prefixes of long names, `--` ending the options.
#ifndef TOOTHSET_FRONTEND_CLI_OPTION_WALK_H_
#define TOOTHSET_FRONTEND_CLI_OPTION_WALK_H_

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "frontend/cli/option_table.h"
#include "util/text.h"

namespace frontend {

/// What an option's value came to: nothing when all is well, else the usage
/// error, one line without line end.
using problem = std::optional<std::string>;

/// Called for each option found, with its value ("" for an option that
/// takes none). Returning a problem ends the walk with it; setting `done`
/// ends it without one (at a --help).
using option_visitor =
    std::function<problem(const option_spec& option, const std::string& value, bool& done)>;

/// Walks `args` from index `first` by `table`, calling `visit` for each
/// option. `where` follows the name of an unknown or ambiguous option in
/// its error (" for find"). Returns the first problem: an unknown or
/// ambiguous option, a value missing or given to an option that takes
/// none, an argument that is no option, or what `visit` returned.
/// An argument that is no option is handed to `operand` when it is given,
/// and is an error otherwise.
problem walk_options(std::span<const std::string> args, size_t first,
                     std::span<const option_spec> table, const std::string& where,
                     const option_visitor& visit,
                     const std::function<problem(const std::string&)>& operand = {});

using util::quoted;

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CLI_OPTION_WALK_H_
