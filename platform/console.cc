#include "platform/console.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/line_cut.h"
#include "platform/terminal.h"

namespace platform {
namespace {

using clock_type = std::chrono::steady_clock;

// How long the console may take nothing after a stop was signalled before
// it counts as stalled: a busy terminal or a slow reader takes more well
// within it; a reader that does not read or a terminal stopped by Ctrl-S
// never does.
constexpr auto kGrace = std::chrono::milliseconds(500);

// Set once the console has counted as stalled: from then on its text is
// dropped at once. The one process-wide fact about standard output that
// must outlive a single write.
std::atomic<bool> g_stalled{false};

// Whether the descriptor `fd` takes more within kGrace (or has failed, so
// that writing to it fails at once).
bool output_ready(int fd) {
  if (g_stalled) return false;
  const auto deadline = clock_type::now() + kGrace;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock_type::now());
    struct pollfd p = {fd, POLLOUT, 0};
    int n = poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
    if (n > 0) return true;
    if (n == 0 || errno != EINTR) break;
  }
  g_stalled = true;
  return false;
}

}  // namespace

void console_write(std::string_view text) {
  const int fd = fileno(stdout);
  if (fd < 0) {
    // Standard output put on a memory stream, as a test harness may do.
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return;
  }
  // Whatever stdio still holds goes first, so that the order stays.
  std::fflush(stdout);
  // Written to the descriptor, not through stdio, so that a write that a
  // signal ends is seen and the rest can be dropped instead of staying in a
  // buffer that the end of the program would wait to write. In pieces that
  // a pipe with any room at all takes without waiting.
  // A file, or a device that is no terminal (/dev/null), never has to wait
  // for room: the text goes in one write.
  struct stat st;
  const bool never_full =
      fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || (S_ISCHR(st.st_mode) && !isatty(fd)));
  const size_t piece = never_full ? text.size() : 4096;
  while (!text.empty()) {
    // Wait for room first, so that a signal that asks the search to end
    // also ends the wait; after one, wait for room only a short while.
    if (!never_full) {
      if (!stop_signalled()) wait_for_room_or_stop(fd);
      if (stop_signalled() && !output_ready(fd)) return;
    }
    ssize_t n = write(fd, text.data(), text.size() < piece ? text.size() : piece);
    if (n < 0) {
      // Interrupted, or an output that another program made non-blocking:
      // the wait above comes again.
      if (errno == EINTR || errno == EAGAIN) continue;
      return;  // a closed or broken output: the text has nowhere to go
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
}

bool read_line(std::string& line, std::size_t keep) {
  std::fflush(stdout);
  return cut_line([] { return std::getc(stdin); }, line, keep);
}

}  // namespace platform
