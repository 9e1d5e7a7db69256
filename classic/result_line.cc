#include "classic/result_line.h"

#include <charconv>

#include "util/format.h"

namespace classic {
namespace {

// Room for any double in "%.6f" (309 integer digits, sign, point, six
// decimals) and any 16-bit pair.
constexpr size_t kNumberRoom = 352;

}  // namespace

void append_result_line(std::string& out, const std::int16_t* left, const std::int16_t* right,
                        int k, double ratio, double error) {
  char buf[kNumberRoom];
  // Every to_chars stops short of the end, leaving room for the literal
  // characters written after it and for the widened exponent.
  char* const limit = buf + sizeof buf - 16;
  for (int j = 0; j < k; ++j) {
    char* p = buf;
    *p++ = j == 0 ? ' ' : '-';
    p = std::to_chars(p, limit, left[j]).ptr;
    *p++ = ':';
    p = std::to_chars(p, limit, right[j]).ptr;
    out.append(buf, static_cast<size_t>(p - buf));
  }
  char* p = buf;
  *p++ = ' ';
  *p++ = ' ';
  p = std::to_chars(p, limit, ratio, std::chars_format::fixed, 6).ptr;
  *p++ = ' ';
  *p++ = ' ';
  char* const mantissa = p;
  p = std::to_chars(p, limit, error, std::chars_format::scientific, 3).ptr;
  // to_chars writes "1.250e-02": the report shows an upper-case E and at
  // least three exponent digits. Only the bytes just written are looked at.
  const auto size = static_cast<std::size_t>(p - mantissa);
  const std::size_t e = util::exponent_letter(mantissa, size);
  if (e < size) mantissa[e] = 'E';
  p = mantissa + util::widen_exponent_at(mantissa, size, e);
  *p++ = ' ';
  *p++ = '%';
  *p++ = '\n';
  out.append(buf, static_cast<size_t>(p - buf));
}

}  // namespace classic
