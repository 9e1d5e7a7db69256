// The value printer: one value of any kind, with automatic decimals, the
// engineering form of exponents and thousands separators.
#include <cmath>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/format.h"
#include "valueio/internal.h"
#include "valueio/valueio.h"

namespace valueio {
namespace {

template <typename T>
T read_as(const void* value) {
  T v;
  std::memcpy(&v, value, sizeof v);
  return v;
}

// The value behind `value` of a whole kind (0, 2 to 7), widened with
// its sign (or without, for the unsigned kinds).
long long whole_value(int type, const void* value) {
  switch (type) {
    case 0:
      return read_as<std::int8_t>(value);
    case 2:
    case 4:
      return read_as<std::int16_t>(value);
    case 3:
    case 5:
      return read_as<std::uint16_t>(value);
    case 6:
      return read_as<std::int32_t>(value);
    default:
      return read_as<std::uint32_t>(value);
  }
}

// Formats the value behind `value`, of kind `type`, with the single
// conversion `spec`, handed as the type that the conversion takes: an int
// or unsigned (a long or unsigned long with the size "l"), the text, or a
// double (a float widened).
std::string format_value(int type, const void* value, const std::string& spec) {
  const char* format = spec.c_str();
  if (type == 1) return platform::format(format, static_cast<const char*>(value));
  if (type == 8) return platform::format(format, static_cast<double>(read_as<float>(value)));
  if (type == 9) return platform::format(format, read_as<double>(value));
  const long long v = whole_value(type, value);
  const bool is_long = spec.size() >= 2 && spec[spec.size() - 2] == 'l';
  const bool is_unsigned = std::strchr("uxXo", spec.back()) != nullptr;
  if (is_long)
    return is_unsigned ? platform::format(format, static_cast<unsigned long>(v))
                       : platform::format(format, static_cast<long>(v));
  return is_unsigned ? platform::format(format, static_cast<unsigned>(v))
                     : platform::format(format, static_cast<int>(v));
}

// Puts a comma between groups of three digits of the number `text`:
// leftwards from the last "." (or from the last digit when there is none),
// never after a sign, a blank or anything else that is no digit.
void insert_separators(std::string& text) {
  long p;
  const std::size_t dot = text.rfind('.');
  if (dot != std::string::npos) {
    p = static_cast<long>(dot) - 3;
  } else {
    const std::size_t digit = text.find_last_of("0123456789");
    if (digit == std::string::npos) return;
    p = static_cast<long>(digit) - 2;
  }
  for (; p > 0; p -= 3) {
    const char before = text[static_cast<std::size_t>(p) - 1];
    if (before >= '0' && before <= '9') text.insert(static_cast<std::size_t>(p), 1, ',');
  }
}

// The exponent form of a finite float (`is_float`) or double `x` rewritten
// with an exponent that is a multiple of 3 and a mantissa of 1 or more:
// the mantissa with automatic decimals and separators, " E", the exponent.
std::string engineering_form(double x, bool is_float) {
  const double a = std::fabs(x);
  if (a == 0) return platform::format("%.0lf E%-d", 0.0, 0);
  auto e = static_cast<std::int16_t>(std::floor(std::log10(a)));
  double m;
  const double scale = std::pow(10.0, -e);
  if (std::isinf(scale)) {
    // Below about 1e-308 the power of ten overflows: scale in two halves.
    const int half = -e / 2;
    m = a * std::pow(10.0, half) * std::pow(10.0, -e - half);
  } else {
    m = a * scale;
  }
  if (is_float) m = static_cast<float>(m);
  while (e % 3 != 0 || m < 1) {
    m *= 10;
    if (is_float) m = static_cast<float>(m);
    --e;
  }
  if (x < 0) m = -m;

  std::string mantissa;
  if (is_float) {
    const float mf = static_cast<float>(m);
    const int decimals = ndec(&mf, "f");
    mantissa = platform::format("%.*f", decimals, m);
  } else {
    const int decimals = ndec(&m, "lf");
    mantissa = platform::format("%.*lf", decimals, m);
  }
  insert_separators(mantissa);
  return mantissa + platform::format(" E%-d", static_cast<int>(e));
}

}  // namespace

void vpr(const char* label, const void* value, const char* conversion) {
  const int type = cf(conversion);
  if (type < 0 || type > 9) {
    platform::console_write("vpr ERROR\n");
    return;
  }
  const std::string_view text(conversion);
  const bool has_percent = text.find('%') != std::string_view::npos;
  const bool floating = type == 8 || type == 9;

  // The value's format text: the conversion text itself when it holds a
  // "%"; otherwise "%" and the text for the whole kinds, and the automatic
  // decimals for the floating kinds.
  std::string format;
  std::string tail;  // what follows the conversion letter (floating kinds)
  if (floating) {
    const std::size_t at = internal::conversion_letter(text);
    std::string tail_format(text.substr(at + 1));
    if (!internal::literal_text(tail_format, tail)) {
      platform::console_write("vpr ERROR\n");
      return;
    }
    if (has_percent) {
      format = text;
    } else {
      format = "%." + std::to_string(ndec(value, conversion));
      if (type == 9) format += 'l';
      format += text[at];
      format += tail_format;
    }
  } else {
    format = has_percent ? std::string(text) : std::string("%").append(text);
  }
  internal::one_conversion parts;
  if (!internal::split_format(format, type, parts)) {
    platform::console_write("vpr ERROR\n");
    return;
  }

  std::string number = format_value(type, value, parts.conversion);
  std::string printed = parts.before + number + parts.after;
  if (floating && printed.find_first_of("eE") != std::string::npos) {
    const double x = type == 8 ? read_as<float>(value) : read_as<double>(value);
    if (std::isfinite(x)) {
      printed = engineering_form(x, type == 8) + tail;
      number.clear();
    }
  }
  if (type >= 4 && !number.empty()) {
    insert_separators(number);
    printed = parts.before + number + parts.after;
  }
  // The printed text ends at a NUL that a character value put into it.
  printed.resize(std::strlen(printed.c_str()));

  std::string out;
  if (*label) out = std::string(label) + " = ";
  out += printed;
  if (text.find('\n') != std::string_view::npos && printed.find('\n') == std::string::npos)
    out += '\n';
  platform::console_write(out);
}

}  // namespace valueio
