// Which way a train turns the leadscrew: each mesh turns it the other way,
// a compound does not, so an idler turns the whole train round. Against
// the train the lathe's profile says cuts a right-hand thread
// (right-hand:), a train cuts the one hand or the other, or a tumbler
// (tumbler:) turns it back.
#ifndef TOOTHSET_FRONTEND_CORE_LATHE_TURNING_H_
#define TOOTHSET_FRONTEND_CORE_LATHE_TURNING_H_

#include <cstddef>

#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_layout.h"

namespace frontend {

/// The meshes of `a`: one a pair, and one more for each idler.
int meshes_of(const train_arrangement& a);

/// The meshes of a train of `pairs` pairs whose idlers are not known: one
/// a pair, and the idler a 1-pair train takes on a banjo (its driver does
/// not reach its driven).
int meshes_without_idlers(std::size_t pairs);

/// The keys that say which way a train must turn, apart from the banjo's
/// geometry: a gearbox's plate gives them without a banjo.
struct hand_keys {
  int right_hand = 0;  ///< right-hand:'s meshes, 0 when not given
  int tumbler = 0;     ///< tumbler:'s 1 for yes, 0 for no or not given
  /// Whether either key says anything.
  bool given() const { return right_hand > 0 || tumbler != 0; }
};

/// The turning keys of `p`.
inline hand_keys hand_keys_of(const lathe_profile& p) { return {p.right_hand, p.tumbler}; }

/// How a train of some meshes turns on a lathe, for a thread of one hand.
struct turning {
  int meshes = 0;
  /// The profile says which meshes cut a right-hand thread: `right_way`
  /// and `flip` mean something.
  bool known = false;
  bool right_way = true;  ///< it turns the leadscrew as the thread's hand wants
  /// Not the right way, and the lathe's tumbler turns it round.
  bool flip = false;
};

/// How `meshes` meshes turn on `p` for a left-hand thread where `left`, a
/// right-hand one otherwise.
turning turning_of(const hand_keys& k, int meshes, bool left);

/// turning_of on the keys of `p`.
inline turning turning_of(const lathe_profile& p, int meshes, bool left) {
  return turning_of(hand_keys_of(p), meshes, left);
}

/// Whether a lathe of the keys `k` leaves out the trains that turn the
/// wrong way: they say which way is right and give no tumbler to turn a
/// train round.
inline bool leaves_out_wrong_way(const hand_keys& k) { return k.right_hand > 0 && k.tumbler == 0; }

/// leaves_out_wrong_way on the keys of `p`.
inline bool leaves_out_wrong_way(const lathe_profile& p) {
  return leaves_out_wrong_way(hand_keys_of(p));
}

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_LATHE_TURNING_H_
