#include "frontend/commands/buy_command.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "frontend/commands/chart_command.h"

namespace frontend {
namespace {

// For each gear of `bought` (ascending), how many of its tooth count `teeth`
// and the gears before it in `bought` hold.
std::vector<std::size_t> already_held(const std::vector<int>& teeth,
                                      const std::vector<int>& bought) {
  // With teeth {20, 40, 40} and two 40s bought this gives {2, 3}: the second 40 counts the first
  // as held.
  std::vector<std::size_t> held;
  for (auto at = bought.begin(); at != bought.end(); ++at)
    held.push_back(static_cast<std::size_t>(std::count(teeth.begin(), teeth.end(), *at) +
                                            std::count(bought.begin(), at, *at)));
  return held;
}

}  // namespace

command_outcome<buy_report> run_buy(const options& o, const job& j, const search_functions& search,
                                    const progress_fn& progress) {
  command_outcome<buy_report> out;
  buy_report& r = out.value;
  r.setting = setting_of(j, o.pairs, o.fit);
  r.accuracy = o.accuracy.value_or(kChartAccuracy);
  // On a lathe, no candidate below its smallest gear: the profile's, or
  // else the list's.
  int smallest = 0;
  if (j.profile && j.profile->smallest_gear > 0)
    smallest = j.profile->smallest_gear;
  else if (j.profile && !j.too_small.empty())
    smallest = j.too_small.front();  // the list's smallest, though no shaft carries it
  else if (j.profile && !j.teeth.empty())
    smallest = *std::min_element(j.teeth.begin(), j.teeth.end());
  r.from = candidates_begin(o.buy_from, smallest);
  r.to = candidates_end(o.buy_to, r.setting.largest_gear);
  if (r.from > o.buy_to) {
    out.result = status::usage(
        "--candidates " + std::to_string(o.buy_from) + "-" + std::to_string(o.buy_to) +
        ": the lathe takes no gear of fewer than " + std::to_string(smallest) + " teeth");
    return out;
  }
  if (r.from > r.to) {
    out.result = status::usage("--candidates " + std::to_string(o.buy_from) + "-" +
                               std::to_string(o.buy_to) +
                               ": the lathe's gear cover takes no gear of more than " +
                               std::to_string(r.setting.largest_gear) + " teeth");
    return out;
  }
  r.count = o.buy_count;

  const std::vector<chart_thread> threads = chart_threads(o, true);
  r.threads = threads.size();
  bool any_left = o.left, all_left = true;
  for (const chart_thread& t : threads) {
    any_left = any_left || t.left;
    all_left = all_left && t.left;
  }
  r.hand = hand_setting_of(j, all_left && any_left, any_left);
  r.mixed_hands = any_left && !all_left;
  // One list's trains are counted for one hand: a lathe that leaves out the
  // trains that turn the wrong way leaves out others for each hand.
  if (any_left && !all_left && leaves_out_wrong_way(j.hand)) {
    out.result = status::usage(
        "buy counts threads of one hand on a lathe without a tumbler: ask for the left-hand "
        "threads apart (--left)");
    return out;
  }
  if (o.series.empty() && o.threads.empty())
    r.default_series.assign(std::begin(kDefaultChartSeries), std::end(kDefaultChartSeries));
  buy_query q;
  q.teeth = j.teeth;
  q.max_pairs = o.pairs;
  q.accuracy_percent = r.accuracy;
  q.from = r.from;
  q.to = r.to;
  q.count = o.buy_count;
  q.best = o.best;
  for (const chart_thread& t : threads) {
    const outcome<target_ratio> target = chart_target(t, j);
    if (!target) {
      out.result = target.error();
      return out;
    }
    if (!j.box) {
      q.targets.push_back(*target);
      continue;
    }
    // On a gearbox lathe each lever position is one more way to cut it.
    for (const box_position& p : j.box->positions) {
      const target_ratio at = thread_target(t.value, *j.leadscrew, times(j.fixed, p.ratio));
      if (!usable(at)) continue;
      q.targets.push_back(at);
      q.thread_of.push_back(static_cast<std::size_t>(&t - threads.data()));
    }
  }
  // The rules of each list: the job's, on that list's gears. What buy
  // counts (picks within, their pairs and errors) is the same whichever of
  // trains of equal error and pairs is picked, so it leaves out the ranking
  // by room, which would place every one of them.
  // On a lathe without a tumbler, only trains that turn the right way for
  // the threads' hand count, as in find and chart. Each list's rules keep
  // their own job, which its filters refer to.
  const bool left = !threads.empty() && threads.front().left;
  const rules_for_list rules = [&o, &j, left](const std::vector<int>& teeth) {
    auto on = std::make_shared<job>(j);
    on->teeth = teeth;
    split_rules kept = handed_rules(o, *on, left, false);
    if (kept.filter)
      kept.filter = [on, inner = std::move(kept.filter)](train_gears& g) { return inner(g); };
    return kept;
  };
  out.result = searchable_teeth(j.teeth);
  if (!out.result.ok()) return out;
  const buy_result found =
      search.buy ? search.buy(q, rules, progress) : find_gears_to_buy(q, rules, progress);
  if (found.stopped) {
    out.result = status::stop();
    return out;
  }
  r.within_before = found.within_before;
  for (const buy_candidate& c : found.ranked) {
    buy_row& row = r.rows.emplace_back();
    row.rank = r.rows.size();
    row.teeth = c.teeth;
    row.held = already_held(j.teeth, c.teeth);
    row.within = c.within;
    row.pairs_sum = c.pairs_sum;
    row.error_sum = c.error_sum;
    for (std::size_t i : c.gained) row.gained.push_back(threads[i].name);
    row.fewer_pairs = c.fewer_pairs;
    row.nearer = c.nearer;
  }
  return out;
}

}  // namespace frontend
