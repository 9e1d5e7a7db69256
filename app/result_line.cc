#include "app/result_line.h"

#include <charconv>

namespace toothset {
namespace {

// Room for any double in "%.6f" (309 integer digits, sign, point, six
// decimals) and any 16-bit pair.
constexpr size_t kNumberRoom = 352;

}  // namespace

void append_result_line(std::string& out, const std::int16_t* left, const std::int16_t* right,
                        int k, double ratio, double error) {
  char buf[kNumberRoom];
  // Every to_chars stops short of the end, leaving room for the literal
  // characters written after it.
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
  char* mantissa = p;
  p = std::to_chars(p, limit, error, std::chars_format::scientific, 3).ptr;
  // to_chars writes "1.250e-02": an upper-case E and at least three
  // exponent digits, as the report shows exponents.
  char* e = p - 1;  // the last character written; p is past it
  while (e > mantissa && *e != 'e') --e;
  if (*e == 'e') {
    *e = 'E';
    char* digits = e + 2;
    size_t count = static_cast<size_t>(p - digits);
    if (count < 3) {
      size_t pad = 3 - count;
      for (char* q = p - 1; q >= digits; --q) q[pad] = *q;
      for (size_t i = 0; i < pad; ++i) digits[i] = '0';
      p += pad;
    }
  }
  *p++ = ' ';
  *p++ = '%';
  *p++ = '\n';
  out.append(buf, static_cast<size_t>(p - buf));
}

void append_count(std::string& out, std::uint64_t value) {
  char buf[24];
  char* p = std::to_chars(buf, buf + sizeof buf - 1, value).ptr;
  *p++ = ',';
  out.append(buf, static_cast<size_t>(p - buf));
}

}  // namespace toothset
