// printf-style formatting into std::string, with the program's exponent
// convention: every exponent of an e, E, g or G conversion carries its sign
// and at least three digits ("%g" of 0.00001 is "1e-005").
#ifndef TOOTHSET_PLATFORM_FORMAT_H_
#define TOOTHSET_PLATFORM_FORMAT_H_

#include <cstdarg>
#include <string>
#include <string_view>

namespace platform {

/// Appends the text that printf would write for `fmt` and its arguments,
/// with three-digit exponents, to `out`. Field widths count the widened
/// exponent. A "%n" conversion consumes its argument and writes nothing.
/// The caller must hand arguments that match the conversions, as for printf.
void append_vformat(std::string& out, const char* fmt, va_list args);

/// As append_vformat, with the arguments given directly.
void append_format(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

/// The formatted text as a new string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// Widens the exponent of a number printed in exponent form, such as
/// "1.5e+05" or "-2E-7", to at least three digits. Text without an exponent
/// (no "e" or "E" followed by a sign and digits) is left as it is.
void widen_exponent(std::string& number);

}  // namespace platform

#endif  // TOOTHSET_PLATFORM_FORMAT_H_
