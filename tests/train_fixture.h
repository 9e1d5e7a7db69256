// Trains for the tests of the front end's output: the gears given, the
// ratio they make; the error is each test's own.
#ifndef TOOTHSET_TESTS_TRAIN_FIXTURE_H_
#define TOOTHSET_TESTS_TRAIN_FIXTURE_H_

#include <utility>
#include <vector>

#include "frontend/core/split/split_search.h"

namespace testing_support {

/// A train of `drivers` over `driven`, with the ratio they make.
inline frontend::train train_of(std::vector<int> drivers, std::vector<int> driven) {
  frontend::train t;
  t.drivers = std::move(drivers);
  t.driven = std::move(driven);
  double r = 1;
  for (int d : t.drivers) r *= d;
  for (int d : t.driven) r /= d;
  t.ratio = r;
  return t;
}

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_TRAIN_FIXTURE_H_
