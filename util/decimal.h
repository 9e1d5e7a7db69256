// Decimal text of a double, both ways: what std::from_chars and
// std::to_chars do for a double, on any standard library. Where the library
// has them (`__cpp_lib_to_chars`) these are the library's; where it lacks
// them (the libc++ of the WebAssembly build) the same results come from
// strtod and snprintf, which read and write digits exactly in the C locale
// the program never changes.
#ifndef TOOTHSET_UTIL_DECIMAL_H_
#define TOOTHSET_UTIL_DECIMAL_H_

#include <charconv>

namespace util {

/// As std::from_chars(first, last, value) for a double: the longest prefix
/// of [first, last) that is a number in the general format (an optional
/// minus, digits with an optional point, an optional exponent; or "inf",
/// "infinity", "nan", "nan(...)" in any case), nearest double. No leading
/// white space or plus. `ptr` is past the number; `ec` is
/// std::errc::invalid_argument (with `ptr` at `first`) when there is none,
/// std::errc::result_out_of_range when its magnitude is beyond a finite
/// double. `value` is set only when `ec` is std::errc(). With
/// std::chars_format::fixed, no exponent is read ("1e5" reads as 1, up to
/// the "e"); the other formats are not supported.
std::from_chars_result decimal_from_chars(const char* first, const char* last, double& value,
                                          std::chars_format format = std::chars_format::general);

/// As std::to_chars(first, last, value) for a double with no format: the
/// fewest significant digits that read back as `value` exactly, written
/// plainly ("0.25", "1234567") or with an exponent ("1e-05", "1.5e+20"),
/// whichever is shorter, plainly on a tie; "inf", "-inf", "nan", "-nan".
/// std::errc::value_too_large, with `ptr` at `last`, when it does not fit.
std::to_chars_result decimal_to_chars(char* first, char* last, double value);

/// The way of the two above without the library's functions, by strtod and
/// snprintf; what they are where the library lacks them. Here for the
/// tests, which hold them to the library's where it has both.
namespace by_printf {
std::from_chars_result decimal_from_chars(const char* first, const char* last, double& value,
                                          std::chars_format format = std::chars_format::general);
std::to_chars_result decimal_to_chars(char* first, char* last, double value);
}  // namespace by_printf

}  // namespace util

#endif  // TOOTHSET_UTIL_DECIMAL_H_
