/*
 * Flattens the chosen series and the user's own threads into one list, asks the search for one
 * train per entry, then writes the result as CSV or as a table. Two vectors run side by side:
 * picks[i] belongs to list[i], and both writers rely on that. All searching ends before any output
 * is written, so an unusable ratio or a stopped search leaves the output text empty instead of
 * half a chart.
 */
#include "lathe/chart_command.h"

#include "lathe/csv.h"
#include "lathe/text_table.h"
#include "lathe/thread_series.h"
#include "lathe/train_text.h"

namespace lathe {
namespace {

// One thread of the chart.
struct chart_thread {
  std::string series;
  std::string name;
  pitch value;
};

// A series name that find_series does not know is passed over without a message. Own threads get
// the series name "threads", which run_chart tests later to choose its error text.
std::vector<chart_thread> threads_of(const options& o) {
  std::vector<chart_thread> list;
  for (const std::string& name : o.series) {
    const thread_series* s = find_series(name);
    if (!s) continue;
    for (const series_thread& t : s->threads)
      list.push_back({name, std::string(t.name), read_pitch(t.pitch).value});
  }
  for (const own_thread& t : o.threads) list.push_back({"threads", t.text, t.value});
  return list;
}

// An inexact quantity never counts as one, however near it is, so its "fixed:" line is still
// shown.
bool is_one(const quantity& q) { return q.exact && q.exact_value == fraction{1, 1}; }

}  // namespace

command_result run_chart(const options& o, const job& j, const search_functions& search,
                         const progress_fn& progress) {
  command_result r;
  const double accuracy = o.accuracy.value_or(kChartAccuracy);
  const std::vector<chart_thread> list = threads_of(o);

  std::vector<chart_pick> picks;
  for (size_t i = 0; i < list.size(); ++i) {
    const target_ratio target = thread_target(list[i].value, *j.leadscrew, j.fixed);
    // Checked before the search is called; one thread with an unusable ratio ends the whole chart.
    if (!usable(target)) {
      r.error = list[i].series == "threads"
                    ? "--threads \"" + list[i].name + "\": the ratio is out of range"
                    : "--leadscrew \"" + compact_pitch(*j.leadscrew) + "\": the ratio for " +
                          list[i].name + " is out of range";
      return r;
    }
    const double rows = static_cast<double>(list.size());
    progress_fn row_progress = [&](double share) {
      // Turns the share of one search into the share of the chart: with 4 threads, half way
      // through the second gives (1 + 0.5) / 4 = 0.375. Without a progress function it answers
      // true, since false would stop the search.
      return !progress || progress((static_cast<double>(i) + share) / rows);
    };
    chart_pick pick = search.pick(j.teeth, target, o.pairs, accuracy, row_progress);
    if (pick.stopped) {
      r.stopped = true;
      return r;
    }
    picks.push_back(std::move(pick));
  }

  auto cut = [&](const chart_thread& t, const train& p) {
    return pitch_cut(p.ratio, t.value.unit, *j.leadscrew, j.fixed);
  };

  if (o.csv) {
    r.out = csv_line({"series", "thread", "pitch", "pairs", "drivers", "driven", "train", "ratio",
                      "achieved", "error_percent", "within"});
    for (size_t i = 0; i < list.size(); ++i) {
      const chart_thread& t = list[i];
      std::vector<std::string> fields = {t.series, t.name, compact_pitch(t.value)};
      if (const auto& p = picks[i].pick) {
        fields.insert(fields.end(), {std::to_string(p->drivers.size()), teeth_text(p->drivers),
                                     teeth_text(p->driven), train_text(*p), full_number(p->ratio),
                                     full_number(cut(t, *p)), csv_error(*p)});
      } else {
        // Seven blanks stand in for the seven train fields, so the row keeps the header's eleven:
        // three before, seven here, one after.
        fields.insert(fields.end(), 7, "");
      }
      fields.push_back(picks[i].within ? "yes" : "no");
      r.out += csv_line(fields);
    }
    return r;
  }

  r.out = "leadscrew:  " + describe(*j.leadscrew) + "\n";
  if (!is_one(j.fixed)) r.out += "fixed:      " + amount_text(j.fixed) + "\n";
  r.out += "gears:      " + std::to_string(j.teeth.size()) + ", " + trains_of(o.pairs) + "\n";
  r.out += "accuracy:   " + short_number(accuracy, 6) +
           " %: the fewest pairs within it, else the nearest train\n\n";
  const std::vector<column> columns = {{"series"},      {"thread"}, {"pitch"},       {"train"},
                                       {"drivers"},     {"driven"}, {"ratio", true}, {"cuts", true},
                                       {"error", true}, {"within"}};
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 0; i < list.size(); ++i) {
    const chart_thread& t = list[i];
    std::vector<std::string> row = {t.series, t.name, describe(t.value)};
    if (const auto& p = picks[i].pick) {
      row.insert(row.end(), {train_text(*p), teeth_text(p->drivers), teeth_text(p->driven),
                             short_number(p->ratio, 10), table_pitch(cut(t, *p), t.value.unit),
                             table_error(*p)});
    } else {
      // Six cells again, as for a train, to fill the ten columns.
      row.insert(row.end(), {"-", "", "", "", "", ""});
    }
    row.push_back(picks[i].within ? "yes" : "no");
    rows.push_back(std::move(row));
  }
  r.out += aligned_table(columns, rows);
  return r;
}

}  // namespace lathe
