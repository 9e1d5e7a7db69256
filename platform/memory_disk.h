// Files held in memory: the web page's disk, and the tests' and fuzz
// targets'.
#ifndef TOOTHSET_PLATFORM_MEMORY_DISK_H_
#define TOOTHSET_PLATFORM_MEMORY_DISK_H_

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/disk.h"

namespace platform {

/// A disk whose files are strings by name. A file opened for writing is
/// emptied at once and grows with each write; a whole file replaced changes
/// only once all of it is written and closed; none is ever in use.
class memory_disk : public disk_interface {
 public:
  /// Every file, by name: those put in and those written.
  std::map<std::string, std::string> files;
  /// The names of the files written since the disk was made, each once.
  std::set<std::string> written;

  std::unique_ptr<input_file> open_for_reading(const char* name) override;
  std::unique_ptr<output_file> open_for_writing(const char* name) override;
  std::string replace_whole_file(const char* name, std::string_view text) override;

 protected:
  /// Whether `name` may be opened for writing; every name by default.
  virtual bool may_write(const std::string& name);
  /// Reads up to `size` bytes of `file` from `at` into `buf`, as
  /// input_file::read does.
  virtual long read_from(const std::string& file, std::size_t at, char* buf, std::size_t size);
  /// Appends `first` and then `second` to `file` as one write; false when
  /// not all of them went in.
  virtual bool append(std::string& file, std::string_view first, std::string_view second);
  /// Whether closing a written file succeeds.
  virtual bool close_written();

 private:
  class reader;
  class writer;
};

}  // namespace platform

#endif  // TOOTHSET_PLATFORM_MEMORY_DISK_H_
