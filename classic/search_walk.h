// The walk of the fast search over the trains whose first pair lies in a
// range of pair numbers: the running product carried down the levels, a
// pair that shares a gear cutting off everything below it, and the last
// pair found among the pairs sorted by ratio.
#ifndef TOOTHSET_CLASSIC_SEARCH_WALK_H_
#define TOOTHSET_CLASSIC_SEARCH_WALK_H_

#include <memory>

#include "classic/search_plan.h"
#include "util/ordered_merge.h"

namespace classic {

class walker;

/// The walk on one thread, with what it keeps from one range of first
/// pairs to the next (its scratch tables and the texts of line ends).
class train_walk {
 public:
  explicit train_walk(const search_plan& plan);
  ~train_walk();
  train_walk(const train_walk&) = delete;
  train_walk& operator=(const train_walk&) = delete;

  /// Writes the result line of every accepted train whose first pair
  /// number lies in [begin, end) to `out`, in visiting order, each as one
  /// item. Returns false when `out` said stop.
  bool run(int begin, int end, util::chunk_writer& out);

 private:
  std::unique_ptr<walker> walker_;
};

/// Rough units of work below one first-level pair (about one
/// floating-point evaluation each).
double work_below_first(const search_plan& plan);

}  // namespace classic

#endif  // TOOTHSET_CLASSIC_SEARCH_WALK_H_
