// The value prompt: asks for one value on the console, showing its default.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "util/chars.h"
#include "valueio/internal.h"
#include "valueio/valueio.h"

namespace valueio {
namespace {

using internal::kind;

// The most characters of an answer line that count: the answer buffer
// holds 40 bytes with its NUL. Nothing of a line beyond them is kept.
constexpr std::size_t kAnswerLength = 39;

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

// The default converted to the kind `k` (not the string): whole kinds
// truncated and cut to their low bits, float rounded, double as it is.
kind_value convert_default(kind k, double value) {
  kind_value out;
  const auto whole = static_cast<std::uint64_t>(internal::truncate_default(value));
  switch (k) {
    case kind::character:
      out.set(static_cast<std::int8_t>(whole & 0xff));
      break;
    case kind::short_integer:
    case kind::integer:
      out.set(static_cast<std::int16_t>(whole & 0xffff));
      break;
    case kind::unsigned_short:
    case kind::unsigned_integer:
      out.set(static_cast<std::uint16_t>(whole & 0xffff));
      break;
    case kind::long_integer:
      out.set(static_cast<std::int32_t>(whole & 0xffffffff));
      break;
    case kind::unsigned_long:
      out.set(static_cast<std::uint32_t>(whole & 0xffffffff));
      break;
    case kind::single:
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
  while (util::is_space(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (!util::is_digit(*p)) return false;
  const std::int64_t limit = negative ? -low : high;
  std::int64_t magnitude = 0;
  bool beyond = false;
  for (; util::is_digit(*p); ++p) {
    if (!beyond) magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > limit) beyond = true;
  }
  if (beyond) return false;
  out = negative ? -magnitude : magnitude;
  return true;
}

// Reads the answer as a value of the kind `k` (not the string) into
// `out`; false when it gives none.
bool scan_answer(kind k, const char* answer, kind_value& out) {
  std::int64_t n = 0;
  switch (k) {
    case kind::character:
      if (!*answer) return false;
      out.set(static_cast<std::int8_t>(*answer));
      return true;
    case kind::short_integer:
    case kind::integer:
      if (!scan_whole(answer, INT16_MIN, INT16_MAX, n)) return false;
      out.set(static_cast<std::int16_t>(n));
      return true;
    case kind::unsigned_short:
    case kind::unsigned_integer:
      if (!scan_whole(answer, 0, UINT16_MAX, n)) return false;
      out.set(static_cast<std::uint16_t>(n));
      return true;
    case kind::long_integer:
      if (!scan_whole(answer, INT32_MIN, INT32_MAX, n)) return false;
      out.set(static_cast<std::int32_t>(n));
      return true;
    case kind::unsigned_long:
      if (!scan_whole(answer, 0, UINT32_MAX, n)) return false;
      out.set(static_cast<std::uint32_t>(n));
      return true;
    case kind::single: {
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

// Reads one answer line: its first characters up to a NUL, at most
// kAnswerLength of them; the rest of the line is read and dropped. The end
// of the input gives an empty answer.
std::string read_answer(platform::line_source& in) {
  std::string line;
  in.read_line(line, kAnswerLength);
  line.resize(std::strlen(line.c_str()));
  return line;
}

}  // namespace

void vin(const console_io& io, const char* label, void* value, const char* conversion,
         double default_value, const char* hint) {
  io.out.write(std::string(label) + " [");
  std::string tail;
  if (*hint) tail.append(" ").append(hint);
  tail += "] ? ";
  const int type = cf(io.out, conversion);
  if (!internal::names_a_kind(type)) {
    io.out.write("VIN ERROR\n");
    return;
  }
  const kind k = internal::kind_of(type);
  if (k == kind::string) {
    char* text = static_cast<char*>(value);
    io.out.write(std::string(text) + "] ? ");
    const std::string answer = read_answer(io.in);
    if (!answer.empty()) std::memcpy(text, answer.c_str(), answer.size() + 1);
    return;
  }
  const kind_value fallback = convert_default(k, default_value);
  vpr(io.out, "", fallback.bytes, conversion);
  io.out.write(tail);
  const std::string answer = read_answer(io.in);
  kind_value read;
  const kind_value& chosen = scan_answer(k, answer.c_str(), read) ? read : fallback;
  std::memcpy(value, chosen.bytes, chosen.size);
}

void vin(const char* label, void* value, const char* conversion, double default_value,
         const char* hint) {
  platform::real_console out;
  platform::real_line_source in;
  vin(console_io{out, in}, label, value, conversion, default_value, hint);
}

}  // namespace valueio
