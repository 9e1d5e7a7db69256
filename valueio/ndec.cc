// The decimals finder: the fewest decimals with which a value reads back.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "util/format.h"
#include "valueio/internal.h"
#include "valueio/valueio.h"

namespace valueio {
namespace {

// How close the text must read back to the value.
constexpr double kTolerance = 1e-9;

}  // namespace

std::int16_t ndec(platform::console& out, const void* value, const char* conversion) {
  const bool is_float = cf(out, conversion) == internal::type_of(internal::kind::single);
  double x;  // the value to print; a float widened
  float xf = 0;
  if (is_float) {
    std::memcpy(&xf, value, sizeof xf);
    x = xf;
  } else {
    std::memcpy(&x, value, sizeof x);
  }
  if (!std::isfinite(x)) return 0;
  const std::string_view text(conversion);
  const std::size_t at = internal::conversion_letter(text);
  if (at == std::string_view::npos) return 0;  // nothing to print it with
  const char letter = text[at];

  for (int i = 0; i <= 9; ++i) {
    std::string trial = "%.";
    trial += static_cast<char>('0' + i);
    if (!is_float) trial += 'l';
    trial += letter;
    const std::string printed = util::format(trial.c_str(), x);
    const double back = std::strtod(printed.c_str(), nullptr);
    const double difference =
        is_float ? static_cast<double>(xf - static_cast<float>(back)) : x - back;
    if (std::fabs(difference) < kTolerance) return static_cast<std::int16_t>(i);
  }
  return 10;
}

std::int16_t ndec(const void* value, const char* conversion) {
  platform::real_console out;
  return ndec(out, value, conversion);
}

}  // namespace valueio
