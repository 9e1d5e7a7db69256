// A long list of gears in few words, for the tests of the most gears a
// list may hold: gear lines and --teeth items count at most nine gears.
#ifndef TOOTHSET_TESTS_MANY_GEARS_H_
#define TOOTHSET_TESTS_MANY_GEARS_H_

#include <algorithm>
#include <string>

namespace testing_support {

/// `count` gears of `teeth` (10 or more), nine to an item ("9x20"), the
/// items parted by `separator` ("," for --teeth, "\n" for gear lines).
inline std::string many_gears(int count, int teeth, const std::string& separator) {
  std::string s;
  for (; count > 0; count -= 9)
    s += (s.empty() ? "" : separator) + std::to_string(std::min(count, 9)) + "x" +
         std::to_string(teeth);
  return s;
}

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_MANY_GEARS_H_
