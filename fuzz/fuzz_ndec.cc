// Fuzzes the decimals finder with arbitrary values and conversion texts of
// the float and double kinds, against a model of its rule: the smallest
// precision from 0 to 9 with which the value, printed with the text's
// conversion letter, reads back to within 1e-9 (in float precision for a
// float), 10 when none does, 0 for a value that is not a finite number.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/console_capture.h"
#include "valueio/valueio.h"

namespace {

int model(double x, float xf, bool is_float, char letter) {
  if (!std::isfinite(x)) return 0;
  for (int i = 0; i <= 9; ++i) {
    char trial[8];
    std::snprintf(trial, sizeof trial, "%%.%d%s%c", i, is_float ? "" : "l", letter);
    int n = std::snprintf(nullptr, 0, trial, x);
    std::vector<char> text(static_cast<size_t>(n) + 1);
    std::snprintf(text.data(), text.size(), trial, x);
    const double back = std::strtod(text.data(), nullptr);
    const double diff = is_float ? static_cast<double>(xf - static_cast<float>(back)) : x - back;
    if (std::fabs(diff) < 1e-9) return i;
  }
  return 10;
}

}  // namespace

// Input: eight bytes of the value (a float in the first four), then the
// conversion text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 8) return 0;
  unsigned char value[8];
  std::memcpy(value, data, 8);
  std::string text(reinterpret_cast<const char*>(data + 8), size - 8);
  text = text.substr(0, text.find('\0'));
  testing_support::fake_console cf_console;  // cf's error line, if any
  const int type = valueio::cf(cf_console, text.c_str());
  if (type != 8 && type != 9) return 0;  // ndec serves these kinds only
  const bool is_float = type == 8;
  float xf = 0;
  double x;
  if (is_float) {
    std::memcpy(&xf, value, sizeof xf);
    x = xf;
  } else {
    std::memcpy(&x, value, sizeof x);
  }
  const char letter = text[text.find_first_of("eEfFgG")];
  const int want = model(x, xf, is_float, letter);
  testing_support::fake_console console;
  const int got = valueio::ndec(console, value, text.c_str());
  const std::string& printed = console.out();
  if (got != want) {
    std::fprintf(stderr, "ndec(%.17g, \"%s\") = %d, want %d\n", x, text.c_str(), got, want);
    std::abort();
  }
  if (!printed.empty()) std::abort();
  return 0;
}
