// The gear list: the change gears at hand, read from the gear list file.
#ifndef TOOTHSET_CLASSIC_GEARS_H_
#define TOOTHSET_CLASSIC_GEARS_H_

#include <cstdint>
#include <string>

#include "common/limits.h"
#include "platform/disk.h"

namespace classic {

/// The name of the gear list file, in the current directory.
inline constexpr const char* kGearFileName = "TOOTHSET.DAT";

/// The gears, by tooth count, in ascending order after `read_gears`. A gear
/// is named by its index; equal tooth counts are distinct gears.
struct gear_list {
  std::int16_t teeth[common::kMaxClassicGears] = {};
  std::int16_t count = 0;
};

/// How `read_gears` ended.
enum class read_status {
  ok,            ///< read and sorted; the list may be empty
  cannot_open,   ///< the file cannot be opened; the list is untouched
  too_many,      ///< more than common::kMaxClassicGears gear lines; the list is unsorted
  out_of_range,  ///< a tooth count outside -32768..32767; the list is unsorted
};

/// Removes white space (HT, LF, VT, FF, CR, blank; nothing else) from both
/// ends of the NUL-terminated `text`, in place, and returns `text`.
char* trim(char* text);

/// The tooth count that a trimmed gear line gives, as the decimal number
/// at the start of its first field, before it is cut to an integer: a line
/// whose first field holds no number gives 0.
double gear_line_number(const char* line);

/// Loads `gears` from the file `name` on `disk`: the gear lines between the
/// STARTOFDATA and ENDOFDATA markers, sorted ascending. Prints nothing: on
/// any status but `ok` it fills `message` with the one line that tells the
/// user why (without its line end), and leaves it empty otherwise. On
/// `cannot_open` the list is left as it was.
read_status read_gears(platform::disk_interface& disk, gear_list& gears, std::string& message,
                       const char* name = kGearFileName);

}  // namespace classic

#endif  // TOOTHSET_CLASSIC_GEARS_H_
