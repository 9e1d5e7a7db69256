// The value printer: one value of any kind, with automatic decimals, the
// engineering form of exponents and thousands separators.
#include <cmath>
#include <cstring>
#include <string>

#include "util/chars.h"
#include "util/format.h"
#include "valueio/internal.h"
#include "valueio/valueio.h"

namespace valueio {
namespace {

using internal::kind;

template <typename T>
T read_as(const void* value) {
  T v;
  std::memcpy(&v, value, sizeof v);
  return v;
}

// The value behind `value` of a whole kind (all but the string and the
// floating kinds), widened with its sign (or without, for the unsigned
// kinds).
long long whole_value(kind k, const void* value) {
  switch (k) {
    case kind::character:
      return read_as<std::int8_t>(value);
    case kind::short_integer:
    case kind::integer:
      return read_as<std::int16_t>(value);
    case kind::unsigned_short:
    case kind::unsigned_integer:
      return read_as<std::uint16_t>(value);
    case kind::long_integer:
      return read_as<std::int32_t>(value);
    default:
      return read_as<std::uint32_t>(value);
  }
}

// Formats the value behind `value`, of kind `k`, with the single
// conversion `spec`, handed as the type that the conversion takes: an int
// or unsigned (a long or unsigned long with the size "l"), the text, or a
// double (a float widened).
std::string format_value(kind k, const void* value, const internal::one_conversion& spec) {
  const char* format = spec.conversion.c_str();
  if (k == kind::string) return util::format(format, static_cast<const char*>(value));
  if (k == kind::single) return util::format(format, static_cast<double>(read_as<float>(value)));
  if (k == kind::double_precision) return util::format(format, read_as<double>(value));
  const long long v = whole_value(k, value);
  const bool is_unsigned = std::strchr("uxXo", spec.letter) != nullptr;
  if (spec.long_size)
    return is_unsigned ? util::format(format, static_cast<unsigned long>(v))
                       : util::format(format, static_cast<long>(v));
  return is_unsigned ? util::format(format, static_cast<unsigned>(v))
                     : util::format(format, static_cast<int>(v));
}

// Whether the printed value's digits are grouped: for every kind but the
// character, the string and the two short kinds.
bool groups_digits(kind k) {
  switch (k) {
    case kind::character:
    case kind::string:
    case kind::short_integer:
    case kind::unsigned_short:
      return false;
    default:
      return true;
  }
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
    std::size_t digit = text.size();
    while (digit > 0 && !util::is_digit(text[digit - 1])) --digit;
    if (digit == 0) return;
    --digit;
    p = static_cast<long>(digit) - 2;
  }
  for (; p > 0; p -= 3) {
    const char before = text[static_cast<std::size_t>(p) - 1];
    if (util::is_digit(before)) text.insert(static_cast<std::size_t>(p), 1, ',');
  }
}

// The exponent form of a finite float (`is_float`) or double `x` rewritten
// with an exponent that is a multiple of 3 and a mantissa of 1 or more:
// the mantissa with automatic decimals and separators, " E", the exponent.
std::string engineering_form(platform::console& out, double x, bool is_float) {
  const double a = std::fabs(x);
  if (a == 0) return util::format("%.0lf E%-d", 0.0, 0);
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
    const int decimals = ndec(out, &mf, "f");
    mantissa = util::format("%.*f", decimals, m);
  } else {
    const int decimals = ndec(out, &m, "lf");
    mantissa = util::format("%.*lf", decimals, m);
  }
  insert_separators(mantissa);
  return mantissa + util::format(" E%-d", static_cast<int>(e));
}

}  // namespace

void vpr(platform::console& out, const char* label, const void* value, const char* conversion) {
  const int type = cf(out, conversion);
  if (!internal::names_a_kind(type)) {
    out.write("vpr ERROR\n");
    return;
  }
  const kind k = internal::kind_of(type);
  const std::string_view text(conversion);
  const bool has_percent = text.find('%') != std::string_view::npos;
  const bool floating = internal::is_floating(k);

  // The value's format text: the conversion text itself when it holds a
  // "%"; otherwise "%" and the text for the whole kinds, and the automatic
  // decimals for the floating kinds.
  std::string format;
  std::string tail;  // what follows the conversion letter (floating kinds)
  if (floating) {
    const std::size_t at = internal::conversion_letter(text);
    std::string tail_format(text.substr(at + 1));
    if (!internal::literal_text(tail_format, tail)) {
      out.write("vpr ERROR\n");
      return;
    }
    if (has_percent) {
      format = text;
    } else {
      format = "%." + std::to_string(ndec(out, value, conversion));
      if (k == kind::double_precision) format += 'l';
      format += text[at];
      format += tail_format;
    }
  } else {
    format = has_percent ? std::string(text) : std::string("%").append(text);
  }
  internal::one_conversion parts;
  if (!internal::split_format(format, k, parts)) {
    out.write("vpr ERROR\n");
    return;
  }

  std::string number = format_value(k, value, parts);
  std::string printed = parts.before + number + parts.after;
  if (floating && printed.find_first_of("eE") != std::string::npos) {
    const bool single = k == kind::single;
    const double x = single ? read_as<float>(value) : read_as<double>(value);
    if (std::isfinite(x)) {
      printed = engineering_form(out, x, single) + tail;
      number.clear();
    }
  }
  if (groups_digits(k) && !number.empty()) {
    insert_separators(number);
    printed = parts.before + number + parts.after;
  }
  // The printed text ends at a NUL that a character value put into it.
  printed.resize(std::strlen(printed.c_str()));

  std::string shown;
  if (*label) shown = std::string(label) + " = ";
  shown += printed;
  if (text.find('\n') != std::string_view::npos && printed.find('\n') == std::string::npos)
    shown += '\n';
  out.write(shown);
}

void vpr(const char* label, const void* value, const char* conversion) {
  platform::real_console out;
  vpr(out, label, value, conversion);
}

}  // namespace valueio
