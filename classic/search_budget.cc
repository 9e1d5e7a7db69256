/*
 * Divides a limit in a fixed order, each share cut from what the earlier ones left: base, waiting
 * buffers, extra threads, arenas.
 */
#include "classic/search_budget.h"

#include <algorithm>

namespace classic {
namespace {

constexpr std::size_t kFewestWaitingBytes = std::size_t{1} << 16;

}  // namespace

search_budget budget_for(std::optional<std::uint64_t> limit, unsigned cpus) {
  search_budget budget;
  // Keeps `cpus - 1` below from wrapping round at zero.
  cpus = std::max(cpus, 1u);
  budget.threads = cpus;
  if (!limit) return budget;
  budget.limited = true;
  budget.stack_bytes = kLimitedStackBytes;
  const std::uint64_t headroom = *limit > kBaseBytes ? *limit - kBaseBytes : 0;
  // The upper bound is the field's default, 16 MB, so this must precede the assignment below.
  const std::uint64_t waiting =
      std::clamp<std::uint64_t>(headroom / 8, kFewestWaitingBytes, budget.waiting_bytes);
  budget.waiting_bytes = static_cast<std::size_t>(waiting);
  // The head's piece and those behind it may each hold that much.
  const std::uint64_t rest = headroom > 2 * waiting ? headroom - 2 * waiting : 0;
  const std::uint64_t more = std::min<std::uint64_t>(rest / kThreadBytes, cpus - 1);
  budget.threads = static_cast<unsigned>(1 + more);
  const std::uint64_t left = rest - more * kThreadBytes;
  // With 256 MB and 8 CPUs: headroom 224, waiting 16, rest 192, 8 threads, left 164, so 2 arenas.
  budget.arenas =
      1 + static_cast<int>(std::min<std::uint64_t>(left / 2 / kArenaBytes, budget.threads - 1));
  return budget;
}

}  // namespace classic
