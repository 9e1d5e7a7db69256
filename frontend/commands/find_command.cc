#include "frontend/commands/find_command.h"

#include <cmath>

namespace frontend {
namespace {

std::string out_of_range(const options& o) {
  return o.thread ? "--thread \"" + o.thread_text + "\": the ratio is out of range"
                  : "--ratio \"" + o.ratio_text + "\": the ratio is out of range";
}

}  // namespace

target_ratio find_target(const options& o, const job& j) {
  if (o.thread) return thread_target(lead_of(*o.thread, o.starts), *j.leadscrew, j.fixed);
  return ratio_target(*o.ratio, j.fixed);
}

command_outcome<find_report> run_find(const options& o, const job& j,
                                      const search_functions& search, const progress_fn& progress) {
  command_outcome<find_report> out;
  find_report& r = out.value;
  r.setting = setting_of(j, o.pairs, o.fit);
  r.thread = o.thread;
  r.thread_name = o.thread_name;
  r.starts = o.starts;
  r.ratio = o.ratio;
  r.accuracy = o.accuracy;
  r.placed = j.profile.has_value();
  r.target = find_target(o, j);
  if (!usable(r.target)) {
    out.result = status::usage(out_of_range(o));
    return out;
  }
  split_query query;
  query.max_pairs = o.pairs;
  query.best = o.best;
  out.result = searchable_teeth(j.teeth);
  if (!out.result.ok()) return out;
  split_result found = search.find(j.teeth, r.target, query, progress, search_rules(o, j));
  if (found.stopped) {
    out.result = status::stop();
    return out;
  }
  // A target so small that a train's error outgrows a double.
  for (const train& t : found.trains)
    if (!std::isfinite(t.error_percent)) {
      out.result = status::usage(out_of_range(o));
      return out;
    }

  for (train& t : found.trains)
    if (!o.accuracy || within(t, *o.accuracy))
      r.rows.push_back({0, std::move(t), std::nullopt, std::nullopt});
  if (r.rows.empty() && !found.trains.empty()) {
    r.none_within = true;
    r.rows.push_back({0, std::move(found.trains.front()), std::nullopt, std::nullopt});
  }
  for (size_t i = 0; i < r.rows.size(); ++i) {
    find_row& row = r.rows[i];
    row.rank = i + 1;
    // What one start's pitch comes to: the lead cut over the starts.
    if (o.thread)
      row.pitch_cut =
          pitch_cut(train_ratio(row.value.drivers, row.value.driven), o.thread->unit, *j.leadscrew,
                    over(j.fixed, exactly(fraction{static_cast<fraction_term>(o.starts), 1})));
    row.layout = layout_of(j, row.value);
  }
  return out;
}

}  // namespace frontend
