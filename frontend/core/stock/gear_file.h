// The gear list as the front end reads it: the gear list grammar, cut into
// whole lines, with the tooth counts checked and the optional header lines
// ("leadscrew:", "fixed:", the lathe's profile) before the start marker; and
// the gears of a --teeth list.
#ifndef TOOTHSET_FRONTEND_CORE_STOCK_GEAR_FILE_H_
#define TOOTHSET_FRONTEND_CORE_STOCK_GEAR_FILE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/limits.h"
#include "frontend/core/quantity.h"
#include "frontend/core/status.h"
#include "frontend/core/stock/compound.h"
#include "frontend/core/threads/pitch.h"

namespace frontend {

/// The most bytes a gear list or a profile file may hold: far more than a
/// thousand gears with their remarks, and an end to reading an endless file
/// (/dev/zero) before memory runs out.
inline constexpr std::size_t kMaxListFileBytes = std::size_t{64} << 20;

/// The header keys a gear list may hold beside its own (leadscrew:,
/// fixed:), and what reads their lines: the lathe's profile, given by the
/// room that reads both (frontend/commands/list_file.h), so that the list
/// knows no lathe.
class header_reader {
 public:
  virtual ~header_reader() = default;
  /// Whether `key` (lower case, without its colon) is one.
  virtual bool is_key(std::string_view key) const = 0;
  /// The key that `word` (lower case) is near enough to be misspelt from
  /// (util::edits_to_name); nothing when none is.
  virtual std::optional<std::string_view> nearest(std::string_view word) const = 0;
  /// Reads the value of the line of `key`: done, or failure::input with one
  /// line naming the key.
  virtual status read(std::string_view key, std::string_view value) = 0;
  /// What a file of such lines needs, for one that gives none.
  virtual std::string_view needed() const = 0;
};

/// How a gear list is read.
struct gear_file_rules {
  /// A gear line that cannot be read is left out with a warning, where it
  /// would refuse the list.
  bool lenient = false;
  /// Only the header lines are read (a --profile file): the lines after the
  /// start marker are passed over unread, and without a start marker every
  /// line is a header line or free text.
  bool headers_only = false;
  /// The other header keys and their reader; none when null.
  header_reader* others = nullptr;
};

/// What a gear list file gives.
struct gear_file {
  std::vector<int> teeth;          ///< ascending; each entry one gear
  std::optional<pitch> leadscrew;  ///< from a "leadscrew:" header line
  std::optional<quantity> fixed;   ///< from a "fixed:" header line
  /// The compound parts of the list ("127/120"), each two gears fixed
  /// together: both are among `teeth`.
  std::vector<compound_part> compounds;
  /// The first line of free text before the start marker, trimmed; empty
  /// when there is none.
  std::string title;
  /// Whether a line holds the start marker.
  bool marked = false;
};

/// What reading a gear list gives: the list, or the status that says why it
/// is refused; and, either way, the lines refused or left out.
struct gear_file_reading {
  outcome<gear_file> file;
  /// One text per line refused or left out, in the order of the lines,
  /// without line end, each naming the file and the line number:
  /// `NAME:7: ...`.
  std::vector<std::string> warnings;
};

/// Reads the gear list `bytes`, the contents of the file `name`: each
/// trimmed line as the gear list grammar (common/gear_lines.h) says, lines
/// ending at LF, CR LF or CR, a leading UTF-8 byte-order mark passed over,
/// a Ctrl-Z ending the file; without a start marker, as if one stood first.
/// A NUL ends a line's text for the start marker, and refuses a gear or
/// header line that holds it.
///
/// A gear line: a tooth count, 1 to common::kMaxTeeth, then a remark after
/// white space ("57 (metric)"); "AxB", the side under 10 the count of gears
/// ("40 x2", "2x40", "40 x 2": two 40s; "20x40", "2x3" refused); or "A/B", a
/// compound part, both gears in `teeth` and the part in `compounds`.
/// A header line: "key: value", the key in any case "leadscrew" (a pitch),
/// "fixed" (a ratio above 0) or one of `others`, a "; remark" after it
/// passed over; before the start marker (anywhere in a list without one),
/// where any other line is free text.
///
/// The list when it holds a gear (with `headers_only`, when no header line
/// is refused); else failure::input saying why: a header line unread or
/// given twice, a gear line unread (unless `lenient`), more than
/// common::kMaxFrontEndGears gears, or none. `warnings` names each line
/// refused or left out.
gear_file_reading parse_gear_file(std::string_view bytes, const std::string& name,
                                  const gear_file_rules& rules);

/// The gears of a comma-separated list such as "20,20,30,35", "2x20,30" or
/// "30,60,127/120", ascending in `teeth`, and its compound parts in
/// `compounds`: each item a gear line's first field without a remark, white
/// space at either end of it passed over. Else failure::usage with one line
/// that starts with `what`, the name the list goes by ("--teeth"): the first
/// item that is no gear, as given, or more than common::kMaxFrontEndGears
/// gears.
outcome<gear_file> read_teeth_list(std::string_view list, std::string_view what);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_STOCK_GEAR_FILE_H_
