#include "platform/disk.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/interrupt.h"
#include "util/text.h"

namespace platform {
namespace {

class real_input_file : public input_file {
 public:
  explicit real_input_file(int fd) : fd_(fd) {}
  ~real_input_file() override { ::close(fd_); }
  long read(char* buf, size_t size) override {
    for (;;) {
      ssize_t n = ::read(fd_, buf, size);
      if (n >= 0) return static_cast<long>(n);
      if (errno != EINTR) return -1;
    }
  }

 private:
  int fd_;
};

class real_output_file : public output_file {
 public:
  explicit real_output_file(int fd) : fd_(fd) {}
  ~real_output_file() override {
    end_emptying();
    if (fd_ >= 0) ::close(fd_);
  }
  bool write(const char* data, size_t size) override { return write_two(data, size, nullptr, 0); }
  bool write_two(const char* first, size_t first_size, const char* second,
                 size_t second_size) override {
    if (!settle_emptying() || fd_ < 0) return false;
    iovec parts[2] = {{const_cast<char*>(first), first_size},
                      {const_cast<char*>(second), second_size}};
    iovec* part = parts;
    int left = 2;
    while (left > 0) {
      if (part->iov_len == 0) {
        ++part;
        --left;
        continue;
      }
      ssize_t n = ::writev(fd_, part, left);
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (n == 0) return false;
      auto done = static_cast<size_t>(n);
      while (left > 0 && done >= part->iov_len) {
        done -= part->iov_len;
        ++part;
        --left;
      }
      if (left > 0) {
        part->iov_base = static_cast<char*>(part->iov_base) + done;
        part->iov_len -= done;
      }
    }
    return true;
  }
  bool close() override {
    const bool emptied = end_emptying();
    if (fd_ < 0) return false;
    int rc = ::close(fd_);
    fd_ = -1;
    // After EINTR the descriptor is gone on Linux; the data was handed over.
    return emptied && (rc == 0 || errno == EINTR);
  }

  /// Empties the file, on a thread of its own where one can be started:
  /// freeing what a large file held takes milliseconds, which then pass
  /// while the run asks its questions and begins to search. The first
  /// write or the close waits for it, or does it itself when that thread
  /// has not begun yet (a new thread may wait a while for a processor).
  /// False when it fails at once.
  bool empty() {
    stage_.store(kNotBegun);
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) == 0) {
      constexpr size_t kStack = size_t{64} << 10;
      has_emptier_ = pthread_attr_setstacksize(&attr, kStack) == 0 &&
                     pthread_create(&emptier_, &attr, &real_output_file::run_emptying, this) == 0;
      pthread_attr_destroy(&attr);
    }
    return has_emptier_ || settle_emptying();
  }

 private:
  static constexpr int kNotBegun = 0, kRunning = 1, kDone = 2;

  static void* run_emptying(void* self) {
    static_cast<real_output_file*>(self)->empty_unless_begun();
    return nullptr;
  }

  // Empties the file unless the other thread has begun to.
  void empty_unless_begun() {
    int stage = kNotBegun;
    if (!stage_.compare_exchange_strong(stage, kRunning)) return;
    emptied_ = ftruncate(fd_, 0) == 0;
    stage_.store(kDone);
    stage_.notify_all();
  }

  // Sees the emptying done, by this thread if need be; false when it
  // failed.
  bool settle_emptying() {
    empty_unless_begun();
    for (int stage; (stage = stage_.load()) != kDone;) stage_.wait(stage);
    return emptied_;
  }

  // Settles the emptying and ends its thread.
  bool end_emptying() {
    const bool emptied = settle_emptying();
    if (has_emptier_) {
      pthread_join(emptier_, nullptr);
      has_emptier_ = false;
    }
    return emptied;
  }

  int fd_;
  pthread_t emptier_{};
  bool has_emptier_ = false;
  std::atomic<int> stage_{kDone};
  bool emptied_ = true;  // read only once stage_ is kDone
};

// The system's words for the error `code` ("Permission denied").
std::string reason_of(int code) { return std::strerror(code); }

// Writes all `size` bytes of `data` to `fd`; the error, or 0 when written.
int write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

// Writes `text` to `name` in place, as a device or a FIFO takes it.
std::string write_in_place(const char* name, std::string_view text) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return reason_of(errno);
  const int written = write_all(fd, text.data(), text.size());
  const int closed = ::close(fd) == 0 || errno == EINTR ? 0 : errno;
  if (written != 0) return reason_of(written);
  return closed != 0 ? reason_of(closed) : std::string();
}

// "ro/" of "ro/c.txt", "" of "c.txt".
std::string directory_part(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Where the link `path` points, as written in it; nothing when it cannot
// be read.
std::optional<std::string> link_text(const std::string& path, off_t size) {
  std::string text(size > 0 ? static_cast<size_t>(size) + 1 : 256, '\0');
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n < 0) return std::nullopt;
    if (static_cast<size_t>(n) < text.size()) return text.substr(0, static_cast<size_t>(n));
    text.resize(text.size() * 2);
  }
}

// The file that `name` stands for: where its links lead, a link to
// nothing included (writing through it makes that file, as the shell's `>`
// does); else `name` itself. `st` is then what that file is; `exists` is
// false when there is none. A loop of links is `name` itself, a link.
std::string file_behind(const char* name, struct stat& st, bool& exists) {
  std::string path = name;
  for (int hops = 0; hops < 40; ++hops) {
    exists = ::lstat(path.c_str(), &st) == 0;
    if (!exists || !S_ISLNK(st.st_mode)) return path;
    const std::optional<std::string> to = link_text(path, st.st_size);
    if (!to || to->empty()) return path;
    path = (*to)[0] == '/' ? *to : directory_part(path) + *to;
  }
  exists = ::lstat(name, &st) == 0;
  return name;
}

// A new file next to `target` (".NAME.PID.N.new" in its directory), created
// for writing alone; its descriptor, or -1 with errno set.
int open_beside(const std::string& target, std::string& made) {
  const std::string dir = directory_part(target);
  const std::string base = target.substr(dir.size());
  for (unsigned attempt = 0;; ++attempt) {
    made = dir + "." + base + "." + std::to_string(::getpid()) + "." + std::to_string(attempt) +
           ".new";
    const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST || attempt == 100) return fd;
  }
}

// Why no new file can be made beside `target`: a directory that may not be
// written is named, since it is the directory, not the file, at fault.
std::string why_not_beside(const std::string& target, int code) {
  if (code != EACCES && code != EPERM && code != EROFS) return reason_of(code);
  std::string dir = directory_part(target);
  if (dir.size() > 1) dir.pop_back();
  return "the directory " + util::quoted_name(dir.empty() ? "." : dir) +
         " cannot be written: " + reason_of(code);
}

// The replacement of a regular file by a new one beside it, or of a device
// or a FIFO in place (`made` empty).
class real_replacement : public file_replacement {
 public:
  real_replacement(std::string target, std::string made, int fd)
      : target_(std::move(target)), made_(std::move(made)), fd_(fd) {
    if (!made_.empty()) removal_.emplace(made_.c_str());
  }
  ~real_replacement() override {
    if (fd_ >= 0) ::close(fd_);
    if (!made_.empty() && !renamed_) ::unlink(made_.c_str());
  }
  std::string commit(std::string_view text) override {
    if (made_.empty()) return write_in_place(target_.c_str(), text);
    if (fd_ < 0) return reason_of(EBADF);
    int error = write_all(fd_, text.data(), text.size());
    if (error == 0 && ::fsync(fd_) != 0) error = errno;
    if (::close(fd_) != 0 && error == 0 && errno != EINTR) error = errno;
    fd_ = -1;
    if (error == 0 && ::rename(made_.c_str(), target_.c_str()) != 0) error = errno;
    renamed_ = error == 0;
    return renamed_ ? std::string() : reason_of(error);
  }

 private:
  std::string target_;
  std::string made_;
  int fd_;
  bool renamed_ = false;
  std::optional<removed_if_ended> removal_;
};

// Makes the new file beside `target`, which is `old` when `exists`, with
// its permissions, owner and group; signals that end the program are held
// off until the file is marked to be removed by them.
replacement_start make_beside(const std::string& target, const struct stat& old, bool exists) {
  sigset_t ending, before;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &ending, &before);
  std::string made;
  const int fd = open_beside(target, made);
  const int opened = errno;
  replacement_start start;
  if (fd >= 0) start.file = std::make_unique<real_replacement>(target, made, fd);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (fd < 0) return {nullptr, why_not_beside(target, opened)};
  if (!exists) return start;
  // Where the process may not give the owner (not root), the group alone,
  // where it is one of the process's; else the file is the process's own,
  // as cp makes it.
  if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
  }
  if (::fchmod(fd, old.st_mode & 07777) != 0) return {nullptr, reason_of(errno)};
  return start;
}

}  // namespace

std::string disk_interface::replace_whole_file(const char* name, std::string_view text) {
  auto file = open_for_writing(name);
  if (!file) return "it cannot be opened";
  const bool written = file->write(text.data(), text.size());
  return file->close() && written ? std::string() : "it cannot be written whole";
}

replacement_start disk_interface::begin_replacing(const char* name) {
  // The commit is replace_whole_file, on this disk.
  class later : public file_replacement {
   public:
    later(disk_interface& disk, std::string name) : disk_(disk), name_(std::move(name)) {}
    std::string commit(std::string_view text) override {
      return disk_.replace_whole_file(name_.c_str(), text);
    }

   private:
    disk_interface& disk_;
    std::string name_;
  };
  return {std::make_unique<later>(*this, name), {}};
}

bool disk_interface::same_file(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

std::string real_disk_interface::replace_whole_file(const char* name, std::string_view text) {
  replacement_start start = begin_replacing(name);
  return start.file ? start.file->commit(text) : start.reason;
}

replacement_start real_disk_interface::begin_replacing(const char* name) {
  struct stat st;
  bool exists = false;
  const std::string target = file_behind(name, st, exists);
  // A directory and a loop of links are refused now, not after the work.
  if (exists && S_ISDIR(st.st_mode)) return {nullptr, reason_of(EISDIR)};
  if (exists && S_ISLNK(st.st_mode)) return {nullptr, reason_of(ELOOP)};
  if (exists && !S_ISREG(st.st_mode))
    return {std::make_unique<real_replacement>(target, std::string(), -1), {}};
  // The shell's `>` refuses a file that may not be written; root may.
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return {nullptr, reason_of(errno)};
  return make_beside(target, st, exists);
}

bool real_disk_interface::same_file(const char* a, const char* b) {
  struct stat sa, sb;
  return ::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

std::unique_ptr<input_file> real_disk_interface::open_for_reading(const char* name) {
  int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  const bool stated = fstat(fd, &st) == 0;
  if (!stated || S_ISDIR(st.st_mode)) {
    const int why = stated ? EISDIR : errno;
    ::close(fd);
    errno = why;
    return nullptr;
  }
  return std::make_unique<real_input_file>(fd);
}

std::unique_ptr<output_file> real_disk_interface::open_for_writing(const char* name) {
  int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  return std::make_unique<real_output_file>(fd);
}

std::unique_ptr<output_file> real_disk_interface::open_locked_for_writing(const char* name,
                                                                          bool& in_use) {
  in_use = false;
  // Not emptied on opening: a file that another run holds must keep what
  // that run wrote.
  int fd = ::open(name, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    ::close(fd);
    return nullptr;
  }
  // A device such as /dev/null, or a FIFO, is written as it is, as when it
  // is opened with O_TRUNC: neither locked (two runs may share /dev/null)
  // nor emptied.
  if (!S_ISREG(st.st_mode)) return std::make_unique<real_output_file>(fd);
  int rc;
  while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    in_use = true;
    return nullptr;
  }
  auto file = std::make_unique<real_output_file>(fd);
  if (!file->empty()) return nullptr;
  return file;
}

std::optional<std::string> read_whole_file(disk_interface& disk, const std::string& name) {
  return read_file_up_to(disk, name, SIZE_MAX).bytes;
}

capped_reading read_file_up_to(disk_interface& disk, const std::string& name, std::size_t most) {
  const auto failed = [](int fallback) {
    capped_reading r;
    r.reason = std::strerror(errno != 0 ? errno : fallback);
    return r;
  };
  errno = 0;
  auto file = disk.open_for_reading(name.c_str());
  if (!file) return failed(ENOENT);
  std::string bytes;
  char buf[65536];
  for (;;) {
    errno = 0;
    long n = file->read(buf, sizeof buf);
    if (n < 0) return failed(EIO);
    if (n == 0) break;
    if (static_cast<size_t>(n) > most - bytes.size()) return {std::nullopt, true, {}};
    bytes.append(buf, static_cast<size_t>(n));
  }
  return {std::move(bytes), false, {}};
}

bool write_whole_file(disk_interface& disk, const std::string& name, std::string_view text) {
  auto file = disk.open_for_writing(name.c_str());
  if (!file) return false;
  const bool written = file->write(text.data(), text.size());
  return file->close() && written;
}

}  // namespace platform
