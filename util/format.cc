#include "util/format.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "util/chars.h"

namespace util {
namespace {

// The flag characters of a conversion, and the letters of its size.
constexpr bool is_flag(char c) {
  return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0' || c == '\'';
}
constexpr bool is_size_letter(char c) {
  return c == 'h' || c == 'l' || c == 'L' || c == 'j' || c == 'z' || c == 't' || c == 'q';
}

// Reads the digits at `p` (up to `end`) into `value`; a number beyond
// INT_MAX marks the conversion too wide instead of overflowing.
void read_count(const char*& p, const char* end, int& value, bool& too_wide) {
  value = 0;
  while (p < end && util::is_digit(*p)) {
    int digit = *p++ - '0';
    if (value > (INT_MAX - digit) / 10)
      too_wide = true;
    else
      value = value * 10 + digit;
  }
}

// A conversion as the formatter carries it out: the parsed one, with the
// width and precision that "*" took from the arguments. A negative width
// from "*" stands for the flag "-" and its magnitude.
struct conversion_to_do {
  std::string_view flags;
  bool left = false;  // "-" among the flags, or from a negative "*" width
  int width = -1;
  int precision = -1;
  std::string_view size;
  char letter = 0;
};

// Formats one argument with snprintf into `out`, growing as needed.
template <typename T>
void append_one(std::string& out, const std::string& spec, T value) {
  char small[128];
  int n = std::snprintf(small, sizeof small, spec.c_str(), value);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof small) {
    out.append(small, static_cast<size_t>(n));
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), spec.c_str(), value);
  big.resize(static_cast<size_t>(n));
  out += big;
}

std::string build_spec(const conversion_to_do& c, bool with_width) {
  std::string s = "%";
  s += c.flags;
  if (c.left && c.flags.find('-') == std::string_view::npos) s += '-';
  if (with_width && c.width >= 0) s += std::to_string(c.width);
  if (c.precision >= 0) {
    s += '.';
    s += std::to_string(c.precision);
  }
  s += c.size;
  s += c.letter;
  return s;
}

// Pads a number that was formatted without its field width, the way printf
// pads: left-justified with "-", zeros after the sign with "0" (finite
// values only), else blanks in front.
void pad_number(std::string& out, std::string num, const conversion_to_do& c) {
  if (c.width >= 0 && num.size() < static_cast<size_t>(c.width)) {
    size_t fill = static_cast<size_t>(c.width) - num.size();
    bool left = c.left;
    bool zero = c.flags.find('0') != std::string_view::npos;
    bool finite = num.find_first_of("0123456789") != std::string::npos &&
                  num.find_first_of("iInN") == std::string::npos;
    if (left) {
      num.append(fill, ' ');
    } else if (zero && finite) {
      size_t at = (!num.empty() && (num[0] == '-' || num[0] == '+' || num[0] == ' ')) ? 1 : 0;
      num.insert(at, fill, '0');
    } else {
      num.insert(0, fill, ' ');
    }
  }
  out += num;
}

// Carries out each conversion of a format text on the arguments in turn.
class formatter {
 public:
  formatter(std::string& out, va_list& args) : out_(out), args_(args) {}

  void on_text(std::string_view text) { out_ += text; }

  bool on_conversion(const conversion_spec& spec) {
    conversion_to_do c;
    c.flags = spec.flags;
    c.left = spec.flags.find('-') != std::string_view::npos;
    c.width = spec.width;
    c.precision = spec.precision;
    c.size = spec.size;
    c.letter = spec.letter;
    if (spec.width_star) {
      c.width = va_arg(args_, int);
      if (c.width < 0) {
        c.left = true;
        c.width = -c.width;
      }
    }
    if (spec.precision_star) {
      c.precision = va_arg(args_, int);
      if (c.precision < 0) c.precision = -1;
    }
    if (!c.letter) return false;  // a lone "%" at the end writes nothing
    // Like printf, which fails on such a conversion, a too wide one writes
    // nothing; it still takes its argument.
    if (spec.too_wide) c.width = c.precision = -1;
    const size_t mark = out_.size();
    carry_out(c, spec.text);
    if (spec.too_wide) out_.resize(mark);
    return true;
  }

 private:
  void carry_out(const conversion_to_do& c, std::string_view text) {
    const std::string_view len = c.size;
    std::string& out = out_;
    switch (c.letter) {
      case 'd':
      case 'i':
        if (len == "l")
          append_one(out, build_spec(c, true), va_arg(args_, long));
        else if (len == "ll" || len == "q")
          append_one(out, build_spec(c, true), va_arg(args_, long long));
        else if (len == "j")
          append_one(out, build_spec(c, true), va_arg(args_, std::intmax_t));
        else if (len == "z" || len == "t")
          append_one(out, build_spec(c, true), va_arg(args_, std::ptrdiff_t));
        else
          append_one(out, build_spec(c, true), va_arg(args_, int));
        break;
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        if (len == "l")
          append_one(out, build_spec(c, true), va_arg(args_, unsigned long));
        else if (len == "ll" || len == "q")
          append_one(out, build_spec(c, true), va_arg(args_, unsigned long long));
        else if (len == "j")
          append_one(out, build_spec(c, true), va_arg(args_, std::uintmax_t));
        else if (len == "z" || len == "t")
          append_one(out, build_spec(c, true), va_arg(args_, std::size_t));
        else
          append_one(out, build_spec(c, true), va_arg(args_, unsigned));
        break;
      case 'c':
        append_one(out, build_spec(c, true), va_arg(args_, int));
        break;
      case 's':
        append_one(out, build_spec(c, true), va_arg(args_, const char*));
        break;
      case 'p':
        append_one(out, build_spec(c, true), va_arg(args_, void*));
        break;
      case 'n':
        (void)va_arg(args_, void*);
        break;
      case 'f':
      case 'F':
      case 'a':
      case 'A':
        if (len == "L")
          append_one(out, build_spec(c, true), va_arg(args_, long double));
        else
          append_one(out, build_spec(c, true), va_arg(args_, double));
        break;
      case 'e':
      case 'E':
      case 'g':
      case 'G': {
        std::string num;
        if (len == "L")
          append_one(num, build_spec(c, false), va_arg(args_, long double));
        else
          append_one(num, build_spec(c, false), va_arg(args_, double));
        widen_exponent(num);
        pad_number(out, std::move(num), c);
        break;
      }
      default:
        // Not a conversion: printed as it stands, and no argument is taken.
        out += text;
        break;
    }
  }

  std::string& out_;
  va_list& args_;
};

}  // namespace

std::size_t parse_conversion(std::string_view format, std::size_t at, conversion_spec& out) {
  const char* const begin = format.data();
  const char* const end = begin + format.size();
  const char* p = begin + at + 1;
  const char* const flags = p;
  while (p < end && is_flag(*p)) ++p;
  out.flags = std::string_view(flags, static_cast<std::size_t>(p - flags));
  out.width = -1;
  out.width_star = false;
  out.precision = -1;
  out.precision_star = false;
  out.too_wide = false;
  if (p < end && *p == '*') {
    out.width_star = true;
    ++p;
  } else if (p < end && util::is_digit(*p)) {
    read_count(p, end, out.width, out.too_wide);
  }
  if (p < end && *p == '.') {
    ++p;
    if (p < end && *p == '*') {
      out.precision_star = true;
      ++p;
    } else {
      read_count(p, end, out.precision, out.too_wide);
    }
  }
  const char* const size = p;
  while (p < end && is_size_letter(*p)) ++p;
  out.size = std::string_view(size, static_cast<std::size_t>(p - size));
  out.letter = p < end ? *p++ : '\0';
  out.text = std::string_view(begin + at, static_cast<std::size_t>(p - (begin + at)));
  return static_cast<std::size_t>(p - begin);
}

void widen_exponent(std::string& number) {
  const std::size_t size = number.size();
  number.resize(size + 2);
  number.resize(widen_exponent(number.data(), size));
}

void append_vformat(std::string& out, const char* fmt, va_list args) {
  va_list ap;
  va_copy(ap, args);
  parse_format(fmt, formatter(out, ap));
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

}  // namespace util
