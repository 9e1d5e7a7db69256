/*
 * Reads and sets the calling thread's affinity through masks allocated to fit the CPU numbers, as
 * a fixed cpu_set_t stops at 1024. Reading tries larger masks until the system accepts one, and
 * falls back to counting from 0.
 */
#include "platform/cpus.h"

#include <sched.h>

#include <memory>
#include <thread>

namespace platform {
namespace {

// Room for this many CPUs in a mask; doubled while the system wants more.
constexpr int kFirstMaskSize = 1024;
// Bounds the doubling: from 1024 to 1048576 makes eleven tries at the most.
constexpr int kLargestMaskSize = 1 << 20;

struct mask_deleter {
  void operator()(cpu_set_t* set) const { CPU_FREE(set); }
};

}  // namespace

std::vector<int> usable_cpus() {
  std::vector<int> cpus;
  for (int size = kFirstMaskSize; size <= kLargestMaskSize && cpus.empty(); size *= 2) {
    std::unique_ptr<cpu_set_t, mask_deleter> set(CPU_ALLOC(size));
    if (!set) break;
    const std::size_t bytes = CPU_ALLOC_SIZE(size);
    CPU_ZERO_S(bytes, set.get());
    // The error is not looked at, so any failure leads to a doubled mask until the bound ends the
    // loop.
    if (sched_getaffinity(0, bytes, set.get()) != 0) continue;  // a larger mask, or none
    for (int cpu = 0; cpu < size; ++cpu)
      if (CPU_ISSET_S(cpu, bytes, set.get())) cpus.push_back(cpu);
    if (cpus.empty()) break;
  }
  if (cpus.empty()) {
    // The library may report 0 when it cannot tell, so one CPU is the least.
    const unsigned n = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned cpu = 0; cpu < n; ++cpu) cpus.push_back(static_cast<int>(cpu));
  }
  return cpus;
}

unsigned usable_cpu_count() { return static_cast<unsigned>(usable_cpus().size()); }

bool run_only_on(const std::vector<int>& cpus) {
  int size = kFirstMaskSize;
  for (int cpu : cpus)
    while (cpu >= size) size *= 2;
  std::unique_ptr<cpu_set_t, mask_deleter> set(CPU_ALLOC(size));
  if (!set) return false;
  const std::size_t bytes = CPU_ALLOC_SIZE(size);
  CPU_ZERO_S(bytes, set.get());
  // Negative numbers are skipped; a mask left empty is refused by the system, which gives false.
  for (int cpu : cpus)
    if (cpu >= 0) CPU_SET_S(cpu, bytes, set.get());
  return sched_setaffinity(0, bytes, set.get()) == 0;
}

}  // namespace platform
