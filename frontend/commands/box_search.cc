/*
 * Pairs each usable lever position of a gearbox with change-gear trains and ranks the pairs
 * together. over_positions does the work: it turns a position into a target, takes trains from a
 * callback, adds the standard gears and their one-gear changes, then sorts and cuts the list.
 * find_on_box and pick_on_box differ in the callback and in how many answers they keep.
 * setting_of_answer and dial_of_answer look an answer's position up by index, so they need the job
 * it was found with. All of this reads j.box without a check, so the job must have one.
 */
#include "frontend/commands/box_search.h"

#include <algorithm>
#include <cmath>

#include "frontend/core/lathe/written_train.h"
#include "frontend/core/split/train_rank.h"

namespace frontend {
namespace {

// Compares the lists element by element, so both trains must hold their gears in the same order;
// scored sorts its own.
bool same_gears(const train& a, const train& b) {
  return a.drivers == b.drivers && a.driven == b.driven;
}

// Whether the gears `want` are all among `teeth`, as many as they stand.
bool at_hand(const std::vector<int>& teeth, std::vector<int> want) {
  // std::includes needs both ranges ascending, so the gear list must come sorted. It counts
  // repeats: two 40s wanted need two 40s in the list.
  std::sort(want.begin(), want.end());
  return std::includes(teeth.begin(), teeth.end(), want.begin(), want.end());
}

// The train of `drivers` over `driven` scored against `target`, when the
// gears are at hand and the rules keep it.
std::optional<train> scored(const job& j, std::vector<int> drivers, std::vector<int> driven,
                            const target_ratio& target, const split_rules& rules) {
  std::sort(drivers.begin(), drivers.end());
  std::sort(driven.begin(), driven.end());
  // Checked before the copies into train_gears below, which have no bound of their own.
  if (drivers.empty() || drivers.size() != driven.size() ||
      drivers.size() > static_cast<std::size_t>(common::kMaxPairs))
    return std::nullopt;
  // A single pair of equal gears is a plain 1:1 and is kept only where the rules allow it.
  if (drivers.size() == 1 && drivers == driven && !rules.equal_pair) return std::nullopt;
  std::vector<int> all = drivers;
  all.insert(all.end(), driven.begin(), driven.end());
  if (!at_hand(j.teeth, all)) return std::nullopt;
  train_gears g;
  g.pairs = static_cast<int>(drivers.size());
  std::copy(drivers.begin(), drivers.end(), g.drivers.begin());
  std::copy(driven.begin(), driven.end(), g.driven.begin());
  // The filter takes the gears by reference and may change them, so the score below reads g and
  // not the sorted lists.
  if (rules.filter && !rules.filter(g)) return std::nullopt;
  const rank_target rt = make_rank_target(target);
  scored_train s = score_train(rt, g.drivers.data(), g.driven.data(), g.pairs);
  if (rt.exact) settle_error(rt, s);
  return to_train(rt, s);
}

// The standard gears, and each of them changed for another gear of the list.
std::vector<train> standard_and_one_changed(const job& j, const target_ratio& target,
                                            const split_rules& rules) {
  const train_arrangement& s = j.box->standard;
  std::vector<train> out;
  const auto add = [&](std::vector<int> d, std::vector<int> n) {
    if (std::optional<train> t = scored(j, std::move(d), std::move(n), target, rules))
      if (std::none_of(out.begin(), out.end(), [&](const train& o) { return same_gears(o, *t); }))
        out.push_back(std::move(*t));
  };
  // The standard set goes first, but is missing from the result when its gears are not all in the
  // list or the rules drop it.
  add(s.drivers, s.driven);
  std::vector<int> distinct = j.teeth;
  // std::unique removes only neighbours, which is enough on a sorted list: 20, 20, 40 tries 20
  // once.
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  // Each distinct gear is put in each place in turn: with 10 distinct gears and a 2-pair standard,
  // 10 * (2 + 2) = 40 trials. Putting a gear in its own place gives the standard set again, which
  // add drops as a duplicate.
  for (int x : distinct) {
    for (std::size_t i = 0; i < s.drivers.size(); ++i) {
      std::vector<int> d = s.drivers;
      d[i] = x;
      add(d, s.driven);
    }
    for (std::size_t i = 0; i < s.driven.size(); ++i) {
      std::vector<int> n = s.driven;
      n[i] = x;
      add(s.drivers, n);
    }
  }
  return out;
}

// The train is moved into the answer last, since the count of changed gears and the accuracy test
// still read it.
box_answer answer_of(const job& j, std::size_t position, train t, double accuracy) {
  box_answer a;
  a.position = position;
  a.changed = gears_changed(j.box->standard, t.drivers, t.driven);
  a.within = within(t, accuracy);
  a.value = std::move(t);
  return a;
}

// The answers of every position: what `each` finds there and the standard
// gears with one changed, ranked, at most `best`.
template <class Each>
box_found over_positions(const job& j, const box_target_fn& aim, std::size_t best, double accuracy,
                         const progress_fn& progress, const split_rules& rules, Each each) {
  box_found out;
  const std::size_t n = j.box->positions.size();
  for (std::size_t p = 0; p < n; ++p) {
    // The box's ratio is folded into the fixed gearing, so the train has to supply only what is
    // left at this position.
    const target_ratio target = aim(times(j.fixed, j.box->positions[p].ratio));
    if (!usable(target)) continue;
    const progress_fn share = [&](double s) {
      // Maps the share of one position onto the whole run: half way through index 2 of 8 positions
      // is (2 + 0.5) / 8 = 0.3125. Without a progress function it gives false, which lets the
      // search go on.
      return progress && progress((static_cast<double>(p) + s) / static_cast<double>(n));
    };
    std::optional<std::vector<train>> found = each(target, share);
    if (!found) {
      // Answers of earlier positions are dropped too, so a stopped run does not pass for a ranking
      // of the whole box.
      out.stopped = true;
      out.answers.clear();
      return out;
    }
    for (train& t : standard_and_one_changed(j, target, rules))
      if (std::none_of(found->begin(), found->end(),
                       [&](const train& f) { return same_gears(f, t); }))
        found->push_back(std::move(t));
    for (train& t : *found) out.answers.push_back(answer_of(j, p, std::move(t), accuracy));
  }
  // Cut only after all positions are sorted together. The sort is stable, so answers that tie at
  // one position keep their order, the callback's trains before the added standard ones.
  std::stable_sort(out.answers.begin(), out.answers.end(), box_ranks_before);
  if (out.answers.size() > best) out.answers.resize(best);
  return out;
}

}  // namespace

bool box_ranks_before(const box_answer& a, const box_answer& b) {
  if (a.within != b.within) return a.within;
  const auto pairs = [](const box_answer& x) { return x.value.drivers.size(); };
  // An exact train counts as zero error whatever its error_percent holds; the others compare by
  // size, too high or too low alike.
  const double ea = a.value.exact ? 0.0 : std::fabs(a.value.error_percent);
  const double eb = b.value.exact ? 0.0 : std::fabs(b.value.error_percent);
  // Both answers agree on within here. Inside the accuracy, one gear changed at 0.02% beats two
  // changed at 0.001%; outside it, 0.3% beats 0.5% however many gears change.
  if (a.within) {
    if (a.changed != b.changed) return a.changed < b.changed;
    if (pairs(a) != pairs(b)) return pairs(a) < pairs(b);
    if (ea != eb) return ea < eb;
  } else {
    if (ea != eb) return ea < eb;
    if (pairs(a) != pairs(b)) return pairs(a) < pairs(b);
    if (a.changed != b.changed) return a.changed < b.changed;
  }
  return a.position < b.position;
}

box_found find_on_box(const job& j, const box_target_fn& aim, int max_pairs, std::size_t best,
                      double accuracy_percent, const search_functions& search,
                      const progress_fn& progress, const split_rules& rules) {
  // Each position is asked for the full number of answers, since a single position may supply all
  // of the best.
  split_query query;
  query.max_pairs = max_pairs;
  query.best = best;
  return over_positions(j, aim, best, accuracy_percent, progress, rules,
                        [&](const target_ratio& target,
                            const progress_fn& share) -> std::optional<std::vector<train>> {
                          split_result r = search.find(j.teeth, target, query, share, rules);
                          if (r.stopped) return std::nullopt;
                          return std::move(r.trains);
                        });
}

box_found pick_on_box(const job& j, const box_target_fn& aim, int max_pairs,
                      double accuracy_percent, const search_functions& search,
                      const progress_fn& progress, const split_rules& rules) {
  return over_positions(j, aim, 1, accuracy_percent, progress, rules,
                        [&](const target_ratio& target,
                            const progress_fn& share) -> std::optional<std::vector<train>> {
                          chart_pick r = search.pick(j.teeth, target, max_pairs, accuracy_percent,
                                                     share, rules);
                          if (r.stopped) return std::nullopt;
                          std::vector<train> found;
                          // No pick gives an empty list, not nullopt: nullopt means stopped, while
                          // an empty list still lets the standard gears compete.
                          if (r.pick) found.push_back(std::move(*r.pick));
                          return found;
                        });
}

box_setting setting_of_answer(const job& j, const box_answer& a) {
  const gearbox& box = *j.box;
  box_setting s;
  s.levers = box.positions[a.position].levers;
  s.changed = a.changed;
  const train& t = a.value;
  // Sorted copies, so that the order the standard gears are written in does not decide whether the
  // answer is them.
  std::vector<int> sd = box.standard.drivers, sn = box.standard.driven;
  std::sort(sd.begin(), sd.end());
  std::sort(sn.begin(), sn.end());
  s.standard = t.drivers == sd && t.driven == sn;
  s.train = arrangement_text(
      with_idle_partners(j.compounds, j.teeth, written_on_box(j, t.drivers, t.driven)));
  return s;
}

std::optional<dial_verdict> dial_of_answer(const job& j, const box_answer& a, pitch_unit unit) {
  if (!j.dial) return std::nullopt;
  job through;  // the dial, the leadscrew, and the box's ratio with the fixed gearing
  through.dial = j.dial;
  through.leadscrew = j.leadscrew;
  // The position's ratio counts as fixed gearing, so the dial is worked out as for a lathe without
  // a box: fixed 2 with a box ratio of 1/2 gives 1.
  through.fixed = times(j.fixed, j.box->positions[a.position].ratio);
  return dial_of_train(through, a.value, unit);
}

}  // namespace frontend
