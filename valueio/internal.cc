#include "valueio/internal.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace valueio::internal {
namespace {

// The conversion letters that each kind may be printed with.
constexpr const char* kIntegerLetters = "diucxXo";
constexpr const char* kFloatConversions = "eEfFgGaA";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads the digits at `p` (advancing it); false when they make a number
// too large for formatted output's field widths and precisions.
bool read_count(std::string_view text, std::size_t& p) {
  long long n = 0;
  while (p < text.size() && is_digit(text[p])) {
    n = n * 10 + (text[p++] - '0');
    if (n > INT_MAX) return false;
  }
  return true;
}

// Whether `letter` with the size `size` fits the value kind `type`.
bool fits_kind(int type, char letter, std::string& size) {
  switch (type) {
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
      return std::strchr(kIntegerLetters, letter) && (size.empty() || size == "h" || size == "hh");
    case 6:
    case 7:
      return std::strchr(kIntegerLetters, letter) && size == "l";
    case 1:
      return letter == 's' && size.empty();
    case 8:
    case 9:
      if (!std::strchr(kFloatConversions, letter)) return false;
      if (size == "L") size = "l";
      return size.empty() || size == "l";
    default:
      return false;
  }
}

}  // namespace

std::size_t conversion_letter(std::string_view conversion) {
  return conversion.find_first_of(kFloatLetters);
}

bool split_format(std::string_view format, int type, one_conversion& out) {
  out = one_conversion{};
  bool found = false;
  std::size_t p = 0;
  while (p < format.size()) {
    char c = format[p];
    if (c != '%') {
      (found ? out.after : out.before) += c;
      ++p;
      continue;
    }
    if (p + 1 < format.size() && format[p + 1] == '%') {
      (found ? out.after : out.before) += '%';
      p += 2;
      continue;
    }
    if (found) return false;  // a second conversion
    std::size_t start = p++;
    while (p < format.size() && std::strchr("-+ #0'", format[p]) && format[p] != '\0') ++p;
    if (!read_count(format, p)) return false;
    if (p < format.size() && format[p] == '.') {
      ++p;
      if (!read_count(format, p)) return false;
    }
    std::size_t size_start = p;
    while (p < format.size() && format[p] != '\0' && std::strchr("hlLjztq", format[p])) ++p;
    if (p >= format.size()) return false;  // a "%" that ends the text
    std::string size(format.substr(size_start, p - size_start));
    char letter = format[p++];
    if (letter == '\0' || !fits_kind(type, letter, size)) return false;
    out.conversion = std::string(format.substr(start, size_start - start)) + size + letter;
    found = true;
  }
  return found;
}

bool literal_text(std::string_view format, std::string& out) {
  out.clear();
  for (std::size_t p = 0; p < format.size(); ++p) {
    if (format[p] == '%') {
      if (p + 1 >= format.size() || format[p + 1] != '%') return false;
      ++p;
    }
    out += format[p];
  }
  return true;
}

std::int64_t truncate_default(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is exactly representable; every double below it and above -2^63
  // truncates into the range.
  if (value >= 9223372036854775808.0) return INT64_MAX;
  if (value <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<std::int64_t>(value);
}

}  // namespace valueio::internal
