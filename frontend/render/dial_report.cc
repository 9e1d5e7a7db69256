// `dial`'s report as a table and as CSV: for each thread, where the half
// nut may close.
#include <algorithm>

#include "frontend/render/chart_layout.h"
#include "frontend/render/csv.h"
#include "frontend/render/dial_text.h"
#include "frontend/render/render.h"
#include "frontend/render/text_table.h"
#include "frontend/render/train_text.h"

namespace frontend {
namespace {

// Takes a plain function pointer, so the tests below can be passed by name to decide which columns
// and notes the report needs.
bool any_row(const dial_report& r, bool (*test)(const dial_row&)) {
  return std::any_of(r.rows.begin(), r.rows.end(), test);
}

bool many_starts(const dial_row& row) { return row.starts > 1; }
bool on_marks(const dial_row& row) { return row.verdict.use == half_nut::on_marks; }
// Asks in_step_text itself, so the column and its note appear exactly when some row has text to
// put there.
bool comes_round(const dial_row& row) { return !in_step_text(row.verdict).empty(); }

std::string lead_text(const dial_row& row) { return describe(lead_of(row.value, row.starts)); }

// The header lines: the leadscrew, the dial, the series shown by default.
std::string dial_header(const dial_report& r) {
  std::string s = "leadscrew:  " + describe(r.leadscrew) + "\n";
  s += "dial:       " + dial_setting_text(r.dial, r.leadscrew) + "\n";
  if (!r.default_series.empty()) s += "series:     " + default_series_text(r.default_series) + "\n";
  return s;
}

// What the table's words stand for, under it.
std::string dial_notes(const dial_report& r) {
  // Each note is added only when a row uses the words it explains; with neither, the empty result
  // tells text_report to leave out the gap as well.
  std::string s;
  if (any_row(r, on_marks))
    s += "marks: the mark the half nut first closed on is mark 1, the others\n"
         "counted on from it the way the dial turns.\n";
  if (any_row(r, comes_round))
    s += "in step: the carriage travel after which the thread comes round in\n"
         "step with the leadscrew again; no mark of the dial shows it.\n";
  return s;
}

// The table's lines: the rows of one series, one pitch and one number of
// starts, which share their verdict, in the order of their first row.
std::vector<std::vector<std::size_t>> dial_lines(const dial_report& r) {
  // Each line holds indices into r.rows, not copies, and is created with one index in it, so
  // front() always has a row to give.
  std::vector<std::vector<std::size_t>> lines;
  for (std::size_t i = 0; i < r.rows.size(); ++i) {
    const dial_row& row = r.rows[i];
    // Pitches are compared by unit and by their written form, so two that read the same in the
    // table share a line. The search runs over all the lines so far, so equal rows need not be
    // adjacent.
    auto same = std::find_if(lines.begin(), lines.end(), [&](const std::vector<std::size_t>& l) {
      const dial_row& first = r.rows[l.front()];
      return first.series == row.series && first.starts == row.starts &&
             first.value.unit == row.value.unit && describe(first.value) == describe(row.value);
    });
    if (same == lines.end())
      lines.push_back({i});
    else
      same->push_back(i);
  }
  return lines;
}

}  // namespace

// Groups the rows into lines, fills the cells from the first row of each group and leaves wrapping
// and folding to laid_out.
rendered text_report(const dial_report& r) {
  // These flags decide both the headings and the cells. laid_out reads a cell of every row for
  // each column, so a heading without its cell would read past the row's end.
  const bool starts = any_row(r, many_starts), several = r.dial.wheels.size() > 1,
             in_step = any_row(r, comes_round);
  // The series has to be the first column, because laid_out folds that one away, and "thread" is
  // the heading it looks for to place the names.
  std::vector<column> columns = {{"series"}, {"thread"}, {"pitch"}};
  if (starts) columns.push_back({"lead"});
  if (several) columns.push_back({"wheel", true});
  columns.insert(columns.end(), {{"half nut"}, {"marks"}});
  if (in_step) columns.push_back({"in step", true});
  std::vector<std::vector<std::string>> rows, names;
  for (const std::vector<std::size_t>& line : dial_lines(r)) {
    const dial_row& row = r.rows[line.front()];
    // One list of names is added for each line, keeping names and rows the same length, as
    // laid_out pairs them by index.
    names.emplace_back();
    for (std::size_t i : line) names.back().push_back(r.rows[i].thread);
    // The thread cell is left blank because laid_out overwrites it with the wrapped names.
    std::vector<std::string> cells = {row.series, "", describe(row.value)};
    if (starts) cells.push_back(lead_text(row));
    if (several)
      cells.push_back(row.verdict.use == half_nut::on_marks ? std::to_string(row.verdict.wheel)
                                                            : "");
    cells.push_back(half_nut_text(row.verdict));
    cells.push_back(marks_text(row.verdict));
    if (in_step) cells.push_back(in_step_text(row.verdict));
    rows.push_back(std::move(cells));
  }
  // Laid out as chart's table: one line a pitch, the names wrapped.
  const chart_table t = laid_out(columns, rows, names, {});
  rendered out;
  out.out = dial_header(r);
  // t.series is set only when the column was folded and all lines share one series; several folded
  // series stand as lines within t.text instead.
  if (!t.series.empty()) out.out += "series:     " + t.series + "\n";
  out.out += "\n" + t.text;
  if (const std::string notes = dial_notes(r); !notes.empty()) out.out += "\n" + notes;
  return out;
}

// Writes one line for each thread, ungrouped, and always the same ten columns, whatever the rows
// hold.
rendered csv_report(const dial_report& r) {
  rendered out;
  out.out = csv_line({"series", "thread", "pitch", "lead", "wheel", "half_nut", "step", "marks",
                      "in_step_mm", "reverse"});
  for (const dial_row& row : r.rows) {
    const dial_verdict& v = row.verdict;
    // Wheel and step are filled only for a thread closed on marks; otherwise they are blank, so a
    // stray number is not taken for a setting.
    const bool marks = v.use == half_nut::on_marks;
    out.out += csv_line({row.series, row.thread, describe(row.value), lead_text(row),
                         marks ? std::to_string(v.wheel) : "",
                         v.use == half_nut::anywhere ? "anywhere"
                         : marks                     ? "marks"
                                                     : "closed",
                         marks ? std::to_string(v.step) : "", marks_text(v),
                         v.in_step_mm ? amount_text(exactly(*v.in_step_mm)) : "",
                         v.reverse() ? "yes" : "no"});
  }
  return out;
}

}  // namespace frontend
