/*
 * Turns the system clock into local date text through a stack buffer; a failed time or zone lookup
 * gives an empty string.
 */
#include "platform/clock.h"

#include <ctime>

namespace platform {

std::string today() {
  const std::time_t now = std::time(nullptr);
  if (now == static_cast<std::time_t>(-1)) return {};
  std::tm local{};
  if (!localtime_r(&now, &local)) return {};
  char text[16];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return std::string(text, n);
}

}  // namespace platform
