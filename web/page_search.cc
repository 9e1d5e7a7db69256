#include "web/page_search.h"

#include <memory>
#include <optional>

namespace web {

frontend::search_functions one_thread_search() {
  using namespace frontend;
  auto prepared = std::make_shared<std::optional<split_tables>>();
  search_functions s;
  s.find = [](const std::vector<int>& teeth, const target_ratio& target, const split_query& query,
              const progress_fn& progress, const split_rules& rules) {
    split_query alone = query;
    alone.threads = 1;
    alone.pool = nullptr;
    return find_trains(teeth, target, alone, progress, rules);
  };
  s.pick = [prepared](const std::vector<int>& teeth, const target_ratio& target, int max_pairs,
                      double accuracy, const progress_fn& progress, const split_rules& rules) {
    if (!*prepared) {
      // The preparation counts as the start of the first row.
      *prepared = prepare_split(teeth, max_pairs,
                                [&progress](double) { return progress && progress(0.0); });
      if (!*prepared) {
        chart_pick stopped;
        stopped.stopped = true;
        return stopped;
      }
    }
    return pick_for_chart_prepared(**prepared, target, max_pairs, accuracy, progress, rules);
  };
  // Empty: find_gears_to_buy on the calling thread.
  return s;
}

}  // namespace web
