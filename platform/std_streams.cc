#include "platform/std_streams.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

bool write_all(int fd, std::string_view text, int* failure) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *failure = n < 0 ? errno : EIO;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool write_standard_output(std::string_view text, std::string* error) {
  int failure = 0;
  if (write_all(STDOUT_FILENO, text, &failure)) return true;
  if (error) *error = std::strerror(failure);
  return false;
}

void write_standard_error(std::string_view text) {
  int failure = 0;
  write_all(STDERR_FILENO, text, &failure);
}

bool standard_error_is_terminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace platform
