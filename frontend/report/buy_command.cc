/*
 * Looks for gears whose purchase would bring more of the chosen threads within the accuracy, and
 * reports them ranked. The series and own pitches become one flat list, each entry becomes a
 * target ratio, and the search gets all the targets at once. Its answer names threads by position,
 * so the thread list and the target list must keep the same order and length until the rows are
 * filled.
 */
#include "frontend/report/buy_command.h"

#include "frontend/core/thread_series.h"
#include "frontend/report/chart_command.h"

namespace frontend {
namespace {

// A thread of the chart: its series, its name and its pitch.
struct named_thread {
  std::string series;
  std::string name;
  pitch value;
};

// The threads in chart order: the series as given, then the own pitches.
std::vector<named_thread> threads_of(const options& o) {
  std::vector<named_thread> threads;
  for (const std::string& name : o.series)
    if (const thread_series* s = find_series(name))
      for (const series_thread& t : s->threads)
        threads.push_back({name, std::string(t.name), read_pitch(t.pitch).value});
  // run_buy tests for the tag "threads" to choose its error text, so the two must change together.
  for (const own_thread& t : o.threads) threads.push_back({"threads", t.text, t.value});
  return threads;
}

}  // namespace

command_outcome<buy_report> run_buy(const options& o, const job& j, const search_functions& search,
                                    const progress_fn& progress) {
  command_outcome<buy_report> out;
  buy_report& r = out.value;
  r.setting = {j.teeth.size(), o.pairs, j.leadscrew, j.fixed};
  r.accuracy = o.accuracy.value_or(kChartAccuracy);
  r.from = o.buy_from;
  r.to = o.buy_to;
  r.count = o.buy_count;
  r.fit = o.fit;

  const std::vector<named_thread> threads = threads_of(o);
  r.threads = threads.size();
  buy_query q;
  q.teeth = j.teeth;
  q.max_pairs = o.pairs;
  q.accuracy_percent = r.accuracy;
  q.from = o.buy_from;
  q.to = o.buy_to;
  q.count = o.buy_count;
  q.best = o.best;
  for (const named_thread& t : threads) {
    const target_ratio target = thread_target(t.value, *j.leadscrew, j.fixed);
    if (!usable(target)) {
      // One unusable ratio refuses the whole run before the search starts.
      out.result = status::usage(t.series == "threads"
                                     ? "--threads \"" + t.name + "\": the ratio is out of range"
                                     : "--leadscrew \"" + compact_pitch(*j.leadscrew) +
                                           "\": the ratio for " + t.name + " is out of range");
      return out;
    }
    q.targets.push_back(target);
  }
  // The rules of each list: the job's, on that list's gears.
  const rules_for_list rules = [&o, &j](const std::vector<int>& teeth) {
    // The gears are replaced in a copy, so the job keeps its own. The lambda holds o and j by
    // reference and must not outlive this call.
    job on = j;
    on.teeth = teeth;
    return search_rules(o, on);
  };
  const buy_result found =
      search.buy ? search.buy(q, rules, progress) : find_gears_to_buy(q, rules, progress);
  if (found.stopped) {
    out.result = status::stop();
    return out;
  }
  r.within_before = found.within_before;
  for (const buy_candidate& c : found.ranked) {
    buy_row& row = r.rows.emplace_back();
    // Taken after the row is added, so ranks start at 1.
    row.rank = r.rows.size();
    row.teeth = c.teeth;
    row.within = c.within;
    row.pairs_sum = c.pairs_sum;
    row.error_sum = c.error_sum;
    // Each i is a position in q.targets, and so in threads: after two series threads, 2 names the
    // first own pitch.
    for (std::size_t i : c.gained) row.gained.push_back(threads[i].name);
  }
  return out;
}

}  // namespace frontend
