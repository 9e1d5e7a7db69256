#include "frontend/commands/find_command.h"

#include <algorithm>
#include <cmath>

#include "frontend/commands/box_search.h"
#include "frontend/commands/near_miss.h"
#include "frontend/core/lathe/written_train.h"
#include "util/text.h"

namespace frontend {
namespace {

std::string out_of_range(const options& o) {
  return o.thread ? "--thread " + util::quoted(o.thread_text) + ": the ratio is out of range"
                  : "--ratio " + util::quoted(o.ratio_text) + ": the ratio is out of range";
}

// Compares the lists in order, so the same gears listed in another order count as a different
// train.
bool same_gears(const train& a, const train& b) {
  return a.drivers == b.drivers && a.driven == b.driven;
}

// With --fit, what the fit cost: the first train without it, when it is
// not the first shown and misses by little, or when nothing fits at all.
void note_what_the_fit_costs(const options& o, const job& j, const search_functions& search,
                             find_report& r) {
  if (!o.fit || !j.profile) return;
  split_query query;
  query.max_pairs = o.pairs;
  query.best = 1;
  const split_result found =
      search.find(unfitted_teeth(j), r.target, query, progress_fn(), rules_without_fit(o, j));
  if (found.stopped || found.trains.empty()) return;
  const train& first = found.trains.front();
  if (r.rows.empty()) {
    r.nearest_misfit = misfit_of(j, first);
  } else if (!same_gears(first, r.rows.front().value)) {
    // Where no train that fits is within the accuracy, the one that would
    // be is named whatever it misses by.
    const bool only_within = r.none_within && o.accuracy && within(first, *o.accuracy);
    r.near_miss = only_within ? misfit_of(j, first) : near_miss_of(j, first);
  }
}

// find on a gearbox lathe: the best answers over every lever position.
void find_on_box_lathe(const options& o, const job& j, const search_functions& search,
                       const progress_fn& progress, command_outcome<find_report>& out) {
  find_report& r = out.value;
  r.box = true;
  // Without --accuracy, as find ranks by error, only an exact answer comes
  // before a nearer one for fewer gears changed.
  const double accuracy = o.accuracy.value_or(0.0);
  const box_target_fn aim = [&](const quantity& fixed_and_box) {
    job at = {};
    at.leadscrew = j.leadscrew;
    at.fixed = fixed_and_box;
    return find_target(o, at);
  };
  box_found found =
      find_on_box(j, aim, o.pairs, o.best, accuracy, search, progress, search_rules(o, j));
  if (found.stopped) {
    out.result = status::stop();
    return;
  }
  // A target so small that an answer's error outgrows a double.
  for (const box_answer& a : found.answers)
    if (!std::isfinite(a.value.error_percent)) {
      out.result = status::usage(out_of_range(o));
      return;
    }
  const auto row_of = [&](const box_answer& a) {
    find_row row;
    row.box = setting_of_answer(j, a);
    row.value = a.value;
    // What one start's pitch comes to through the box at that position.
    if (o.thread)
      row.pitch_cut =
          pitch_cut(train_ratio(row.value.drivers, row.value.driven), o.thread->unit, *j.leadscrew,
                    over(times(j.fixed, j.box->positions[a.position].ratio),
                         exactly(fraction{static_cast<fraction_term>(o.starts), 1})));
    row.layout = layout_of(j, row.value);
    // Placed on the banjo, the train is written as it goes on.
    if (row.layout) row.box->train = arrangement_text(row.layout->arrangement);
    if (o.thread) row.dial = dial_of_answer(j, a, o.thread->unit);
    return row;
  };
  for (const box_answer& a : found.answers)
    if (!o.accuracy || a.within) r.rows.push_back(row_of(a));
  if (r.rows.empty() && !found.answers.empty()) {
    r.none_within = true;
    r.rows.push_back(row_of(found.answers.front()));
  }
  for (size_t i = 0; i < r.rows.size(); ++i) r.rows[i].rank = i + 1;
}

}  // namespace

target_ratio find_target(const options& o, const job& j) {
  // One of thread and ratio must be set, and a thread needs the leadscrew: none of them is checked
  // here.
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
  r.hand = hand_setting_of(j, o.left, o.left);
  if (o.thread && j.dial)
    r.dial = dial_verdict_for(*j.dial, *j.leadscrew, lead_of(*o.thread, o.starts));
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
  if (j.box) {
    find_on_box_lathe(o, j, search, progress, out);
    if (j.profile) r.studs = j.profile->studs;
    return out;
  }
  split_result found = search.find(j.teeth, r.target, query, progress, handed_rules(o, j, o.left));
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
      r.rows.push_back({0, std::move(t), std::nullopt, std::nullopt, std::nullopt, std::nullopt});
  if (r.rows.empty() && !found.trains.empty()) {
    r.none_within = true;
    r.rows.push_back({0, std::move(found.trains.front()), std::nullopt, std::nullopt, std::nullopt,
                      std::nullopt});
  }
  for (size_t i = 0; i < r.rows.size(); ++i) {
    find_row& row = r.rows[i];
    row.rank = i + 1;
    // What one start's pitch comes to: the lead cut over the starts.
    if (o.thread)
      row.pitch_cut =
          pitch_cut(train_ratio(row.value.drivers, row.value.driven), o.thread->unit, *j.leadscrew,
                    over(j.fixed, exactly(fraction{static_cast<fraction_term>(o.starts), 1})));
    row.layout = layout_of(j, row.value, o.left);
    if (o.thread) row.dial = dial_of_train(j, row.value, o.thread->unit);
    row.turn = turning_on(j, row.value, row.layout, o.left);
  }
  if (j.profile) r.studs = j.profile->studs;
  // The best of many trains may be +131.5 % off: without -a nothing says
  // that no accuracy left out the rest.
  if (!o.accuracy && !r.rows.empty() &&
      std::fabs(r.rows.front().value.error_percent) > kFarWithoutAccuracy)
    r.far_without_accuracy = std::fabs(r.rows.front().value.error_percent);
  note_what_the_fit_costs(o, j, search, r);
  return out;
}

}  // namespace frontend
