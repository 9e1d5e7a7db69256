// The search of a gearbox lathe: every lever position a candidate, the
// change gears for each, and the best answers over all positions.
#ifndef TOOTHSET_FRONTEND_COMMANDS_BOX_SEARCH_H_
#define TOOTHSET_FRONTEND_COMMANDS_BOX_SEARCH_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "frontend/commands/job.h"
#include "frontend/commands/report.h"
#include "frontend/core/gearbox/gearbox.h"

namespace frontend {

/// A train at a lever position: what a gearbox lathe is set to.
struct box_answer {
  std::size_t position = 0;  ///< the index of its position in the box
  train value;               ///< its error against the target at that position
  int changed = 0;           ///< gears that differ from the standard ones
  bool within = false;       ///< within the accuracy
};

/// The change gears' target at a position: the overall one behind the
/// fixed gearing times the box's ratio there.
using box_target_fn = std::function<target_ratio(const quantity& fixed_and_box)>;

/// Whether `a` comes before `b`: within the accuracy first, and of those
/// the fewest gears changed (the standard gears first), then fewer pairs,
/// then less error; else less error, then fewer pairs and fewer changed;
/// then the earlier position, then the search's own order.
bool box_ranks_before(const box_answer& a, const box_answer& b);

/// The best `best` answers for the target `aim` over every position of
/// `j.box`: for each, the search's best trains and the standard gears with
/// any one of them changed for a gear of the list, ranked by
/// box_ranks_before with `accuracy_percent`. Empty with `stopped` set when
/// the progress stopped it.
struct box_found {
  std::vector<box_answer> answers;
  bool stopped = false;
};
box_found find_on_box(const job& j, const box_target_fn& aim, int max_pairs, std::size_t best,
                      double accuracy_percent, const search_functions& search,
                      const progress_fn& progress, const split_rules& rules);

/// A chart's pick on a box: the best answer of find_on_box, from each
/// position's chart pick and the standard gears with one changed.
box_found pick_on_box(const job& j, const box_target_fn& aim, int max_pairs,
                      double accuracy_percent, const search_functions& search,
                      const progress_fn& progress, const split_rules& rules);

/// The answer as a report shows it: the position's levers and the train as
/// it goes on (the standard gears as written where it is them, a 1-pair
/// train with the standard idler, a compound on one stud).
box_setting setting_of_answer(const job& j, const box_answer& a);

/// Where `j` has a thread dial: where the half nut may close for the lead
/// the answer cuts through the box, for a thread given in `unit`.
std::optional<dial_verdict> dial_of_answer(const job& j, const box_answer& a, pitch_unit unit);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_COMMANDS_BOX_SEARCH_H_
