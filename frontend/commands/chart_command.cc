/*
 * Charts threads: one row for each, filled with the train that cuts it best. chart_threads lists
 * the threads from the options, and run_chart makes all rows, groups them into lines and then
 * fills them in order. A plain lathe's row takes its train from search.pick and then its layout,
 * dial and turning; a gearbox lathe's row goes through pick_row_on_box. The first error or stop
 * ends the run with its status in the result, leaving later rows unfilled. The job must have a
 * leadscrew, which is read unchecked.
 */
#include "frontend/commands/chart_command.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "frontend/commands/box_search.h"
#include "frontend/commands/near_miss.h"
#include "frontend/core/lathe/train_fit.h"
#include "frontend/core/threads/thread_series.h"
#include "util/text.h"

namespace frontend {
namespace {

// Pitches in different units are never the same, even where they measure alike. Exact values are
// compared when both have one, otherwise the plain numbers.
bool same_pitch(const pitch& a, const pitch& b) {
  if (a.unit != b.unit) return false;
  if (a.amount.exact && b.amount.exact) return a.amount.exact_value == b.amount.exact_value;
  return a.amount.value == b.amount.value;
}

// The lines of the table: rows of one series and one pitch together.
std::vector<std::vector<std::size_t>> lines_of(const std::vector<chart_row>& rows) {
  std::vector<std::vector<std::size_t>> lines;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Each row is compared with the first row of each line so far, hand included, and need not
    // stand next to it: if only rows 0 and 3 of four match, the lines are {0, 3}, {1}, {2}.
    auto same = std::find_if(lines.begin(), lines.end(), [&](const std::vector<std::size_t>& l) {
      const chart_row& first = rows[l.front()];
      return first.series == rows[i].series && same_pitch(first.value, rows[i].value) &&
             first.left == rows[i].left;
    });
    if (same == lines.end())
      lines.push_back({i});
    else
      same->push_back(i);
  }
  return lines;
}

// The pick placed as written, for a picture of why it does not fit: the
// axle gear (among the drivers, as the search found them) first, and a
// 1-pair train with the fewest-teeth spare gear as its idler.
train_layout as_written_layout(const job& j, const train& t) {
  // Reads j.profile unchecked, so it is only for a lathe with a profile.
  train_arrangement a;
  a.drivers = t.drivers;
  a.driven = t.driven;
  if (const int axle = j.profile->axle_gear) {
    const auto at = std::find(a.drivers.begin(), a.drivers.end(), axle);
    // Brings the axle gear to the front and keeps the others in order: 30, 40, 60 with axle gear
    // 60 becomes 60, 30, 40.
    if (at != a.drivers.end()) std::rotate(a.drivers.begin(), at, at + 1);
  }
  if (a.driven.size() == 1) {
    const std::vector<int> spare = spare_gears(j.teeth, a.drivers, a.driven);
    if (!spare.empty()) a.idler = spare.front();
  }
  return place_train(*j.profile, a);
}

// Whether `other` is a better pick than `row`'s: within where it is not,
// else fewer pairs, else less error.
bool better_pick(const chart_row& row, const train& other, bool other_within) {
  // Any train beats a row without a pick. After that, with both within, 2 pairs at 0.04% beat 3
  // pairs at 0.01%; a full tie is not better, so the same train found again is no near miss.
  if (!row.pick) return true;
  if (other_within != row.within) return other_within;
  if (other.drivers.size() != row.pick->drivers.size())
    return other.drivers.size() < row.pick->drivers.size();
  return std::fabs(other.error_percent) < std::fabs(row.pick->error_percent);
}

// With --fit, the pick without it when that is better and misses by little.
std::optional<misfit_train> near_miss_for(const chart_row& row, const chart_pick& unfitted,
                                          const job& j) {
  if (!unfitted.pick || !better_pick(row, *unfitted.pick, unfitted.within)) return std::nullopt;
  std::optional<misfit_train> m = near_miss_of(j, *unfitted.pick);
  // near_miss_of is given only the train, so whether it is within comes from the pick.
  if (m) m->within = unfitted.within;
  return m;
}

// A row of a gearbox lathe's chart: the best answer over every position.
status pick_row_on_box(const job& j, const options& o, double accuracy,
                       const search_functions& search, const split_rules& rules,
                       const progress_fn& progress, chart_row& row) {
  // The same product of fixed gearing and box ratio is used for pitch_cut below, so the pitch
  // shown belongs to the position the train was chosen for.
  const box_target_fn aim = [&](const quantity& fixed_and_box) {
    return thread_target(row.value, *j.leadscrew, fixed_and_box);
  };
  box_found found = pick_on_box(j, aim, o.pairs, accuracy, search, progress, rules);
  if (found.stopped) return status::stop();
  // No answer is not a failure: the row stays without a pick and the chart goes on.
  if (found.answers.empty()) return status::done();
  const box_answer& a = found.answers.front();
  row.box = setting_of_answer(j, a);
  row.within = a.within;
  // Copied, not moved, because the pitch and the dial below still read the answer's train.
  row.pick = a.value;
  row.pitch_cut = pitch_cut(train_ratio(a.value.drivers, a.value.driven), row.value.unit,
                            *j.leadscrew, times(j.fixed, j.box->positions[a.position].ratio));
  row.dial = dial_of_answer(j, a, row.value.unit);
  return status::done();
}

}  // namespace

std::vector<chart_thread> chart_threads(const options& o, bool defaults) {
  std::vector<std::string> series = o.series;
  // The default series stand in only when neither series nor own threads are given, so own threads
  // alone are charted alone.
  if (defaults && o.series.empty() && o.threads.empty())
    series.assign(std::begin(kDefaultChartSeries), std::end(kDefaultChartSeries));
  std::vector<chart_thread> threads;
  // A name that find_series does not know adds no threads.
  for (const std::string& name : series)
    if (const thread_series* s = find_series(name))
      for (const series_thread& t : s->threads)
        threads.push_back({name, std::string(t.name), read_pitch(t.pitch).value, o.left});
  // The series name "threads" marks the user's own threads; chart_target goes by it to word its
  // error. Either the option for all or the thread's own mark makes it left-hand.
  for (const own_thread& t : o.threads)
    threads.push_back({"threads", t.text, t.value, o.left || t.left});
  return threads;
}

outcome<target_ratio> chart_target(const chart_thread& t, const job& j) {
  const target_ratio target = thread_target(t.value, *j.leadscrew, j.fixed);
  if (usable(target)) return target;
  // An own thread out of range is reported under the option that gave it; for a thread of a series
  // the leadscrew is named instead, as the user did not write the pitch.
  return status::usage(t.series == "threads"
                           ? "--threads " + util::quoted(t.name) + ": the ratio is out of range"
                           : "--leadscrew \"" + compact_pitch(*j.leadscrew) + "\": the ratio for " +
                                 t.name + " is out of range");
}

command_outcome<chart_report> run_chart(const options& o, const job& j,
                                        const search_functions& search,
                                        const progress_fn& progress) {
  command_outcome<chart_report> out;
  chart_report& r = out.value;
  r.setting = setting_of(j, o.pairs, o.fit);
  r.accuracy = o.accuracy.value_or(kChartAccuracy);
  r.placed = j.profile.has_value();
  // Fitting needs a profile to place trains on; without one the option has no effect here.
  r.fit = r.placed && o.fit;
  r.profile = j.profile;
  r.teeth = j.teeth;
  if (o.series.empty() && o.threads.empty())
    r.default_series.assign(std::begin(kDefaultChartSeries), std::end(kDefaultChartSeries));
  r.wide = o.wide;
  r.box = j.box.has_value();
  r.title = o.title ? *o.title : j.gear_list_title;
  r.date = j.date;
  for (chart_thread& t : chart_threads(o, true)) {
    chart_row& row = r.rows.emplace_back();
    row.series = std::move(t.series);
    row.thread = std::move(t.name);
    row.value = t.value;
    row.left = t.left;
  }
  r.dial = j.dial;
  // Lines hold indices into the rows, so they are made once the rows are all there and their order
  // must not change afterwards.
  r.lines = lines_of(r.rows);

  const double rows = static_cast<double>(r.rows.size());
  bool any_left = o.left;
  for (const chart_row& row : r.rows) any_left = any_left || row.left;
  r.hand = hand_setting_of(j, o.left, any_left);
  // The rules for each hand: on a lathe without a tumbler, trains that turn
  // the wrong way for it are left out.
  const split_rules right_rules = handed_rules(o, j, false), left_rules = handed_rules(o, j, true);
  // Made once for all rows, though only the second search under --fit uses them.
  const split_rules unfitted_rules = rules_without_fit(o, j);
  const std::vector<int> unfitted_gears = unfitted_teeth(j);
  for (size_t i = 0; i < r.rows.size(); ++i) {
    chart_row& row = r.rows[i];
    // The hand is not passed on, since the target does not depend on it.
    const outcome<target_ratio> aimed = chart_target({row.series, row.thread, row.value}, j);
    if (!aimed) {
      out.result = aimed.error();
      return out;
    }
    const target_ratio& target = *aimed;
    out.result = searchable_teeth(j.teeth);
    if (!out.result.ok()) return out;
    progress_fn row_progress = [&](double share) {
      // Spreads the run evenly over the rows: half way through index 3 of 12 is 3.5 / 12, about
      // 0.29.
      return progress && progress((static_cast<double>(i) + share) / rows);
    };
    const split_rules& rules = row.left ? left_rules : right_rules;
    if (j.box) {
      out.result = pick_row_on_box(j, o, r.accuracy, search, rules, row_progress, row);
      if (!out.result.ok()) return out;
      // A gearbox row is finished here: it gets no layout, turning, misfit picture or near miss.
      continue;
    }
    chart_pick pick = search.pick(j.teeth, target, o.pairs, r.accuracy, row_progress, rules);
    if (pick.stopped) {
      out.result = status::stop();
      return out;
    }
    row.within = pick.within;
    row.pick = std::move(pick.pick);
    if (row.pick) {
      row.pitch_cut = pitch_cut(train_ratio(row.pick->drivers, row.pick->driven), row.value.unit,
                                *j.leadscrew, j.fixed);
      // The layout comes first: the turning is worked out from it, and its absence is what calls
      // for the misfit picture.
      row.layout = layout_of(j, *row.pick, row.left);
      row.dial = dial_of_train(j, *row.pick, row.value.unit);
      if (r.hand) row.turn = turning_on(j, *row.pick, row.layout, row.left);
      // A pick that cannot be placed stays in the row, with a layout of it as written to show why.
      if (j.profile && !row.layout) row.misfit = as_written_layout(j, *row.pick);
    }
    if (r.fit) {
      // Searched again with the gears and rules that ignore the fit. The progress is empty, since
      // its shares would start again from the beginning of the row.
      const chart_pick unfitted =
          search.pick(unfitted_gears, target, o.pairs, r.accuracy, progress_fn(), unfitted_rules);
      if (unfitted.stopped) {
        out.result = status::stop();
        return out;
      }
      // Needs the row's pick and within already set. A row left without a pick can still get a
      // near miss, as any train is better than none.
      row.near_miss = near_miss_for(row, unfitted, j);
    }
  }
  return out;
}

}  // namespace frontend
