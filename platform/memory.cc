/*
 * Asks the system for the process's memory limits and the environment for a thread count, and sets
 * up malloc, the default thread attributes and the calling thread's stack. The functions share no
 * state and don't call one another.
 */
#include "platform/memory.h"

#include <alloca.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

std::optional<std::uint64_t> soft_limit(int resource) {
  struct rlimit r;
  // A limit that cannot be read counts as no limit.
  if (getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return static_cast<std::uint64_t>(r.rlim_cur);
}

// Keeps the compiler from dropping the stores to a buffer it never reads.
void keep(volatile char* bytes) { (void)bytes; }

}  // namespace

std::optional<std::uint64_t> address_space_limit() {
  const std::optional<std::uint64_t> as = soft_limit(RLIMIT_AS);
  const std::optional<std::uint64_t> data = soft_limit(RLIMIT_DATA);
  if (as && data) return std::min(*as, *data);
  return as ? as : data;
}

bool limit_malloc_arenas(int count) { return mallopt(M_ARENA_MAX, std::max(count, 1)) == 1; }

bool set_thread_stack_size(std::size_t bytes) {
  const long page = sysconf(_SC_PAGESIZE);
  const std::size_t unit = page > 0 ? static_cast<std::size_t>(page) : 4096;
  // With 4096-byte pages, 20000 becomes 24095 / 4096 = 5 pages, 20480 bytes; a result under the
  // system's minimum is raised to it.
  bytes = std::max<std::size_t>((bytes + unit - 1) / unit * unit, PTHREAD_STACK_MIN);
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  const bool set =
      pthread_attr_setstacksize(&attr, bytes) == 0 && pthread_setattr_default_np(&attr) == 0;
  pthread_attr_destroy(&attr);
  return set;
}

void grow_stack(std::size_t bytes) {
  // One store a page is enough for the kernel to map the stack down to it.
  char* const room = static_cast<char*>(alloca(bytes));
  // The stores outlast the call in effect: returning frees the room, but its pages stay mapped.
  for (std::size_t at = 0; at < bytes; at += 1024) room[at] = 0;
  keep(room);
}

unsigned thread_count_from_environment() {
  const char* text = std::getenv("TOOTHSET_THREADS");
  // strtoul would take leading blanks and signs, so the first character must be a digit from 1 to
  // 9.
  if (!text || *text < '1' || *text > '9') return 0;
  char* end = nullptr;
  const unsigned long n = std::strtoul(text, &end, 10);
  // "8x" gives 0 because text is left over; an overflowing number comes back as ULONG_MAX and
  // fails the bound.
  return *end == '\0' && n <= 1024 ? static_cast<unsigned>(n) : 0;
}

}  // namespace platform
