// The gear list as the front end reads it: the classic file format, read
// as whole lines, with the tooth counts checked and the optional header
// lines "leadscrew:" and "fixed:" before the start marker.
#ifndef TOOTHSET_LATHE_GEAR_FILE_H_
#define TOOTHSET_LATHE_GEAR_FILE_H_

#include <optional>
#include <string>
#include <vector>

#include "lathe/pitch.h"
#include "lathe/quantity.h"
#include "platform/disk.h"

namespace lathe {

/// The largest tooth count a gear line may give.
inline constexpr int kMaxTeeth = 32767;

/// What a gear list file gives.
struct gear_file {
  std::vector<int> teeth;          ///< ascending; each entry one gear
  std::optional<pitch> leadscrew;  ///< from a "leadscrew:" header line
  std::optional<quantity> fixed;   ///< from a "fixed:" header line
  /// One text per line left out or header refused, without line end, each
  /// naming the file and the line number: `NAME:7: ...`.
  std::vector<std::string> warnings;
};

/// How reading ended.
enum class gear_file_status {
  ok,           ///< at least one gear
  cannot_read,  ///< the file cannot be opened or reading it failed
  no_gears,     ///< read, but no usable gear in it
};

/// Reads the gear list `name` from `disk` into `out`.
///
/// Lines end at LF (a CR before it is dropped); a Ctrl-Z ends the file and a
/// NUL ends its line's text. Each trimmed line is a start marker when it
/// holds "STARTOFDATA", before that a header or free text, then an end
/// marker when it holds "ENDOFDATA" (nothing after it is read), a blank or
/// comment (";") line, or a gear line. A gear line's first field (up to a
/// comma, TAB or ";") must be a whole number from 1 to kMaxTeeth; a line
/// whose field is anything else is left out with a warning. However long a
/// line, it is one line.
///
/// A header line is a line before the start marker that begins with
/// "leadscrew:" or "fixed:" (in any case), followed by a leadscrew pitch in
/// mm or TPI, or a ratio; one that cannot be read is left out with a
/// warning. Any other line before the start marker is free text.
gear_file_status read_gear_file(platform::disk_interface& disk, const std::string& name,
                                gear_file& out);

}  // namespace lathe

#endif  // TOOTHSET_LATHE_GEAR_FILE_H_
