// Files, behind a small interface, so that the web page and the tests can
// put files in memory (memory_disk.h) in place of the disk.
#ifndef TOOTHSET_PLATFORM_DISK_H_
#define TOOTHSET_PLATFORM_DISK_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A file open for reading, read as bytes.
class input_file {
 public:
  virtual ~input_file() = default;
  /// Reads up to `size` bytes into `buf`. Returns the number read, 0 at the
  /// end of the file, or -1 when reading fails.
  virtual long read(char* buf, size_t size) = 0;
};

/// A file open for writing, written as bytes.
class output_file {
 public:
  virtual ~output_file() = default;
  /// Writes all `size` bytes. Returns false when they could not all be
  /// written (a full disk, for instance).
  virtual bool write(const char* data, size_t size) = 0;
  /// Writes all `first_size` bytes of `first`, then all `second_size` of
  /// `second`, in one write where the file can take that. Returns false as
  /// write does.
  virtual bool write_two(const char* first, size_t first_size, const char* second,
                         size_t second_size) {
    return write(first, first_size) && write(second, second_size);
  }
  /// Closes the file. Returns false when closing reports a failure. Called
  /// at most once; a file not closed is closed by its destructor.
  virtual bool close() = 0;
};

/// A file being replaced whole: made ready before the work that gives its
/// text, so that a file or a directory that cannot be written is told at
/// once, not after minutes of search.
class file_replacement {
 public:
  /// Takes away what was made ready, unless committed: the file is as it
  /// was.
  virtual ~file_replacement() = default;
  /// Writes `text` as the whole of the file, so that what the file held is
  /// lost only once all of `text` is there; called at most once. Returns
  /// why it failed, in the system's words, or empty when it is written.
  virtual std::string commit(std::string_view text) = 0;
};

/// What beginning a replacement gave: the replacement, or why there is
/// none.
struct replacement_start {
  std::unique_ptr<file_replacement> file;  ///< null when it cannot be made
  std::string reason;                      ///< why not, when null
};

/// Where the program opens its files.
class disk_interface {
 public:
  virtual ~disk_interface() = default;
  /// Opens `name` for reading. Null when it cannot be opened, a directory
  /// included.
  virtual std::unique_ptr<input_file> open_for_reading(const char* name) = 0;
  /// Opens `name` for writing, created if absent and emptied if present.
  /// Null when it cannot be opened.
  virtual std::unique_ptr<output_file> open_for_writing(const char* name) = 0;
  /// As open_for_writing, and the file is locked for as long as it stays
  /// open, so that no other run writes it meanwhile. It is emptied only once
  /// it is locked: when another run holds the lock, this gives null with
  /// `in_use` set, and the file is left exactly as it was. `in_use` is false
  /// after every other outcome. By default no file is ever in use.
  virtual std::unique_ptr<output_file> open_locked_for_writing(const char* name, bool& in_use) {
    in_use = false;
    return open_for_writing(name);
  }
  /// Writes `text` as the whole of the file `name`, so that what the file
  /// held is lost only once all of `text` is there: on any failure the file
  /// is as it was. Returns why it failed, in the system's words ("Permission
  /// denied"), or empty when it is written. By default the file is opened
  /// by open_for_writing and written in place.
  virtual std::string replace_whole_file(const char* name, std::string_view text);
  /// Makes ready to replace the file `name` (see file_replacement). By
  /// default nothing is checked before the commit, which is
  /// replace_whole_file.
  virtual replacement_start begin_replacing(const char* name);
  /// Whether the names `a` and `b` stand for one file (an output that is an
  /// input would be lost as it is read). By default, when they are the same
  /// name.
  virtual bool same_file(const char* a, const char* b);
};

/// The files of the current directory, through POSIX calls.
class real_disk_interface : public disk_interface {
 public:
  /// Null with errno saying why (EISDIR for a directory).
  std::unique_ptr<input_file> open_for_reading(const char* name) override;
  std::unique_ptr<output_file> open_for_writing(const char* name) override;
  /// The lock is an advisory whole-file lock (flock), taken on a regular
  /// file only; on a file system that cannot lock, the file is opened
  /// unlocked. A device or a FIFO is neither locked nor emptied. The
  /// emptying may go on after this returns, on a thread of its own; it is
  /// done before the first write lands or the file is closed, and a failure
  /// of it fails that write or the close.
  std::unique_ptr<output_file> open_locked_for_writing(const char* name, bool& in_use) override;
  /// begin_replacing, then commit.
  std::string replace_whole_file(const char* name, std::string_view text) override;
  /// As the shell's `>` and cp promise: a file that may not be written
  /// (0444) is refused, and so is a directory in which no file can be made
  /// (named in the reason). The text goes to a new file beside the old one
  /// (".NAME.PID.N.new"), made now with the old file's permissions, and its
  /// owner and group where the process may give them (as root); the commit
  /// writes it, flushes it to the disk and renames it over `name`. A link,
  /// one to nothing included, is followed: the file it points to is
  /// replaced or made. A device or a FIFO is written as it is, in place, at
  /// the commit. The new file is removed on a failure, when the
  /// replacement goes uncommitted, and when an interrupt, a request to
  /// end or a hangup ends the program meanwhile.
  replacement_start begin_replacing(const char* name) override;
  /// By device and inode, links followed; false when either cannot be
  /// found.
  bool same_file(const char* a, const char* b) override;
};

/// The whole of the file `name` on `disk`; nothing when it cannot be opened
/// or reading it fails.
std::optional<std::string> read_whole_file(disk_interface& disk, const std::string& name);

/// What reading a file of at most some size gave.
struct capped_reading {
  std::optional<std::string> bytes;  ///< the whole file; nothing when not read
  bool too_large = false;            ///< the file holds more than it may
  /// Why it was not read, as the system says ("No such file or directory");
  /// a disk of its own that gives no reason has no such file.
  std::string reason;
};

/// As read_whole_file, for a file of at most `most` bytes: reading stops at
/// the first byte beyond them, and gives nothing with `too_large` set.
capped_reading read_file_up_to(disk_interface& disk, const std::string& name, std::size_t most);

/// Writes `text` as the whole of the file `name` on `disk`, replacing it;
/// false when it cannot be opened, written or closed.
bool write_whole_file(disk_interface& disk, const std::string& name, std::string_view text);

}  // namespace platform

#endif  // TOOTHSET_PLATFORM_DISK_H_
