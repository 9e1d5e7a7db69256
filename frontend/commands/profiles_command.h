// `toothset profiles`: the lathe profiles that come with the program, each
// by its name and its first line of text.
#ifndef TOOTHSET_FRONTEND_COMMANDS_PROFILES_COMMAND_H_
#define TOOTHSET_FRONTEND_COMMANDS_PROFILES_COMMAND_H_

#include "frontend/commands/job.h"
#include "frontend/commands/report.h"

namespace frontend {

/// The shipped profiles (frontend/core/lathe/shipped_profiles.h) by name,
/// each with its first line of free text, as a --profile file's reader
/// takes it.
command_outcome<profiles_report> run_profiles();

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_COMMANDS_PROFILES_COMMAND_H_
