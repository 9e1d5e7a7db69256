// The processors that the program may run on.
#ifndef TOOTHSET_PLATFORM_CPUS_H_
#define TOOTHSET_PLATFORM_CPUS_H_

#include <vector>

namespace platform {

/// The CPUs that the calling thread may run on (its affinity mask), by
/// number; when the mask cannot be read, 0 to n - 1 for the n that the
/// library reports (at least one).
std::vector<int> usable_cpus();

/// How many CPUs the calling thread may run on; at least 1.
unsigned usable_cpu_count();

/// Lets the calling thread, and the threads it starts from now on, run
/// only on `cpus`. Returns false when the system refuses.
bool run_only_on(const std::vector<int>& cpus);

}  // namespace platform

#endif  // TOOTHSET_PLATFORM_CPUS_H_
