/*
 * Picks a gear train for each chosen thread from the job's gears and works out the pitch that
 * train cuts. The rows are first laid out with only series, name and pitch; run_chart then takes
 * them in order, turns each pitch into a target ratio and searches once per row. An unusable ratio
 * or a stopped search ends the run at that row, with the reason in out.result.
 */
#include "frontend/report/chart_command.h"

#include "frontend/core/thread_series.h"

namespace frontend {
namespace {

// The threads of the chart, its rows still without their picks.
std::vector<chart_row> threads_of(const options& o) {
  std::vector<chart_row> rows;
  for (const std::string& name : o.series) {
    const thread_series* s = find_series(name);
    // A name that find_series does not find adds no rows and raises no error here.
    if (!s) continue;
    for (const series_thread& t : s->threads) {
      chart_row& row = rows.emplace_back();
      row.series = name;
      row.thread = t.name;
      row.value = read_pitch(t.pitch).value;
    }
  }
  for (const own_thread& t : o.threads) {
    chart_row& row = rows.emplace_back();
    row.series = "threads";
    row.thread = t.text;
    row.value = t.value;
  }
  return rows;
}

}  // namespace

command_outcome<chart_report> run_chart(const options& o, const job& j,
                                        const search_functions& search,
                                        const progress_fn& progress) {
  command_outcome<chart_report> out;
  chart_report& r = out.value;
  r.setting = {j.teeth.size(), o.pairs, j.leadscrew, j.fixed};
  r.accuracy = o.accuracy.value_or(kChartAccuracy);
  r.placed = j.profile.has_value();
  r.rows = threads_of(o);

  const double rows = static_cast<double>(r.rows.size());
  // The gears stay the same from row to row, so one set of rules serves the whole loop.
  const split_rules rules = search_rules(o, j);
  for (size_t i = 0; i < r.rows.size(); ++i) {
    chart_row& row = r.rows[i];
    const target_ratio target = thread_target(row.value, *j.leadscrew, j.fixed);
    if (!usable(target)) {
      out.result = status::usage(row.series == "threads"
                                     ? "--threads \"" + row.thread + "\": the ratio is out of range"
                                     : "--leadscrew \"" + compact_pitch(*j.leadscrew) +
                                           "\": the ratio for " + row.thread + " is out of range");
      return out;
    }
    // Maps a row's share onto the whole chart: half way through the third of four rows gives (2 +
    // 0.5) / 4 = 0.625. Without a callback it returns false.
    progress_fn row_progress = [&](double share) {
      return progress && progress((static_cast<double>(i) + share) / rows);
    };
    chart_pick pick = search.pick(j.teeth, target, o.pairs, r.accuracy, row_progress, rules);
    if (pick.stopped) {
      out.result = status::stop();
      return out;
    }
    row.within = pick.within;
    row.pick = std::move(pick.pick);
    if (row.pick) {
      // Computed from the picked train's own gears, not from the target, so it includes the
      // train's error.
      row.pitch_cut = pitch_cut(train_ratio(row.pick->drivers, row.pick->driven), row.value.unit,
                                *j.leadscrew, j.fixed);
      row.layout = layout_of(j, *row.pick);
    }
  }
  return out;
}

}  // namespace frontend
