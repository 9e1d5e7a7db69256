// A chart's narrow table laid out: the series column folded where the
// table would pass its width, each line's thread names wrapped.
#include "frontend/render/chart_layout.h"

#include <algorithm>

namespace frontend {
namespace {

// The width the chart's narrow table keeps to, where its names allow.
constexpr std::size_t kChartColumns = 80;

// `names` joined by ", " on lines of at most `width` characters, each line
// but the last ending in a comma; a name too long for `width` has a line of
// its own.
std::vector<std::string> wrapped_names(const std::vector<std::string>& names, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string name = names[i] + (i + 1 < names.size() ? "," : "");
    if (!line.empty() && line.size() + 1 + name.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + name;
  }
  lines.push_back(line);
  return lines;
}

// The column of `columns` that names a line's threads.
std::size_t thread_column(const std::vector<column>& columns) {
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].heading == "thread") return c;
  return 0;
}

// The width of `rows` under `columns` but for the thread names' column
// (`skip`), the gaps included.
std::size_t width_but(const std::vector<column>& columns,
                      const std::vector<std::vector<std::string>>& rows, std::size_t skip) {
  std::size_t others = 2 * (columns.size() - 1);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (c == skip) continue;
    std::size_t width = columns[c].heading.size();
    for (const std::vector<std::string>& row : rows) width = std::max(width, row[c].size());
    others += width;
  }
  return others;
}

// What leaving the series column out came to (series_folded): the one
// series a chart names in its header, or each line's series where a chart
// has more, on a line of its own before the line's first row.
struct folded_series {
  std::string one;
  std::vector<std::string> of_line;
};

// A chart whose table would pass kChartColumns, each name of a thread on a
// row of its own, leaves its series column out.
folded_series series_folded(std::vector<column>& columns,
                            std::vector<std::vector<std::string>>& rows,
                            const std::vector<std::vector<std::string>>& names) {
  folded_series f;
  if (rows.empty()) return f;
  std::size_t longest = columns[thread_column(columns)].heading.size();
  for (const std::vector<std::string>& line : names)
    for (const std::string& name : line) longest = std::max(longest, name.size() + 1);
  if (width_but(columns, rows, thread_column(columns)) + longest <= kChartColumns) return f;
  bool one = true;
  for (std::vector<std::string>& row : rows) {
    one = one && row[0] == rows.front()[0];
    f.of_line.push_back(row[0]);
  }
  if (one) {
    f.one = rows.front()[0];
    f.of_line.clear();
  }
  columns.erase(columns.begin());
  for (std::vector<std::string>& row : rows) row.erase(row.begin());
  return f;
}

// Before each wrapped row, the series line where a line of `f.of_line`
// begins a series other than the line before it; `lines_of_row` the rows
// each line came to.
std::vector<std::string> series_lines(const folded_series& f,
                                      const std::vector<std::size_t>& lines_of_row) {
  std::vector<std::string> before;
  for (std::size_t i = 0; i < f.of_line.size(); ++i) {
    const bool starts = i == 0 || f.of_line[i] != f.of_line[i - 1];
    before.push_back(starts ? f.of_line[i] + ":" : "");
    before.insert(before.end(), lines_of_row[i] - 1, "");
  }
  return before;
}

// The narrow table's rows with each line's thread names, in the thread
// column, wrapped so that the table keeps to kChartColumns where
// its other columns leave room: further names on rows of their own, every
// other cell of those blank; `lines_of_row`, where given, gets the rows
// each row came to.
std::vector<std::vector<std::string>> with_names_wrapped(
    const std::vector<column>& columns, const std::vector<std::vector<std::string>>& rows,
    const std::vector<std::vector<std::string>>& names,
    std::vector<std::size_t>* lines_of_row = nullptr) {
  const std::size_t at = thread_column(columns);
  const std::size_t others = width_but(columns, rows, at);
  std::size_t longest = columns[at].heading.size();
  for (const std::vector<std::string>& line : names)
    for (const std::string& name : line) longest = std::max(longest, name.size() + 1);
  const std::size_t width =
      std::max(longest, kChartColumns > others ? kChartColumns - others : std::size_t{0});
  std::vector<std::vector<std::string>> out;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::string> lines = wrapped_names(names[r], width);
    if (lines_of_row) lines_of_row->push_back(lines.size());
    out.push_back(rows[r]);
    out.back()[at] = lines.front();
    for (std::size_t l = 1; l < lines.size(); ++l) {
      out.emplace_back(columns.size());
      out.back()[at] = lines[l];
    }
  }
  return out;
}

// Under the table's lines (after its heading) the notes of `notes`, one per
// line of the table or empty, indented; before them the lines of `before`,
// one per line of the table or empty.
std::string with_notes(const std::string& table, const std::vector<std::string>& notes,
                       const std::vector<std::string>& before) {
  std::string s;
  std::size_t from = 0;
  for (std::size_t line = 0; from < table.size(); ++line) {
    const std::size_t end = table.find('\n', from) + 1;
    if (line > 0 && line - 1 < before.size() && !before[line - 1].empty())
      s += before[line - 1] + "\n";
    s += table.substr(from, end - from);
    if (line > 0 && line - 1 < notes.size() && !notes[line - 1].empty())
      s += "  " + notes[line - 1] + "\n";
    from = end;
  }
  return s;
}

}  // namespace

// A chart's lines laid out as its narrow table: the series column folded
// where it would pass kChartColumns, the names wrapped, and each line's
// note of `notes` (one a line, or none at all) under the last row its
// names take.
chart_table laid_out(std::vector<column> columns, std::vector<std::vector<std::string>> rows,
                     const std::vector<std::vector<std::string>>& names,
                     const std::vector<std::string>& notes) {
  chart_table t;
  const folded_series folded = series_folded(columns, rows, names);
  t.series = folded.one;
  std::vector<std::size_t> lines_of_row;
  const std::vector<std::vector<std::string>> wrapped =
      with_names_wrapped(columns, rows, names, &lines_of_row);
  std::vector<std::string> under;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    under.insert(under.end(), lines_of_row[i] - 1, "");
    under.push_back(notes[i]);
  }
  t.text = with_notes(aligned_table(columns, wrapped), under, series_lines(folded, lines_of_row));
  return t;
}

}  // namespace frontend
