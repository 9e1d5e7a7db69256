/*
 * Counts unordered gear pairs: 4 gears give 6, one gives none.
 */
#include "classic/train_search.h"

namespace classic {

int pair_count(const gear_list& gears) {
  int n = gears.count;
  return n < 2 ? 0 : n * (n - 1) / 2;
}

}  // namespace classic
