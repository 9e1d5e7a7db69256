/*
 * Cuts a text report at its last blank line, then finds the table's columns by looking at all its
 * lines together, since one row alone can't show where a column ends. The pieces are views into
 * the caller's text until the result copies them into strings.
 */
#include "web/report_table.h"

#include <algorithm>
#include <utility>

#include "util/text.h"

namespace web {
namespace {

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    // Without this break, npos + 1 would wrap to 0 and the loop would never end. Text ending in a
    // line end adds no empty last line.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

/// [start, end) of each column of `lines`: the runs of positions with text
/// in some line, a run of two blanks or more in every line between them.
std::vector<std::pair<std::size_t, std::size_t>> columns_of(
    const std::vector<std::string_view>& lines) {
  std::size_t width = 0;
  for (std::string_view line : lines) width = std::max(width, line.size());
  auto blank_everywhere = [&lines](std::size_t at) {
    return std::all_of(lines.begin(), lines.end(), [at](std::string_view line) {
      return at >= line.size() || line[at] == ' ';
    });
  };
  std::vector<std::pair<std::size_t, std::size_t>> columns;
  std::size_t at = 0;
  while (at < width) {
    while (at < width && blank_everywhere(at)) ++at;
    if (at == width) break;
    const std::size_t start = at;
    std::size_t end = at;
    while (at < width) {
      if (!blank_everywhere(at)) {
        end = ++at;
        continue;
      }
      std::size_t gap = at;
      while (gap < width && blank_everywhere(gap)) ++gap;
      // A single blank stays inside a column: with the one line "a b  c" the columns are [0, 3)
      // and [5, 6).
      if (gap - at >= 2 || gap == width) break;
      at = gap;
    }
    columns.push_back({start, end});
    at = end;
  }
  return columns;
}

}  // namespace

report_table split_report_table(std::string_view text) {
  const std::vector<std::string_view> lines = lines_of(text);
  std::size_t first = 0;
  // A report ending in a blank line leaves no table, so no cells.
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].empty()) first = i + 1;
  report_table split;
  for (std::size_t i = 0; i < first; ++i) split.setting += std::string(lines[i]) + "\n";
  const std::vector<std::string_view> table(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                            lines.end());
  const auto columns = columns_of(table);
  for (std::string_view line : table) {
    std::vector<std::string> cells;
    // A line too short to reach a column gets an empty cell, so every row has equally many; substr
    // would throw for a start past the line's end.
    for (const auto& [start, end] : columns)
      cells.emplace_back(start < line.size() ? util::trim(line.substr(start, end - start)) : "");
    split.cells.push_back(std::move(cells));
  }
  return split;
}

}  // namespace web
