// printf-style formatting into std::string, with the program's exponent
// convention: every exponent of an e, E, g or G conversion carries its sign
// and at least three digits ("%g" of 0.00001 is "1e-005"). The grammar of a
// conversion is parsed in one place, parse_format, for the formatter here
// and for any check that a format text fits its arguments.
#ifndef TOOTHSET_UTIL_FORMAT_H_
#define TOOTHSET_UTIL_FORMAT_H_

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

#include "util/chars.h"

namespace util {

/// One conversion of a format text, "%[flags][width][.precision][size]letter".
struct conversion_spec {
  std::string_view text;        ///< the whole conversion, its "%" to its letter
  std::string_view flags;       ///< a run of "-+ #0'"
  int width = -1;               ///< -1 when none is written
  bool width_star = false;      ///< "*": the width is taken from the arguments
  int precision = -1;           ///< -1 when none is written; "." alone is 0
  bool precision_star = false;  ///< ".*": the precision is taken from the arguments
  std::string_view size;        ///< a run of "hlLjztq"
  char letter = 0;              ///< 0 when the text ends inside the conversion
  bool too_wide = false;        ///< a width or precision beyond the int range
};

/// Parses the conversion whose "%" stands at `format[at]` into `out`, and
/// returns the position behind it. "%%" is not a conversion: the caller
/// takes it as literal text first.
std::size_t parse_conversion(std::string_view format, std::size_t at, conversion_spec& out);

/// Walks `format` from the start: each piece of literal text goes to
/// `handler.on_text(std::string_view)`, with "%%" handed as "%", and each
/// conversion to `handler.on_conversion(const conversion_spec&)`, which
/// returns false to end the walk there. Returns true when the walk
/// reached the end of the text.
template <typename Handler>
bool parse_format(std::string_view format, Handler&& handler) {
  std::size_t p = 0;
  while (p < format.size()) {
    if (format[p] != '%') {
      std::size_t q = format.find('%', p);
      if (q == std::string_view::npos) q = format.size();
      handler.on_text(std::string_view(format.data() + p, q - p));
      p = q;
      continue;
    }
    if (p + 1 < format.size() && format[p + 1] == '%') {
      handler.on_text(std::string_view(format.data() + p, 1));
      p += 2;
      continue;
    }
    conversion_spec c;
    p = parse_conversion(format, p, c);
    if (!handler.on_conversion(c)) return false;
  }
  return true;
}

/// Appends the text that printf would write for `fmt` and its arguments,
/// with three-digit exponents, to `out`. Field widths count the widened
/// exponent. A "%n" conversion consumes its argument and writes nothing.
/// The caller must hand arguments that match the conversions, as for printf.
void append_vformat(std::string& out, const char* fmt, va_list args);

/// As append_vformat, with the arguments given directly.
void append_format(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

/// The formatted text as a new string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// The position of the exponent letter ("e" or "E", the last one) of the
/// number `number[0, size)`, or `size` when it holds none. Nothing at or
/// past `number[size]` is read.
inline std::size_t exponent_letter(const char* number, std::size_t size) {
  std::size_t e = size;
  while (e > 0 && number[e - 1] != 'e' && number[e - 1] != 'E') --e;
  return e == 0 ? size : e - 1;
}

/// Widens the exponent of the number `number[0, size)` printed in exponent
/// form, such as "1.5e+05" or "-2E-7", whose letter stands at `letter`
/// (as exponent_letter gives it), to at least three digits, in place, and
/// returns its new size. The buffer must have room for two characters
/// more; nothing at or past `number[size]` is read. Text without an
/// exponent (no "e" or "E" followed by a sign and digits) is left as it is.
inline std::size_t widen_exponent_at(char* number, std::size_t size, std::size_t letter) {
  const std::size_t sign = letter + 1;
  if (letter >= size || sign + 1 >= size || (number[sign] != '+' && number[sign] != '-'))
    return size;
  std::size_t end = sign + 1;
  while (end < size && util::is_digit(number[end])) ++end;
  const std::size_t count = end - (sign + 1);
  if (count == 0 || count >= 3) return size;
  // One or two zeros go in front of the digits.
  const std::size_t pad = 3 - count;
  for (std::size_t i = size; i-- > sign + 1;) number[i + pad] = number[i];
  number[sign + 1] = '0';
  if (pad == 2) number[sign + 2] = '0';
  return size + pad;
}

/// As widen_exponent_at, finding the letter first.
inline std::size_t widen_exponent(char* number, std::size_t size) {
  return widen_exponent_at(number, size, exponent_letter(number, size));
}

/// As above, on a string.
void widen_exponent(std::string& number);

}  // namespace util

#endif  // TOOTHSET_UTIL_FORMAT_H_
