#include "app/train_search.h"

namespace toothset {

search_end search_trains(const gear_list& gears, const run_settings& settings, int k,
                         train_sink& sink, const key_test& stop, const search_options&) {
  return search_trains_literal(gears, settings, k, sink, stop);  // placeholder
}

}  // namespace toothset
