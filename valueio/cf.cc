// The conversion classifier: which of the ten kinds a conversion text names.
#include <cstring>

#include "valueio/internal.h"
#include "valueio/valueio.h"

namespace valueio {
namespace {

using internal::kind;
using internal::type_of;

// True when any character of `set` occurs anywhere in `text`.
bool has_any(const char* text, const char* set) { return std::strpbrk(text, set) != nullptr; }

}  // namespace

std::int8_t cf(platform::console& out, const char* conversion) {
  if (has_any(conversion, "c")) return type_of(kind::character);
  if (has_any(conversion, "s")) return type_of(kind::string);
  // The type letters set a base, each later one overwriting: the whole
  // kinds, then the float letters. The size letters then move it: "h" two
  // down (to the short kinds), "l" two up (to the long kinds) or, from the
  // float, one up to the double. What lands below 0 names no kind.
  std::int8_t type = -1;
  if (has_any(conversion, "di")) type = type_of(kind::integer);
  if (has_any(conversion, "u")) type = type_of(kind::unsigned_integer);
  if (has_any(conversion, "eEfFgG")) type = type_of(kind::single);
  if (has_any(conversion, "h")) type = static_cast<std::int8_t>(type - 2);
  if (has_any(conversion, "lL"))
    type = static_cast<std::int8_t>(type == type_of(kind::single) ? type + 1 : type + 2);
  if (type < 0) out.write("cf ERROR\n");
  return type;
}

std::int8_t cf(const char* conversion) {
  platform::real_console out;
  return cf(out, conversion);
}

}  // namespace valueio
