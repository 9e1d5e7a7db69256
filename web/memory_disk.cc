/*
 * Serves files straight from the strings in the disk's map: open readers and writers hold
 * references to them, not copies, so an entry must outlive its open files.
 */
#include "web/memory_disk.h"

#include <algorithm>
#include <cstring>

namespace web {
namespace {

class memory_reader : public platform::input_file {
 public:
  explicit memory_reader(const std::string& data) : data_(data) {}
  long read(char* buf, size_t size) override {
    // Reads of 4 from an unchanged 10-byte string give 4, 4, 2, then 0 at the end.
    const size_t n = std::min(size, data_.size() - pos_);
    std::memcpy(buf, data_.data() + pos_, n);
    pos_ += n;
    return static_cast<long>(n);
  }

 private:
  const std::string& data_;
  size_t pos_ = 0;
};

class memory_writer : public platform::output_file {
 public:
  explicit memory_writer(std::string& data) : data_(data) {}
  bool write(const char* data, size_t size) override {
    data_.append(data, size);
    return true;
  }
  bool close() override { return true; }

 private:
  std::string& data_;
};

}  // namespace

std::unique_ptr<platform::input_file> memory_disk::open_for_reading(const char* name) {
  // Unlike operator[], find adds no empty entry for a missing name.
  auto it = files.find(name);
  if (it == files.end()) return nullptr;
  return std::make_unique<memory_reader>(it->second);
}

std::unique_ptr<platform::output_file> memory_disk::open_for_writing(const char* name) {
  // Adds the entry if the name is new; the reference stays valid while other files are added.
  std::string& data = files[name];
  data.clear();
  written.insert(name);
  return std::make_unique<memory_writer>(data);
}

}  // namespace web
