// The value prompt: asks for one value on the console, showing its default.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "valueio/internal.h"
#include "valueio/valueio.h"

namespace valueio {
namespace {

// The most characters of an answer line that count.
constexpr std::size_t kAnswerLength = 39;

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A value of any of the kinds but the string, as its bytes.
struct kind_value {
  unsigned char bytes[8] = {};
  std::size_t size = 0;

  template <typename T>
  void set(T v) {
    static_assert(sizeof(T) <= sizeof bytes);
    std::memcpy(bytes, &v, sizeof v);
    size = sizeof v;
  }
};

// The default converted to the kind `type`: whole kinds truncated and cut to
// their low bits, float rounded, double as it is.
kind_value convert_default(int type, double value) {
  kind_value out;
  const auto whole = static_cast<std::uint64_t>(internal::truncate_default(value));
  switch (type) {
    case 0:
      out.set(static_cast<std::int8_t>(whole & 0xff));
      break;
    case 2:
    case 4:
      out.set(static_cast<std::int16_t>(whole & 0xffff));
      break;
    case 3:
    case 5:
      out.set(static_cast<std::uint16_t>(whole & 0xffff));
      break;
    case 6:
      out.set(static_cast<std::int32_t>(whole & 0xffffffff));
      break;
    case 7:
      out.set(static_cast<std::uint32_t>(whole & 0xffffffff));
      break;
    case 8:
      out.set(static_cast<float>(value));
      break;
    default:
      out.set(value);
      break;
  }
  return out;
}

// Reads a whole decimal number, after white space, from the start of
// `text` as formatted input does; true, with `out`, when it lies within
// [low, high]. Digits go on being read past the range, which gives no value.
bool scan_whole(const char* text, std::int64_t low, std::int64_t high, std::int64_t& out) {
  const char* p = text;
  while (is_space(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  const std::int64_t limit = negative ? -low : high;
  std::int64_t magnitude = 0;
  bool beyond = false;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (!beyond) magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > limit) beyond = true;
  }
  if (beyond) return false;
  out = negative ? -magnitude : magnitude;
  return true;
}

// Reads the answer as a value of the kind `type` into `out`; false when
// it gives none.
bool scan_answer(int type, const char* answer, kind_value& out) {
  std::int64_t n = 0;
  switch (type) {
    case 0:
      if (!*answer) return false;
      out.set(static_cast<std::int8_t>(*answer));
      return true;
    case 2:
    case 4:
      if (!scan_whole(answer, INT16_MIN, INT16_MAX, n)) return false;
      out.set(static_cast<std::int16_t>(n));
      return true;
    case 3:
    case 5:
      if (!scan_whole(answer, 0, UINT16_MAX, n)) return false;
      out.set(static_cast<std::uint16_t>(n));
      return true;
    case 6:
      if (!scan_whole(answer, INT32_MIN, INT32_MAX, n)) return false;
      out.set(static_cast<std::int32_t>(n));
      return true;
    case 7:
      if (!scan_whole(answer, 0, UINT32_MAX, n)) return false;
      out.set(static_cast<std::uint32_t>(n));
      return true;
    case 8: {
      char* end = nullptr;
      const float v = std::strtof(answer, &end);
      if (end == answer) return false;
      out.set(v);
      return true;
    }
    default: {
      char* end = nullptr;
      const double v = std::strtod(answer, &end);
      if (end == answer) return false;
      out.set(v);
      return true;
    }
  }
}

// Reads one line of the console: its first characters up to a NUL, at most
// kAnswerLength of them. The end of the input gives an empty answer.
std::string read_answer() {
  std::string line;
  platform::read_line(line);
  line.resize(std::min(std::strlen(line.c_str()), kAnswerLength));
  return line;
}

}  // namespace

void vin(const char* label, void* value, const char* conversion, double default_value,
         const char* hint) {
  platform::console_write(std::string(label) + " [");
  std::string tail;
  if (*hint) tail.append(" ").append(hint);
  tail += "] ? ";
  const int type = cf(conversion);
  if (type < 0 || type > 9) {
    platform::console_write("VIN ERROR\n");
    return;
  }
  if (type == 1) {
    char* text = static_cast<char*>(value);
    platform::console_write(std::string(text) + "] ? ");
    const std::string answer = read_answer();
    if (!answer.empty()) std::memcpy(text, answer.c_str(), answer.size() + 1);
    return;
  }
  const kind_value fallback = convert_default(type, default_value);
  vpr("", fallback.bytes, conversion);
  platform::console_write(tail);
  const std::string answer = read_answer();
  kind_value read;
  const kind_value& chosen = scan_answer(type, answer.c_str(), read) ? read : fallback;
  std::memcpy(value, chosen.bytes, chosen.size);
}

}  // namespace valueio
