/*
 * Lays out a text table in two passes: the first finds each column's width over its heading and
 * cells, the second pads and joins every line to those widths.
 */
#include "frontend/render/text_table.h"

#include <algorithm>

namespace frontend {
namespace {

std::string line_of(const std::vector<column>& columns, const std::vector<std::string>& cells,
                    const std::vector<size_t>& widths) {
  std::string line;
  for (size_t i = 0; i < columns.size(); ++i) {
    const std::string& cell = cells[i];
    // The width must be no less than the cell's size, or this unsigned subtraction wraps; width 5
    // and cell "axle" give one blank.
    const std::string pad(widths[i] - cell.size(), ' ');
    if (i > 0) line += "  ";
    line += columns[i].right ? pad + cell : cell + pad;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

}  // namespace

std::string aligned_table(const std::vector<column>& columns,
                          const std::vector<std::vector<std::string>>& rows) {
  std::vector<size_t> widths;
  std::vector<std::string> headings;
  for (const column& c : columns) {
    widths.push_back(c.heading.size());
    headings.push_back(c.heading);
  }
  // Cells past the last column are ignored; a shorter row would be read beyond its end.
  for (const auto& row : rows)
    for (size_t i = 0; i < columns.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  std::string text = line_of(columns, headings, widths);
  for (const auto& row : rows) text += line_of(columns, row, widths);
  return text;
}

}  // namespace frontend
