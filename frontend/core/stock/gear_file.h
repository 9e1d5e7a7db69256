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

/// Reads the gear list `bytes`, the contents of the file `name`.
///
/// A UTF-8 byte-order mark at the start is passed over. Lines end at LF, CR
/// LF or CR alone; a Ctrl-Z ends the file. Each trimmed line is what the gear
/// list grammar (common/gear_lines.h) says; a list without a start marker is
/// read as if one stood before its first line. A NUL byte ends a line's text
/// as far as the start marker is concerned, and refuses a gear line or a
/// header line that holds it.
///
/// A gear line's first field is a whole number from 1 to common::kMaxTeeth,
/// then, after white space, a remark ("57 (metric)"); or "AxB", blanks
/// around the x or not, the side under 10 the count of gears and the side of
/// 10 or more their teeth: "40 x2", "2x40" and "40 x 2" are two gears of 40,
/// and "20x40", "2x3" and "3x40 x2" are refused. "A/B" (tooth counts, no
/// blanks) is a compound part: two gears fixed together, both in `teeth`
/// and the part in `compounds`. However long a line, it is one line.
///
/// A header line is a line "key: value" whose key (in any case) is
/// "leadscrew" (a pitch in mm or TPI), "fixed" (a positive ratio) or one of
/// `others` (the profile's keys), which reads it; a "; remark" after the
/// value is passed over. It stands before the start marker, or anywhere in a
/// list without one. Any other line before the start marker is free text.
///
/// Gives the list when it holds at least one gear (with `headers_only`,
/// when no header line is refused); else failure::input with one line
/// saying why: a header line that cannot be read or gives its key a second
/// time, a gear line that cannot be read (unless `lenient`, which leaves it
/// out), more than common::kMaxFrontEndGears gears, or no gear. Each line
/// refused or left out is named in `warnings`.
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
