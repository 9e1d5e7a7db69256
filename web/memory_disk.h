// Files held in memory: what the page has for a disk. The gear list and
// the profile the page was given go in; what a command writes comes out.
#ifndef TOOTHSET_WEB_MEMORY_DISK_H_
#define TOOTHSET_WEB_MEMORY_DISK_H_

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/disk.h"

namespace web {

/// A disk whose files are strings by name. A file opened for writing is
/// emptied at once and grows with each write; none is ever in use.
class memory_disk : public platform::disk_interface {
 public:
  /// Every file, by name: those put in and those written.
  std::map<std::string, std::string> files;
  /// The names of the files written since the disk was made, each once.
  std::set<std::string> written;

  std::unique_ptr<platform::input_file> open_for_reading(const char* name) override;
  std::unique_ptr<platform::output_file> open_for_writing(const char* name) override;
};

}  // namespace web

#endif  // TOOTHSET_WEB_MEMORY_DISK_H_
