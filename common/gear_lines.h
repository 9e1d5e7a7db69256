// The grammar of a gear list file, which both programs read: free text up
// to a line holding the start marker, then gear lines, blank lines and
// comments up to a line holding the end marker. How the file is cut into
// lines and how a gear line's tooth count is read is each program's own
// policy; which line is what, and where a gear line's first field is, is
// decided here alone.
#ifndef TOOTHSET_COMMON_GEAR_LINES_H_
#define TOOTHSET_COMMON_GEAR_LINES_H_

#include <string_view>

namespace common {

/// The start and end markers, found anywhere in a line, in upper case.
inline constexpr std::string_view kStartMarker = "STARTOFDATA";
inline constexpr std::string_view kEndMarker = "ENDOFDATA";

/// What a line of a gear list is.
enum class line_kind {
  start_marker,  ///< holds the start marker
  before_data,   ///< before the start marker: free text, or a header line
  end_marker,    ///< holds the end marker: nothing after it is read
  passed_over,   ///< blank, or a comment beginning with ";"
  gear,          ///< one gear
};

/// Whether the trimmed line `line` holds the start marker.
bool holds_start_marker(std::string_view line);

/// Reads a gear list's lines in order and says what each is. After an end
/// marker the list is over and the caller reads no further.
class gear_line_scanner {
 public:
  /// A scanner of a list that begins before its start marker; with `open`,
  /// of a list read as if a start marker stood before its first line.
  explicit gear_line_scanner(bool open = false) : in_data_(open) {}
  /// What the trimmed line `line` is; a start marker opens the data.
  line_kind next(std::string_view line);

 private:
  bool in_data_ = false;
};

/// A gear line's first field: after any leading comma, TAB or ";", the
/// text up to the next of them, without white space at either end.
std::string_view first_field(std::string_view line);

}  // namespace common

#endif  // TOOTHSET_COMMON_GEAR_LINES_H_
