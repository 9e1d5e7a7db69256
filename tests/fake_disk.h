// The tests' disk: files in memory whose reads and writes can be made to
// fail.
#ifndef TOOTHSET_TESTS_FAKE_DISK_H_
#define TOOTHSET_TESTS_FAKE_DISK_H_

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/disk.h"
#include "platform/memory_disk.h"

namespace testing_support {

/// The memory disk with switches that make its reads and writes fail.
class fake_disk : public platform::memory_disk {
 public:
  /// Reads hand out at most this many bytes at a time.
  size_t read_chunk = 4096;
  /// After this many bytes a read fails (-1); SIZE_MAX: never.
  size_t fail_read_after = SIZE_MAX;
  /// Writes beyond this many bytes fail, as on a full disk.
  size_t write_capacity = SIZE_MAX;
  /// Whether closing a written file reports a failure.
  bool fail_close = false;
  /// Names that cannot be opened for writing.
  std::string unwritable;
  /// A name whose lock another run holds.
  std::string in_use;
  /// How many written files have been closed.
  int closes = 0;
  /// The size of every write to any file, in order; write_two counts as one.
  std::vector<size_t> write_sizes;

  std::unique_ptr<platform::output_file> open_locked_for_writing(const char* name,
                                                                 bool& locked) override {
    locked = in_use == name;
    return locked ? nullptr : open_for_writing(name);
  }

 protected:
  bool may_write(const std::string& name) override { return unwritable != name; }
  long read_from(const std::string& file, size_t at, char* buf, size_t size) override {
    if (at >= fail_read_after) return -1;
    return memory_disk::read_from(file, at, buf,
                                  std::min({size, read_chunk, fail_read_after - at}));
  }
  bool append(std::string& file, std::string_view first, std::string_view second) override {
    write_sizes.push_back(first.size() + second.size());
    return put(file, first) && put(file, second);
  }
  bool close_written() override {
    ++closes;
    return !fail_close;
  }

 private:
  bool put(std::string& file, std::string_view data) const {
    const size_t room = write_capacity > file.size() ? write_capacity - file.size() : 0;
    file.append(data.substr(0, room));
    return data.size() <= room;
  }
};

/// A console that records what is written to it.
class recording_console : public platform::console {
 public:
  std::string text;
  void write(std::string_view t) override { text.append(t); }
};

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_FAKE_DISK_H_
