// The gear list as the front end reads it: the gear list grammar, cut into
// whole lines, with the tooth counts checked and the optional header lines
// "leadscrew:" and "fixed:" before the start marker.
#ifndef TOOTHSET_FRONTEND_CORE_GEAR_FILE_H_
#define TOOTHSET_FRONTEND_CORE_GEAR_FILE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/limits.h"
#include "frontend/core/lathe_profile.h"
#include "frontend/core/pitch.h"
#include "frontend/core/quantity.h"

namespace frontend {

/// What a gear list file gives.
struct gear_file {
  std::vector<int> teeth;          ///< ascending; each entry one gear
  std::optional<pitch> leadscrew;  ///< from a "leadscrew:" header line
  std::optional<quantity> fixed;   ///< from a "fixed:" header line
  /// The lathe's profile from header lines such as "module: 1"
  /// (frontend/core/lathe_profile.h).
  profile_draft profile;
  /// The first line of free text before the start marker, trimmed; empty
  /// when there is none.
  std::string title;
  /// The first profile line that could not be read, naming the file, the
  /// line and the key; empty when all were read.
  std::string profile_error;
  /// One text per line left out or header refused, without line end, each
  /// naming the file and the line number: `NAME:7: ...`.
  std::vector<std::string> warnings;
};

/// Reads the gear list `bytes`, the contents of the file `name`, into `out`:
/// true when it gives at least one gear.
///
/// Lines end at LF (a CR before it is dropped); a Ctrl-Z ends the file and a
/// NUL ends its line's text. Each trimmed line is what the gear list grammar
/// (common/gear_lines.h) says. A gear line's first field must be a whole
/// number from 1 to common::kMaxTeeth; a line whose field is anything else
/// is left out with a warning. However long a line, it is one line.
///
/// A header line is a line before the start marker that begins with
/// "leadscrew:" or "fixed:" (in any case), followed by a leadscrew pitch in
/// mm or TPI, or a ratio; one that cannot be read is left out with a
/// warning. A line "key: value" whose key is a profile key is read into
/// `profile`; the first that cannot be read sets `profile_error`. Any other
/// line before the start marker is free text; the first one that is not
/// empty is `title`.
bool parse_gear_file(std::string_view bytes, const std::string& name, gear_file& out);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_GEAR_FILE_H_
