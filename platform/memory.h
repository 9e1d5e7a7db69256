// The process's memory limits and the settings that fit its threads under
// them: malloc's arenas, the threads' stacks, the main thread's stack.
#ifndef TOOTHSET_PLATFORM_MEMORY_H_
#define TOOTHSET_PLATFORM_MEMORY_H_

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

/// The address space that the process may hold, in bytes: the smaller of
/// its soft limits RLIMIT_AS (ulimit -v) and RLIMIT_DATA (ulimit -d);
/// none when neither is set.
std::optional<std::uint64_t> address_space_limit();

/// Lets malloc keep at most `count` arenas (at least 1), the main one
/// included; threads beyond them share. Each arena beside the main one
/// holds 64 MB of address space. False when malloc refuses.
bool limit_malloc_arenas(int count);

/// Gives every thread started from now on a stack of `bytes` (rounded up
/// to whole pages) instead of one of the stack limit's size (8 MB
/// usually). False when the system refuses.
bool set_thread_stack_size(std::size_t bytes);

/// Touches `bytes` of the calling thread's stack below where it stands,
/// so that the main thread's stack, which grows on demand, holds them
/// before anything else can take the address space it needs: a stack that
/// cannot grow ends the program by SIGSEGV.
void grow_stack(std::size_t bytes);

/// The thread count that the environment variable TOOTHSET_THREADS asks
/// for, 1 to 1024; 0 when it is unset or holds anything else. Read at
/// start, so that a test can run the program on as many threads as it
/// likes on any machine.
unsigned thread_count_from_environment();

}  // namespace platform

#endif  // TOOTHSET_PLATFORM_MEMORY_H_
