#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

closed_descriptors open_standard_descriptors() {
  closed_descriptors closed;
  bool* const flags[] = {&closed.input, &closed.output, &closed.errors};
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    *flags[fd] = true;
    // The lowest free descriptor is this one: the ones below it are open.
    int got = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (got >= 0 && got != fd) {
      dup2(got, fd);
      close(got);
    }
  }
  return closed;
}

void fail_writes_beyond_size_limit() { signal(SIGXFSZ, SIG_IGN); }

void end_quietly_on_closed_pipe() { signal(SIGPIPE, SIG_DFL); }

}  // namespace platform
