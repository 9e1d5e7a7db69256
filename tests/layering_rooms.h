// The rooms of the tree and which rooms each may include from, as the
// layering test guards them; other tests hold the documents against it.
#ifndef TOOTHSET_TESTS_LAYERING_ROOMS_H_
#define TOOTHSET_TESTS_LAYERING_ROOMS_H_

#include <map>
#include <set>
#include <string>

namespace testing_support {

/// Each room ("util", "frontend/core/split", "main.cc") and the rooms it
/// may include from besides itself.
const std::map<std::string, std::set<std::string>>& layering_rooms();

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_LAYERING_ROOMS_H_
