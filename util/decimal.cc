#include "util/decimal.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "util/chars.h"
#include "util/text.h"

namespace util {
namespace by_printf {
namespace {

// Whether `word` begins [p, last), ASCII case ignored.
bool begins_with(const char* p, const char* last, std::string_view word) {
  return static_cast<std::size_t>(last - p) >= word.size() &&
         equal_ignoring_case(std::string_view(p, word.size()), word);
}

// The end of the digits from `p`.
const char* past_digits(const char* p, const char* last) {
  while (p < last && is_digit(*p)) ++p;
  return p;
}

// The end of the number in `format` that begins at `first`; `first`
// itself when none does.
const char* number_end(const char* first, const char* last, std::chars_format format) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  if (begins_with(p, last, "infinity")) return p + 8;
  if (begins_with(p, last, "inf")) return p + 3;
  if (begins_with(p, last, "nan")) {
    p += 3;
    // An optional "(n-char-sequence)".
    if (p < last && *p == '(') {
      const char* q = p + 1;
      while (q < last && (is_digit(*q) || (lower(*q) >= 'a' && lower(*q) <= 'z') || *q == '_')) ++q;
      if (q < last && *q == ')') return q + 1;
    }
    return p;
  }
  const char* end = past_digits(p, last);
  bool any_digit = end > p;
  if (end < last && *end == '.') {
    const char* fraction = end + 1;
    end = past_digits(fraction, last);
    any_digit = any_digit || end > fraction;
  }
  if (!any_digit) return first;
  if (format != std::chars_format::fixed && end < last && (*end == 'e' || *end == 'E')) {
    const char* q = end + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    if (const char* digits = past_digits(q, last); digits > q) end = digits;
  }
  return end;
}

std::to_chars_result put(char* first, char* last, std::string_view text) {
  if (static_cast<std::size_t>(last - first) < text.size())
    return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

// `v` (finite, not 0, no sign) in the fewest significant digits that read
// back as it: the digits and the decimal exponent of the first.
void shortest_digits(double v, std::string& digits, int& exponent) {
  char buf[40];
  for (int precision = 0; precision < 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  // buf is "d.ddde+XX" or "de+XX".
  const char* e = std::strchr(buf, 'e');
  digits.clear();
  for (const char* p = buf; p < e; ++p)
    if (*p != '.') digits += *p;
  exponent = std::atoi(e + 1);
}

std::string scientific(const std::string& digits, int exponent) {
  std::string s(1, digits[0]);
  if (digits.size() > 1) s += "." + digits.substr(1);
  const int magnitude = exponent < 0 ? -exponent : exponent;
  s += exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) s += '0';
  return s + std::to_string(magnitude);
}

std::string plain(double v, const std::string& digits, int exponent) {
  const int n = static_cast<int>(digits.size());
  if (exponent >= n - 1) {
    // A whole number, written out in full as the library writes it.
    char buf[320];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  if (exponent >= 0) {
    const auto point = static_cast<std::size_t>(exponent) + 1;
    return digits.substr(0, point) + "." + digits.substr(point);
  }
  return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
}

}  // namespace

std::from_chars_result decimal_from_chars(const char* first, const char* last, double& value,
                                          std::chars_format format) {
  const char* end = number_end(first, last, format);
  if (end == first) return {first, std::errc::invalid_argument};
  const std::string text(first, end);
  errno = 0;
  const double v = std::strtod(text.c_str(), nullptr);
  // strtod also flags a result below the normal range that it could
  // still give; only one it could not hold (0 or infinite) is out of range.
  if (errno == ERANGE && (v == 0.0 || std::isinf(v))) return {end, std::errc::result_out_of_range};
  value = v;
  return {end, std::errc()};
}

std::to_chars_result decimal_to_chars(char* first, char* last, double value) {
  const bool minus = std::signbit(value);
  const std::string sign = minus ? "-" : "";
  if (std::isnan(value)) return put(first, last, sign + "nan");
  if (std::isinf(value)) return put(first, last, sign + "inf");
  if (value == 0.0) return put(first, last, sign + "0");
  const double magnitude = std::fabs(value);
  std::string digits;
  int exponent = 0;
  shortest_digits(magnitude, digits, exponent);
  const std::string fixed = plain(magnitude, digits, exponent);
  const std::string with_exponent = scientific(digits, exponent);
  return put(first, last, sign + (fixed.size() <= with_exponent.size() ? fixed : with_exponent));
}

}  // namespace by_printf

#if defined(__cpp_lib_to_chars)
std::from_chars_result decimal_from_chars(const char* first, const char* last, double& value,
                                          std::chars_format format) {
  return std::from_chars(first, last, value, format);
}
std::to_chars_result decimal_to_chars(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}
#else
std::from_chars_result decimal_from_chars(const char* first, const char* last, double& value,
                                          std::chars_format format) {
  return by_printf::decimal_from_chars(first, last, value, format);
}
std::to_chars_result decimal_to_chars(char* first, char* last, double value) {
  return by_printf::decimal_to_chars(first, last, value);
}
#endif

}  // namespace util
