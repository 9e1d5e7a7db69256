/*
 * Works out the target ratio, has the search rank trains for it, filters them by the accuracy
 * asked for and writes the rest as CSV or as a table. The search is not told the accuracy: it
 * returns its best trains first, and the filter then only shortens that list. An unusable target
 * or a stopped search returns before any output is written. The target is either a thread, which
 * brings in the leadscrew and a pitch column, or a plain ratio, which has neither.
 */
#include "lathe/find_command.h"

#include <cmath>

#include "lathe/csv.h"
#include "lathe/text_table.h"
#include "lathe/train_text.h"

namespace lathe {
namespace {

bool is_one(const quantity& q) { return q.exact && q.exact_value == fraction{1, 1}; }

// The header lines of the table: the target, the leadscrew, the fixed
// gearing, the ratio the change gears must give and the filter.
std::string header(const options& o, const job& j, const target_ratio& t) {
  std::string s;
  if (o.thread) {
    s += "target:     thread " + describe(*o.thread) + "\n";
    s += "leadscrew:  " + describe(*j.leadscrew) + "\n";
  } else {
    s += "target:     ratio " + amount_text(*o.ratio) + "\n";
  }
  if (!is_one(j.fixed)) s += "fixed:      " + amount_text(j.fixed) + "\n";
  s += "ratio:      ";
  if (t.exact) {
    const std::string f = to_text(fraction{t.num, t.den});
    const std::string d = short_number(t.value, 10);
    // When the fraction and the decimal read the same, the number is shown once.
    s += f == d ? f : f + " = " + d;
  } else {
    s += short_number(t.value, 10) + " (not exact)";
  }
  s += "\n";
  s += "gears:      " + std::to_string(j.teeth.size()) + ", " + trains_of(o.pairs) + "\n";
  if (o.accuracy) s += "accuracy:   " + short_number(*o.accuracy, 6) + " %\n";
  return s;
}

// The error is signed, so its size is compared: -0.05 is within 0.1. An exact train passes
// whatever the accuracy.
bool within(const train& t, double accuracy) {
  return t.exact || std::fabs(t.error_percent) <= accuracy;
}

}  // namespace

// A thread takes precedence when both are set. Without one, the ratio is read unchecked, so the
// caller must have set one of the two.
target_ratio find_target(const options& o, const job& j) {
  if (o.thread) return thread_target(*o.thread, *j.leadscrew, j.fixed);
  return ratio_target(*o.ratio, j.fixed);
}

command_result run_find(const options& o, const job& j, const search_functions& search,
                        const progress_fn& progress) {
  command_result r;
  const target_ratio target = find_target(o, j);
  if (!usable(target)) {
    r.error = o.thread ? "--thread \"" + o.thread_text + "\": the ratio is out of range"
                       : "--ratio \"" + o.ratio_text + "\": the ratio is out of range";
    return r;
  }
  split_query query;
  query.max_pairs = o.pairs;
  query.best = o.best;
  split_result found = search.find(j.teeth, target, query, progress);
  if (found.stopped) {
    r.stopped = true;
    return r;
  }

  std::vector<train> shown;
  bool none_within = false;
  for (const train& t : found.trains)
    if (!o.accuracy || within(t, *o.accuracy)) shown.push_back(t);
  // The search ranks by size of error, so the first train is the nearest. With accuracy 0.01 and
  // errors of 0.02 and 0.05, both are filtered out and the first is put back. This happens only
  // when an accuracy was given, which is why the messages below may read it unchecked.
  if (shown.empty() && !found.trains.empty()) {
    none_within = true;
    shown.push_back(found.trains.front());
  }

  // Call this only for a thread target, as it reads both the thread and the leadscrew.
  auto pitch_of = [&](const train& t) {
    return pitch_cut(t.ratio, o.thread->unit, *j.leadscrew, j.fixed);
  };

  if (o.csv) {
    r.out = csv_line(
        {"rank", "pairs", "drivers", "driven", "train", "ratio", "pitch", "error_percent"});
    for (size_t i = 0; i < shown.size(); ++i) {
      const train& t = shown[i];
      r.out +=
          csv_line({std::to_string(i + 1), std::to_string(t.drivers.size()), teeth_text(t.drivers),
                    teeth_text(t.driven), train_text(t), full_number(t.ratio),
                    o.thread ? full_number(pitch_of(t)) : "", csv_error(t)});
    }
    // The remark goes into the notes, so the CSV output holds nothing but records.
    if (none_within)
      r.notes = "toothset: no train is within " + short_number(*o.accuracy, 6) +
                " %; the nearest is shown\n";
    return r;
  }

  r.out = header(o, j, target) + "\n";
  // Empty here means the search found no train at all, because the fallback above refills a list
  // that the filter emptied.
  if (shown.empty()) {
    r.out += "No train can be made from these gears.\n";
    return r;
  }
  if (none_within)
    r.out += "No train is within " + short_number(*o.accuracy, 6) + " %; the nearest:\n\n";
  std::vector<column> columns = {
      {"rank", true}, {"train"}, {"drivers"}, {"driven"}, {"ratio", true}};
  if (o.thread) columns.push_back({"pitch", true});
  columns.push_back({"error", true});
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 0; i < shown.size(); ++i) {
    const train& t = shown[i];
    std::vector<std::string> row = {std::to_string(i + 1), train_text(t), teeth_text(t.drivers),
                                    teeth_text(t.driven), short_number(t.ratio, 10)};
    // Must follow the same condition and position as the pitch column above, or the cells shift
    // against their headings.
    if (o.thread) row.push_back(table_pitch(pitch_of(t), o.thread->unit));
    row.push_back(table_error(t));
    rows.push_back(std::move(row));
  }
  r.out += aligned_table(columns, rows);
  return r;
}

}  // namespace lathe
