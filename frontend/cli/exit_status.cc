/*
 * Turns a failure kind into the process's exit status.
 */
#include "frontend/cli/exit_status.h"

namespace frontend {

int exit_status(failure kind) {
  switch (kind) {
    case failure::none:
      return 0;
    case failure::input:
      return 1;
    case failure::usage:
      return 2;
    case failure::does_not_fit:
      return 3;
    case failure::stopped:
      return 130;
  }
  // Reached only by a kind without a case above.
  return 1;
}

}  // namespace frontend
