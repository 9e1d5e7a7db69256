// A text report of the program's, split back into what the page shows of
// it: the setting above its table, and the table's cells, each as the
// program wrote it (its numbers rounded as the table rounds them).
#ifndef TOOTHSET_WEB_REPORT_TABLE_H_
#define TOOTHSET_WEB_REPORT_TABLE_H_

#include <string>
#include <string_view>
#include <vector>

namespace web {

/// A text report in two parts.
struct report_table {
  /// The lines above the table (target:, leadscrew:, ...) and the blank
  /// line after them, each with its line end.
  std::string setting;
  /// The heading line's cells, then each row's; none when there is no
  /// table.
  std::vector<std::vector<std::string>> cells;
};

/// Splits `text`, a report as the program writes it in text: the lines
/// after its last blank line are its table (all of them when there is
/// none), laid out as frontend/render/text_table.h lays a table out, each
/// column padded to its widest cell and two blanks or more from the next.
/// A column is where some line holds text between positions that are blank
/// two or more in a row in every line; a cell is what a line holds there,
/// without the blanks that aligned it.
report_table split_report_table(std::string_view text);

}  // namespace web

#endif  // TOOTHSET_WEB_REPORT_TABLE_H_
