#include "platform/std_streams.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

// Into a regular file, a text that would outgrow the file size limit, or
// find no room on the disk, is refused before any of it is written, so
// that a failed run leaves no piece of its output there. 0 when it may go,
// else the reason. Elsewhere (a pipe, a terminal) it always may.
int room_refused(int fd, std::size_t size) {
  struct stat st;
  if (size == 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  const int flags = fcntl(fd, F_GETFL);
  const off_t at = flags >= 0 && (flags & O_APPEND) ? st.st_size : lseek(fd, 0, SEEK_CUR);
  if (at < 0) return 0;
  const auto end = static_cast<unsigned long long>(at) + size;
  struct rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      end > limit.rlim_cur)
    return EFBIG;
  // Reserving the blocks tells a full disk; a file system that cannot
  // reserve them is written as it comes.
  if (fallocate(fd, FALLOC_FL_KEEP_SIZE, at, static_cast<off_t>(size)) != 0 && errno == ENOSPC)
    return ENOSPC;
  return 0;
}

}  // namespace

bool write_standard_output(std::string_view text, std::string* error) {
  int failure = room_refused(STDOUT_FILENO, text.size());
  if (failure == 0 && write_all(STDOUT_FILENO, text, &failure)) return true;
  if (error) *error = std::strerror(failure);
  return false;
}

void write_standard_error(std::string_view text) {
  int failure = 0;
  write_all(STDERR_FILENO, text, &failure);
}

}  // namespace platform
