/*
 * Builds a search function that carries its own cache of split tables from call to call. Each call
 * looks up its gear list by value, prepares tables on a miss, then runs the prepared search on
 * them.
 */
#include "frontend/cli/chart_pick.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace frontend {

chart_pick_function chart_pick_prepared_once(unsigned threads,
                                             std::shared_ptr<util::worker_pool> pool) {
  // One table for each list of gears the rows are picked from: the
  // chart's, and with --fit the list before gears were left out.
  using prepared_list = std::pair<std::vector<int>, split_tables>;
  // Held through a shared pointer, so copies of the returned function fill and read one cache.
  auto prepared = std::make_shared<std::vector<prepared_list>>();
  return [prepared, threads, pool = std::move(pool)](
             const std::vector<int>& teeth, const target_ratio& target, int max_pairs,
             double accuracy, const progress_fn& progress, const split_rules& rules) {
    auto at = std::find_if(prepared->begin(), prepared->end(),
                           [&teeth](const prepared_list& l) { return l.first == teeth; });
    if (at == prepared->end()) {
      std::optional<split_tables> made = prepare_split(
          teeth, max_pairs, [&progress](double) { return progress && progress(0.0); });
      // A stopped preparation stores nothing, so the next call with these gears prepares them
      // again.
      if (!made) {
        chart_pick stopped;
        stopped.stopped = true;
        return stopped;
      }
      prepared->emplace_back(teeth, std::move(*made));
      // Growing the vector can invalidate `at`, so it is taken anew.
      at = prepared->end() - 1;
    }
    return pick_for_chart_prepared(at->second, target, max_pairs, accuracy, progress, rules,
                                   threads, pool.get());
  };
}

}  // namespace frontend
