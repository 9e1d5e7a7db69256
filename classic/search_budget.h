// How many threads the search may run, and how much each may hold, under
// the address space that the process may take.
#ifndef TOOTHSET_CLASSIC_SEARCH_BUDGET_H_
#define TOOTHSET_CLASSIC_SEARCH_BUDGET_H_

#include <cstddef>
#include <cstdint>
#include <optional>

namespace classic {

/// What the run of the program sizes for its address space.
struct search_budget {
  /// Whether a limit was given; without one, every other field is the
  /// search's own default and nothing need be set up.
  bool limited = false;
  /// CPUs that the search plans its threads for, the calling thread
  /// included: the machine's, or fewer when their stacks, arenas and
  /// buffers would not fit. At least 1.
  unsigned threads = 1;
  /// Each started thread's stack, in bytes.
  std::size_t stack_bytes = std::size_t{8} << 20;
  /// malloc's arenas, the main one included (each other holds 64 MB of
  /// address space).
  int arenas = 0;
  /// The merge's chunk and waiting limits (classic::search_options).
  std::size_t chunk_bytes = std::size_t{1} << 16;
  std::size_t waiting_bytes = std::size_t{1} << 24;
};

/// What one thread alone takes at the most beside what it waits to hand
/// on: the program, the plan, the suffixes of the middle and their filter,
/// the report's buffer.
inline constexpr std::uint64_t kBaseBytes = std::uint64_t{32} << 20;

/// Each started thread beside it: its stack, its chunk buffers and its walk.
inline constexpr std::size_t kLimitedStackBytes = std::size_t{1} << 20;
inline constexpr std::uint64_t kThreadBytes = kLimitedStackBytes + (std::uint64_t{3} << 20);

/// An arena beside the main one.
inline constexpr std::uint64_t kArenaBytes = std::uint64_t{64} << 20;

/// The budget for `cpus` CPUs (at least 1) under an address space `limit`
/// in bytes, if any: as many threads as fit, down to one, with waiting
/// buffers of an eighth of what the limit leaves beside one thread (16 MB
/// at most), and arenas from half of what the threads leave. Within
/// kBaseBytes plus what it gives out, whenever the limit holds those.
search_budget budget_for(std::optional<std::uint64_t> limit, unsigned cpus);

}  // namespace classic

#endif  // TOOTHSET_CLASSIC_SEARCH_BUDGET_H_
