// An in-memory disk for tests: files are strings, and reads and writes can
// be made to fail.
#ifndef TOOTHSET_TESTS_FAKE_DISK_H_
#define TOOTHSET_TESTS_FAKE_DISK_H_

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/disk.h"

namespace testing_support {

/// The disk: a map from file names to contents.
class fake_disk : public platform::disk_interface {
 public:
  std::map<std::string, std::string> files;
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

  std::unique_ptr<platform::input_file> open_for_reading(const char* name) override {
    auto it = files.find(name);
    if (it == files.end()) return nullptr;
    return std::make_unique<reader>(*this, it->second);
  }
  std::unique_ptr<platform::output_file> open_for_writing(const char* name) override {
    if (unwritable == name) return nullptr;
    files[name].clear();
    return std::make_unique<writer>(*this, files[name]);
  }
  std::unique_ptr<platform::output_file> open_locked_for_writing(const char* name,
                                                                 bool& locked) override {
    locked = in_use == name;
    return locked ? nullptr : open_for_writing(name);
  }
  /// As the real disk does it: the file changes only when all of `text`
  /// fits in write_capacity and the close succeeds; an unwritable name
  /// fails as a directory without write permission does.
  std::string replace_whole_file(const char* name, std::string_view text) override {
    if (unwritable == name) return "Permission denied";
    write_sizes.push_back(text.size());
    if (text.size() > write_capacity) return "No space left on device";
    ++closes;
    if (fail_close) return "Input/output error";
    files[name] = std::string(text);
    return {};
  }

 private:
  class reader : public platform::input_file {
   public:
    reader(fake_disk& disk, const std::string& data) : disk_(disk), data_(data) {}
    long read(char* buf, size_t size) override {
      if (pos_ >= disk_.fail_read_after) return -1;
      size_t n =
          std::min({size, disk_.read_chunk, data_.size() - pos_, disk_.fail_read_after - pos_});
      std::memcpy(buf, data_.data() + pos_, n);
      pos_ += n;
      return static_cast<long>(n);
    }

   private:
    fake_disk& disk_;
    const std::string& data_;
    size_t pos_ = 0;
  };
  class writer : public platform::output_file {
   public:
    writer(fake_disk& disk, std::string& data) : disk_(disk), data_(data) {}
    bool write(const char* data, size_t size) override {
      disk_.write_sizes.push_back(size);
      return put(data, size);
    }
    bool write_two(const char* first, size_t first_size, const char* second,
                   size_t second_size) override {
      disk_.write_sizes.push_back(first_size + second_size);
      return put(first, first_size) && put(second, second_size);
    }
    bool close() override {
      ++disk_.closes;
      return !disk_.fail_close;
    }

   private:
    bool put(const char* data, size_t size) {
      size_t room = disk_.write_capacity > data_.size() ? disk_.write_capacity - data_.size() : 0;
      data_.append(data, std::min(size, room));
      return size <= room;
    }

    fake_disk& disk_;
    std::string& data_;
  };
};

/// A console that records what is written to it.
class recording_console : public platform::console {
 public:
  std::string text;
  void write(std::string_view t) override { text.append(t); }
};

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_FAKE_DISK_H_
