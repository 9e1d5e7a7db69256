/*
 * Serves reads and writes from strings kept in a map. An open file is a small handle with
 * references to the disk and to one string, so the disk must outlive it. Handles pass their work
 * back to the disk's virtual methods, so a derived disk that fails an append or a close affects
 * handles and whole-file replacement alike.
 */
#include "platform/memory_disk.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {

class memory_disk::reader : public input_file {
 public:
  reader(memory_disk& disk, const std::string& file) : disk_(disk), file_(file) {}
  long read(char* buf, size_t size) override {
    const long n = disk_.read_from(file_, at_, buf, size);
    // A failed read (-1) leaves the position where it was.
    if (n > 0) at_ += static_cast<size_t>(n);
    return n;
  }

 private:
  memory_disk& disk_;
  // Adding other files to the map does not move this string; erasing its entry would leave the
  // reference dangling.
  const std::string& file_;
  size_t at_ = 0;
};

class memory_disk::writer : public output_file {
 public:
  writer(memory_disk& disk, std::string& file) : disk_(disk), file_(file) {}
  bool write(const char* data, size_t size) override {
    return disk_.append(file_, {data, size}, {});
  }
  bool write_two(const char* first, size_t first_size, const char* second,
                 size_t second_size) override {
    return disk_.append(file_, {first, first_size}, {second, second_size});
  }
  bool close() override { return disk_.close_written(); }

 private:
  memory_disk& disk_;
  std::string& file_;
};

std::unique_ptr<input_file> memory_disk::open_for_reading(const char* name) {
  auto it = files.find(name);
  if (it == files.end()) return nullptr;
  return std::make_unique<reader>(*this, it->second);
}

std::unique_ptr<output_file> memory_disk::open_for_writing(const char* name) {
  if (!may_write(name)) return nullptr;
  std::string& file = files[name];
  file.clear();
  written.insert(name);
  return std::make_unique<writer>(*this, file);
}

// The reasons are the system's for the same failures on a real disk.
std::string memory_disk::replace_whole_file(const char* name, std::string_view text) {
  if (!may_write(name)) return "Permission denied";
  // Built apart from the map, so that a failed append or close returns with `files` and `written`
  // untouched.
  std::string file;
  if (!append(file, text, {})) return "No space left on device";
  if (!close_written()) return "Input/output error";
  files[name] = std::move(file);
  written.insert(name);
  return {};
}

bool memory_disk::may_write(const std::string&) { return true; }

long memory_disk::read_from(const std::string& file, size_t at, char* buf, size_t size) {
  // Capping `at` keeps the unsigned subtraction from wrapping. With 10 bytes, `at` 8 and `size` 4,
  // n is 2; at 10 it is 0, the end of the file.
  const size_t n = std::min(size, file.size() - std::min(at, file.size()));
  std::memcpy(buf, file.data() + at, n);
  return static_cast<long>(n);
}

bool memory_disk::append(std::string& file, std::string_view first, std::string_view second) {
  file.append(first).append(second);
  return true;
}

bool memory_disk::close_written() { return true; }

}  // namespace platform
