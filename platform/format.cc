/*
 * Formats text as printf does, except that exponents get at least three digits. append_vformat
 * walks the format, parses each conversion into a conversion_spec, rebuilds it as a small format
 * of its own and has snprintf write that one argument. The e and g conversions take a detour: they
 * are written without their width, then widened, then padded. Arguments must be taken in the order
 * and with the types that the format names, even where nothing is written.
 */
#include "platform/format.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

// One conversion of a format text, as parsed from "%[flags][width][.prec][len]conv".
struct conversion_spec {
  // As written, repeats included; a negative "*" width adds a "-" of its own.
  std::string flags;
  int width = -1;      // -1: none
  int precision = -1;  // -1: none
  std::string length;  // "", "hh", "h", "l", "ll", "L", "j", "z", "t", "q"
  char conv = 0;
  bool too_wide = false;  // a width or precision beyond what printf can give
};

// Reads the digits at `p` into `value`; a number beyond INT_MAX marks the
// conversion too wide instead of overflowing.
void read_count(const char*& p, int& value, bool& too_wide) {
  value = 0;
  while (*p >= '0' && *p <= '9') {
    int digit = *p++ - '0';
    // Tests before multiplying: 2147483647 still fits, since 214748364 is not above (INT_MAX - 7)
    // / 10, while a last digit of 8 lowers the bound to 214748363 and marks it. The remaining
    // digits are read either way, so that parsing goes on after the number.
    if (value > (INT_MAX - digit) / 10)
      too_wide = true;
    else
      value = value * 10 + digit;
  }
}

// Formats one argument with snprintf into `out`, growing as needed.
template <typename T>
void append_one(std::string& out, const std::string& spec, T value) {
  char small[128];
  int n = std::snprintf(small, sizeof small, spec.c_str(), value);
  if (n < 0) return;
  // snprintf returns the full length without the NUL, so 127 characters fit here and 128 need the
  // larger buffer.
  if (static_cast<size_t>(n) < sizeof small) {
    out.append(small, static_cast<size_t>(n));
    return;
  }
  // One byte more for the NUL that snprintf writes, cut off again below.
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), spec.c_str(), value);
  big.resize(static_cast<size_t>(n));
  out += big;
}

// Without the width, the "-" and "0" flags stay in the text but have nothing to fill; pad_number
// applies them later.
std::string build_spec(const conversion_spec& c, bool with_width) {
  std::string s = "%";
  s += c.flags;
  if (with_width && c.width >= 0) s += std::to_string(c.width);
  if (c.precision >= 0) {
    s += '.';
    s += std::to_string(c.precision);
  }
  s += c.length;
  s += c.conv;
  return s;
}

// Pads a number that was formatted without its field width, the way printf
// pads: left-justified with "-", zeros after the sign with "0" (finite
// values only), else blanks in front.
void pad_number(std::string& out, std::string num, const conversion_spec& c) {
  if (c.width >= 0 && num.size() < static_cast<size_t>(c.width)) {
    size_t fill = static_cast<size_t>(c.width) - num.size();
    bool left = c.flags.find('-') != std::string::npos;
    bool zero = c.flags.find('0') != std::string::npos;
    bool finite = num.find_first_of("0123456789") != std::string::npos &&
                  num.find_first_of("iInN") == std::string::npos;
    // "-" is tested first because it overrides "0", as in printf.
    if (left) {
      num.append(fill, ' ');
    } else if (zero && finite) {
      // Zeros go behind a sign: "-1.5e+003" in a width of 10 with "0" becomes "-01.5e+003".
      size_t at = (!num.empty() && (num[0] == '-' || num[0] == '+' || num[0] == ' ')) ? 1 : 0;
      num.insert(at, fill, '0');
    } else {
      num.insert(0, fill, ' ');
    }
  }
  out += num;
}

}  // namespace

// Only the digits after the exponent's sign count: "1.5e+05" becomes "1.5e+005", and "1.5e+100"
// stays. Text without an exponent, such as "inf" or a short %g result, is left alone.
void widen_exponent(std::string& number) {
  size_t e = number.find_last_of("eE");
  if (e == std::string::npos || e + 2 >= number.size()) return;
  size_t sign = e + 1;
  if (number[sign] != '+' && number[sign] != '-') return;
  size_t digits = number.find_first_not_of("0123456789", sign + 1);
  if (digits == std::string::npos) digits = number.size();
  size_t count = digits - (sign + 1);
  if (count == 0) return;
  if (count < 3) number.insert(sign + 1, 3 - count, '0');
}

void append_vformat(std::string& out, const char* fmt, va_list args) {
  va_list ap;
  // Works on a copy, so the caller's list is not advanced and stays the caller's to end.
  va_copy(ap, args);
  const char* p = fmt;
  while (*p) {
    if (*p != '%') {
      const char* q = std::strchr(p, '%');
      size_t n = q ? static_cast<size_t>(q - p) : std::strlen(p);
      out.append(p, n);
      p += n;
      continue;
    }
    const char* start = p++;
    if (*p == '%') {
      out += '%';
      ++p;
      continue;
    }
    conversion_spec c;
    while (*p && std::strchr("-+ #0'", *p)) c.flags += *p++;
    if (*p == '*') {
      c.width = va_arg(ap, int);
      // A negative width from an argument means left-justified in its absolute value, as in
      // printf.
      if (c.width < 0) {
        c.flags += '-';
        c.width = -c.width;
      }
      ++p;
    } else if (*p >= '0' && *p <= '9') {
      c.width = 0;
      read_count(p, c.width, c.too_wide);
    }
    if (*p == '.') {
      ++p;
      // A point without digits means precision 0, which is not the same as none.
      c.precision = 0;
      if (*p == '*') {
        c.precision = va_arg(ap, int);
        // A negative precision from an argument counts as none given.
        if (c.precision < 0) c.precision = -1;
        ++p;
      } else {
        read_count(p, c.precision, c.too_wide);
      }
    }
    while (*p && std::strchr("hlLjztq", *p)) c.length += *p++;
    c.conv = *p;
    if (!c.conv) break;  // a lone "%" at the end writes nothing
    ++p;
    const std::string& len = c.length;
    // Like printf, which fails on such a conversion, a too wide one writes
    // nothing; it still takes its argument.
    if (c.too_wide) c.width = c.precision = -1;
    // Where this conversion's text starts, so that a too wide one can be cut off again after its
    // argument is taken.
    const size_t mark = out.size();
    switch (c.conv) {
      case 'd':
      case 'i':
        // The length picks the type that va_arg reads, since a wrong one would upset the arguments
        // after it. "h" and "hh" go to the int branch because such arguments arrive promoted; the
        // spec keeps them, so snprintf narrows the value.
        if (len == "l")
          append_one(out, build_spec(c, true), va_arg(ap, long));
        else if (len == "ll" || len == "q")
          append_one(out, build_spec(c, true), va_arg(ap, long long));
        else if (len == "j")
          append_one(out, build_spec(c, true), va_arg(ap, std::intmax_t));
        else if (len == "z" || len == "t")
          append_one(out, build_spec(c, true), va_arg(ap, std::ptrdiff_t));
        else
          append_one(out, build_spec(c, true), va_arg(ap, int));
        break;
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        if (len == "l")
          append_one(out, build_spec(c, true), va_arg(ap, unsigned long));
        else if (len == "ll" || len == "q")
          append_one(out, build_spec(c, true), va_arg(ap, unsigned long long));
        else if (len == "j")
          append_one(out, build_spec(c, true), va_arg(ap, std::uintmax_t));
        else if (len == "z" || len == "t")
          append_one(out, build_spec(c, true), va_arg(ap, std::size_t));
        else
          append_one(out, build_spec(c, true), va_arg(ap, unsigned));
        break;
      case 'c':
        // append_one goes by the returned count, so a zero character is kept as a NUL byte.
        append_one(out, build_spec(c, true), va_arg(ap, int));
        break;
      case 's':
        append_one(out, build_spec(c, true), va_arg(ap, const char*));
        break;
      case 'p':
        append_one(out, build_spec(c, true), va_arg(ap, void*));
        break;
      // Takes the pointer to stay in step with the arguments, but stores no count through it and
      // writes no text.
      case 'n':
        (void)va_arg(ap, void*);
        break;
      case 'f':
      case 'F':
      case 'a':
      case 'A':
        if (len == "L")
          append_one(out, build_spec(c, true), va_arg(ap, long double));
        else
          append_one(out, build_spec(c, true), va_arg(ap, double));
        break;
      case 'e':
      case 'E':
      case 'g':
      // The width has to wait until the exponent is widened: 12.0 by "%10.1e" gives "1.2e+01",
      // then "1.2e+001", then two blanks in front. Padded first, it would end up 11 wide.
      case 'G': {
        std::string num;
        if (len == "L")
          append_one(num, build_spec(c, false), va_arg(ap, long double));
        else
          append_one(num, build_spec(c, false), va_arg(ap, double));
        widen_exponent(num);
        pad_number(out, std::move(num), c);
        break;
      }
      default:
        // Not a conversion: printed as it stands, and no argument is taken.
        out.append(start, static_cast<size_t>(p - start));
        break;
    }
    if (c.too_wide) out.resize(mark);
  }
  va_end(ap);
}

void append_format(std::string& out, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  append_vformat(out, fmt, ap);
  va_end(ap);
}

std::string format(const char* fmt, ...) {
  std::string out;
  va_list ap;
  va_start(ap, fmt);
  append_vformat(out, fmt, ap);
  va_end(ap);
  return out;
}

}  // namespace platform
