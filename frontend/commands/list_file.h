// A gear list or a profile file with the lathe's profile lines read: the
// gear list's own lines (frontend/core/stock/gear_file.h) and the profile's
// keys (frontend/core/lathe/profile_keys.h) brought together here, where
// the commands use both.
#ifndef TOOTHSET_FRONTEND_COMMANDS_LIST_FILE_H_
#define TOOTHSET_FRONTEND_COMMANDS_LIST_FILE_H_

#include <string>
#include <string_view>
#include <vector>

#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/status.h"
#include "frontend/core/stock/gear_file.h"

namespace frontend {

/// What a gear list (or a profile file) gives, its profile lines with it.
struct list_file {
  gear_file list;         ///< the gears, leadscrew:, fixed: and the title
  profile_draft profile;  ///< the lathe's profile from lines such as "module: 1"
};

/// What reading one gives: the file, or the status that says why it is
/// refused; and, either way, the lines refused or left out (as
/// gear_file_reading's).
struct list_file_reading {
  outcome<list_file> file;
  std::vector<std::string> warnings;
};

/// Reads `bytes`, the contents of the file `name`, as parse_gear_file does,
/// its profile lines by read_profile_value (`rules.others` is set here).
list_file_reading parse_list_file(std::string_view bytes, const std::string& name,
                                  gear_file_rules rules);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_COMMANDS_LIST_FILE_H_
