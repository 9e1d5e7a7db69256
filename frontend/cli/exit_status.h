// The exit status the program ends with, by how its command ended.
#ifndef TOOTHSET_FRONTEND_CLI_EXIT_STATUS_H_
#define TOOTHSET_FRONTEND_CLI_EXIT_STATUS_H_

#include "frontend/core/status.h"

namespace frontend {

/// The exit status for `kind`: 0 done; 1 the gear list, the profile or the
/// output failed; 2 a usage error; 3 a train that does not fit; 130 the
/// user stopped the work.
int exit_status(failure kind);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CLI_EXIT_STATUS_H_
