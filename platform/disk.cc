#include "platform/disk.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

// The file that `name` stands for: where a link leads, else `name` itself.
// `st` is then what that file is; `exists` is false when there is none.
std::string file_behind(const char* name, struct stat& st, bool& exists) {
  exists = ::lstat(name, &st) == 0;
  if (!exists || !S_ISLNK(st.st_mode)) return name;
  char* real = ::realpath(name, nullptr);
  if (!real) {
    // A link to nothing: writing through it makes its file.
    exists = false;
    return name;
  }
  std::string target = real;
  std::free(real);
  exists = ::stat(target.c_str(), &st) == 0;
  return target;
}

// A new file next to `target` (".NAME.N.new" in its directory), created
// for writing alone; its descriptor, or -1 with errno set.
int open_beside(const std::string& target, std::string& made) {
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  for (unsigned attempt = 0;; ++attempt) {
    made = dir + "." + base + "." + std::to_string(::getpid()) + "." + std::to_string(attempt) +
           ".new";
    const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST || attempt == 100) return fd;
  }
}

}  // namespace

std::string disk_interface::replace_whole_file(const char* name, std::string_view text) {
  auto file = open_for_writing(name);
  if (!file) return "it cannot be opened";
  const bool written = file->write(text.data(), text.size());
  return file->close() && written ? std::string() : "it cannot be written whole";
}

std::string real_disk_interface::replace_whole_file(const char* name, std::string_view text) {
  struct stat st;
  bool exists = false;
  const std::string target = file_behind(name, st, exists);
  if (exists && !S_ISREG(st.st_mode)) return write_in_place(target.c_str(), text);
  std::string made;
  const int fd = open_beside(target, made);
  if (fd < 0) return reason_of(errno);
  int error = 0;
  if (exists && ::fchmod(fd, st.st_mode & 07777) != 0) error = errno;
  if (error == 0) error = write_all(fd, text.data(), text.size());
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error == 0 && ::rename(made.c_str(), target.c_str()) != 0) error = errno;
  if (error == 0) return {};
  ::unlink(made.c_str());
  return reason_of(error);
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
