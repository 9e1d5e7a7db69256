// The conversion classifier: which of the ten kinds a conversion text names.
#include <cstring>

#include "platform/console.h"
#include "valueio/valueio.h"

namespace valueio {
namespace {

// True when any character of `set` occurs anywhere in `text`.
bool has_any(const char* text, const char* set) { return std::strpbrk(text, set) != nullptr; }

}  // namespace

std::int8_t cf(const char* conversion) {
  if (has_any(conversion, "c")) return 0;
  if (has_any(conversion, "s")) return 1;
  std::int8_t type = -1;
  if (has_any(conversion, "di")) type = 4;
  if (has_any(conversion, "u")) type = 5;
  if (has_any(conversion, "eEfFgG")) type = 8;
  if (has_any(conversion, "h")) type = static_cast<std::int8_t>(type - 2);
  if (has_any(conversion, "lL")) type = static_cast<std::int8_t>(type == 8 ? type + 1 : type + 2);
  if (type < 0) platform::console_write("cf ERROR\n");
  return type;
}

}  // namespace valueio
