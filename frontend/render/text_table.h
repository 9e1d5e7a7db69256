// Aligned columns of text, as the program's tables show them.
#ifndef TOOTHSET_FRONTEND_RENDER_TEXT_TABLE_H_
#define TOOTHSET_FRONTEND_RENDER_TEXT_TABLE_H_

#include <string>
#include <vector>

namespace frontend {

/// A column: its heading and whether its cells stand flush right.
struct column {
  std::string heading;
  bool right = false;
};

/// The heading line and one line per row, each column as wide as its widest
/// cell, two blanks between columns, no blanks at the end of a line. Every
/// row holds one cell per column.
std::string aligned_table(const std::vector<column>& columns,
                          const std::vector<std::vector<std::string>>& rows);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_RENDER_TEXT_TABLE_H_
