// Train layouts placed by hand on a 7x12 mini lathe, for the tests of what
// draws them: the studs where the gears' centre distances meet, the gears
// with their radii and planes as a train of that size mounts them.
#ifndef TOOTHSET_TESTS_LAYOUT_FIXTURE_H_
#define TOOTHSET_TESTS_LAYOUT_FIXTURE_H_

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_layout.h"

namespace testing_support {

/// The 7x12 mini lathe: module 1, 82 mm centres, one stud reaching 44 to
/// 110 mm, 12 mm shafts and a 16 mm axle; `studs` studs on its banjo.
inline frontend::lathe_profile mini_lathe(int studs = 1) {
  frontend::lathe_profile p;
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

/// Where a circle of radius `ra` about `a` meets one of radius `rb` about
/// `b`, on the left of the way from `a` to `b` (both circles must meet).
inline frontend::point meeting(frontend::point a, double ra, frontend::point b, double rb) {
  const double dx = b.x - a.x, dy = b.y - a.y, d = std::hypot(dx, dy);
  const double along = (d * d + ra * ra - rb * rb) / (2.0 * d);
  const double across = std::sqrt(ra * ra - along * along);
  return {a.x + (dx * along - dy * across) / d, a.y + (dy * along + dx * across) / d};
}

/// A gear of module `m` as mounted.
inline frontend::mounted_gear gear_of(int teeth, frontend::shaft_id shaft, int plane, char position,
                                      double m = 1.0) {
  return {teeth, shaft, plane, position, m * teeth / 2.0, m * (teeth + 2) / 2.0};
}

/// A layout drawn in a test, by name.
struct named_layout {
  std::string name;
  frontend::lathe_profile profile;
  frontend::train_layout layout;
};
/// A parameterized test's case is named by its layout's name.
inline void PrintTo(const named_layout& n, std::ostream* os) { *os << n.name; }

/// The studs' checks all passed: a stud's reach and angle, every shaft.
inline void all_fit(frontend::train_layout& l) {
  l.fits = l.placed = true;
  l.room_mm = 3.0;
  for (std::size_t i = 0; i < l.studs.size(); ++i)
    l.checks.push_back({frontend::check_kind::reach, "stud " + std::to_string(i + 1),
                        std::hypot(l.studs[i].x, l.studs[i].y), 110.0, true, ""});
}

/// 40:60 with an idler of 40: A on the axle, the idler on the stud, D on
/// the leadscrew, all in plane 1.
inline named_layout one_pair_with_idler() {
  using frontend::shaft_id;
  named_layout n{"OnePairWithIdler", mini_lathe(), {}};
  frontend::train_layout& l = n.layout;
  l.arrangement = {{40}, {60}, 40};
  l.studs = {meeting({0.0, 0.0}, 50.0, {0.0, 82.0}, 40.0)};
  l.gears = {gear_of(40, shaft_id::axle, 1, 'A'), gear_of(40, shaft_id::stud1, 1, 'I'),
             gear_of(60, shaft_id::leadscrew, 1, 'D')};
  all_fit(l);
  return n;
}

/// 20:50-40:60: A 20 and B 50 in plane 1, C 40 and D 60 in plane 2, B and
/// C on the stud.
inline named_layout two_pairs() {
  using frontend::shaft_id;
  named_layout n{"TwoPairs", mini_lathe(), {}};
  frontend::train_layout& l = n.layout;
  l.arrangement = {{20, 40}, {50, 60}, 0};
  l.studs = {meeting({0.0, 0.0}, 50.0, {0.0, 82.0}, 35.0)};
  l.gears = {gear_of(20, shaft_id::axle, 1, 'A'), gear_of(50, shaft_id::stud1, 1, 'B'),
             gear_of(40, shaft_id::stud1, 2, 'C'), gear_of(60, shaft_id::leadscrew, 2, 'D')};
  all_fit(l);
  return n;
}

/// 30:40-20:50-30:45 on two studs, on the right of the axle.
inline named_layout three_pairs() {
  using frontend::shaft_id;
  named_layout n{"ThreePairs", mini_lathe(2), {}};
  frontend::train_layout& l = n.layout;
  l.arrangement = {{30, 20, 30}, {40, 50, 45}, 0};
  const frontend::point stud1{30.0, 82.0 - std::sqrt(35.0 * 35.0 - 30.0 * 30.0)};
  l.studs = {stud1, meeting({0.0, 0.0}, 37.5, stud1, 35.0)};
  l.gears = {gear_of(30, shaft_id::axle, 1, 'A'),  gear_of(40, shaft_id::stud1, 1, 'B'),
             gear_of(20, shaft_id::stud1, 2, 'C'), gear_of(50, shaft_id::stud2, 2, 'D'),
             gear_of(30, shaft_id::stud2, 3, 'E'), gear_of(45, shaft_id::leadscrew, 3, 'F')};
  all_fit(l);
  return n;
}

/// 20:80-40:60 placed where it comes nearest, on a banjo that turns only
/// 20 degrees either way: the stud 45 mm from the leadscrew, so that B 80
/// fouls the leadscrew's shaft, and the stud beyond the banjo's angle; its
/// reach is fine.
inline named_layout failing_two_pairs() {
  using frontend::check_kind;
  using frontend::shaft_id;
  named_layout n{"Failing", mini_lathe(), {}};
  n.profile.angle_min_deg = -20.0;
  n.profile.angle_max_deg = 20.0;
  frontend::train_layout& l = n.layout;
  l.arrangement = {{20, 40}, {80, 60}, 0};
  l.studs = {meeting({0.0, 0.0}, 45.0, {0.0, 82.0}, 50.0)};
  l.gears = {gear_of(20, shaft_id::axle, 1, 'A'), gear_of(80, shaft_id::stud1, 1, 'B'),
             gear_of(40, shaft_id::stud1, 2, 'C'), gear_of(60, shaft_id::leadscrew, 2, 'D')};
  const double angle = std::atan2(-l.studs[0].x, l.studs[0].y) * 180.0 / 3.141592653589793;
  l.checks = {
      {check_kind::reach, "stud 1", 45.0, 44.0, true, ""},
      {check_kind::angle, "stud 1", angle, 20.0, false,
       "stud 1 beyond the banjo's angle: " + std::to_string(angle).substr(0, 4) +
           " degrees, at most 20.0"},
      {check_kind::shaft, "80 on stud 1 / leadscrew", 45.0, 48.0, false,
       "80 on stud 1 fouls the leadscrew: 45.0 mm between centres, needs 48.0"},
      {check_kind::shaft, "20 on axle / stud 1", 50.0, 18.0, true, ""},
  };
  l.fits = false;
  l.placed = true;
  l.room_mm = -3.0;
  return n;
}

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_LAYOUT_FIXTURE_H_
