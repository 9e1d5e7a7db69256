/*
 * Gathers the rows first, the single thread ahead of the charted ones, then judges them all in one
 * closing pass against the same dial and leadscrew.
 */
#include "frontend/commands/dial_command.h"

#include <iterator>

#include "frontend/commands/chart_command.h"
#include "frontend/core/dial/dial_rule.h"

namespace frontend {

command_outcome<dial_report> run_dial(const options& o, const job& j) {
  command_outcome<dial_report> out;
  dial_report& r = out.value;
  r.leadscrew = *j.leadscrew;
  r.dial = *j.dial;
  if (o.thread) {
    dial_row& row = r.rows.emplace_back();
    row.series = "thread";
    row.thread = o.thread_name.empty() ? compact_pitch(*o.thread) : o.thread_name;
    row.value = *o.thread;
    // A count of zero or less is taken as a single start.
    row.starts = o.starts > 0 ? o.starts : 1;
  }
  const bool defaults = !o.thread && o.series.empty() && o.threads.empty();
  if (defaults)
    r.default_series.assign(std::begin(kDefaultChartSeries), std::end(kDefaultChartSeries));
  // False with a single thread given, so that thread alone yields one row, without the default
  // series behind it.
  for (chart_thread& t : chart_threads(o, !o.thread)) {
    dial_row& row = r.rows.emplace_back();
    row.series = std::move(t.series);
    row.thread = std::move(t.name);
    row.value = t.value;
  }
  // Judged by lead, not pitch: two starts of 1.5 mm pitch count as 3 mm.
  for (dial_row& row : r.rows)
    row.verdict = dial_verdict_for(r.dial, r.leadscrew, lead_of(row.value, row.starts));
  return out;
}

}  // namespace frontend
