// util/portable_math.h in the WebAssembly build, where GoogleTest does not
// run: Node runs this, and it prints a digest of each function's results
// over the arguments of tests/portable_math_cases.h, which the native tests
// compare with their own, and how far each is from this build's C library.
#include <cstdio>

#include "tests/portable_math_cases.h"

int main() {
  for (const testing_support::math_function& f : testing_support::math_functions())
    std::printf("%s\n", testing_support::result_bits(f).c_str());
  int far = 0;
  for (const testing_support::math_function& f : testing_support::math_functions()) {
    const auto ulps = testing_support::most_ulps_from_library(f);
    if (ulps > 1) {
      std::printf("%s: %llu ulps from the C library\n", f.name,
                  static_cast<unsigned long long>(ulps));
      ++far;
    }
  }
  return far == 0 ? 0 : 1;
}
