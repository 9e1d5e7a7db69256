/*
 * Makes a search closure that prepares its gear tables on the first call and reuses them
 * afterwards, so later calls must pass the same teeth and max_pairs.
 */
#include "frontend/cli/chart_pick.h"

#include <optional>
#include <utility>
#include <vector>

namespace frontend {

chart_pick_function chart_pick_prepared_once(unsigned threads,
                                             std::shared_ptr<util::worker_pool> pool) {
  // Held by pointer, so copies of the closure share one set of tables.
  auto prepared = std::make_shared<std::optional<split_tables>>();
  return [prepared, threads, pool = std::move(pool)](
             const std::vector<int>& teeth, const target_ratio& target, int max_pairs,
             double accuracy, const progress_fn& progress, const split_rules& rules) {
    if (!*prepared) {
      *prepared = prepare_split(teeth, max_pairs,
                                [&progress](double) { return progress && progress(0.0); });
      // A stopped preparation leaves the optional empty, so the next call prepares again.
      if (!*prepared) {
        chart_pick stopped;
        stopped.stopped = true;
        return stopped;
      }
    }
    return pick_for_chart_prepared(**prepared, target, max_pairs, accuracy, progress, rules,
                                   threads, pool.get());
  };
}

}  // namespace frontend
