#include "frontend/core/lathe/turning.h"

namespace frontend {

int meshes_of(const train_arrangement& a) {
  return static_cast<int>(a.drivers.size()) + (a.idler ? 1 : 0) + (a.stud2_idler ? 1 : 0);
}

int meshes_without_idlers(std::size_t pairs) { return pairs == 1 ? 2 : static_cast<int>(pairs); }

turning turning_of(const hand_keys& p, int meshes, bool left) {
  turning t;
  t.meshes = meshes;
  if (p.right_hand <= 0) return t;
  t.known = true;
  // An odd number of meshes more or fewer than the right-hand train's turns
  // the leadscrew the other way: a left-hand thread.
  const bool cuts_left = (meshes - p.right_hand) % 2 != 0;
  t.right_way = cuts_left == left;
  t.flip = !t.right_way && p.tumbler != 0;
  return t;
}

}  // namespace frontend
