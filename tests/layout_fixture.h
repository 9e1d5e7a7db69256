// Train layouts on a 7x12 mini lathe, placed by place_train, for the tests
// of what draws them.
#ifndef TOOTHSET_TESTS_LAYOUT_FIXTURE_H_
#define TOOTHSET_TESTS_LAYOUT_FIXTURE_H_

#include <ostream>
#include <string>
#include <vector>

#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_layout.h"

namespace testing_support {

/// The 7x12 mini lathe: module 1, 82 mm centres, one stud reaching 44 to
/// 110 mm, 12 mm shafts and a 16 mm axle; `studs` studs on its banjo, its
/// shafts holding `planes` gear planes.
inline frontend::lathe_profile mini_lathe(int studs = 1, int planes = 2) {
  frontend::lathe_profile p;
  p.planes = planes;
  p.axle_planes = p.leadscrew_planes = frontend::every_plane(planes);
  p.module_mm = 1.0;
  p.centres_mm = 82.0;
  p.studs = studs;
  p.reach_min_mm = 44.0;
  p.reach_max_mm = 110.0;
  p.axle_shaft_mm = 16.0;
  p.leadscrew_shaft_mm = 12.0;
  p.stud_shaft_mm = 12.0;
  p.clearance_mm = 1.0;
  return p;
}

/// A layout drawn in a test, by name.
struct named_layout {
  std::string name;
  frontend::lathe_profile profile;
  frontend::train_layout layout;
};
/// A parameterized test's case is named by its layout's name.
inline void PrintTo(const named_layout& n, std::ostream* os) { *os << n.name; }

/// `drivers`:`driven` (with `idler` for 1 pair) as place_train places it
/// on `p`.
inline named_layout placed(std::string name, const frontend::lathe_profile& p,
                           std::vector<int> drivers, std::vector<int> driven, int idler = 0) {
  return {std::move(name), p,
          frontend::place_train(p, {std::move(drivers), std::move(driven), idler})};
}

/// 40:60 with an idler of 40: A on the axle, the idler on the stud, D on
/// the leadscrew, all in plane 1. It fits.
inline named_layout one_pair_with_idler() {
  return placed("OnePairWithIdler", mini_lathe(), {40}, {60}, 40);
}

/// 20:50-40:60: A 20 and B 50 in plane 1, C 40 and D 60 in plane 2, B and
/// C on the stud, which stands left of the line of centres. It fits.
inline named_layout two_pairs() { return placed("TwoPairs", mini_lathe(), {20, 40}, {50, 60}); }

/// 20:30-20:40-20:80 on two studs. It fits.
inline named_layout three_pairs() {
  return placed("ThreePairs", mini_lathe(2), {20, 20, 20}, {30, 40, 80});
}

/// 20:80-30:60 on a banjo that turns only 20 degrees either way: the stud
/// 45 mm from the leadscrew, so that B 80 fouls the leadscrew's shaft, and
/// beyond the banjo's angle; its reach is fine.
inline named_layout failing_two_pairs() {
  frontend::lathe_profile p = mini_lathe();
  p.angle_min_deg = -20.0;
  p.angle_max_deg = 20.0;
  return placed("Failing", p, {20, 30}, {80, 60});
}

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_LAYOUT_FIXTURE_H_
