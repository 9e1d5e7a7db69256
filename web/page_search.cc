/*
 * Builds the search functions for a command, overriding whatever thread count and pool a split
 * query asks for.
 */
#include "web/page_search.h"

#include "frontend/cli/chart_pick.h"

namespace web {

frontend::search_functions one_thread_search() {
  using namespace frontend;
  search_functions s;
  s.find = [](const std::vector<int>& teeth, const target_ratio& target, const split_query& query,
              const progress_fn& progress, const split_rules& rules) {
    // The query arrives const, so its thread settings are changed in a copy.
    split_query alone = query;
    alone.threads = 1;
    alone.pool = nullptr;
    return find_trains(teeth, target, alone, progress, rules);
  };
  s.pick = chart_pick_prepared_once(1, nullptr);
  // Empty: find_gears_to_buy on the calling thread.
  return s;
}

}  // namespace web
