// Small text helpers that know nothing of gears: trimming, ASCII case,
// quoting.
#ifndef TOOTHSET_UTIL_TEXT_H_
#define TOOTHSET_UTIL_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace util {

/// `text` without the white space (util::is_space) at either end.
std::string_view trim(std::string_view text);

/// The ASCII letter `c` in lower case; any other byte as it is.
constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// `text` with its ASCII letters in lower case.
std::string lower(std::string_view text);

/// Whether `a` and `b` are equal but for the case of ASCII letters.
bool equal_ignoring_case(std::string_view a, std::string_view b);

/// Whether `text` begins with `head`, ASCII case ignored.
bool starts_with_ignoring_case(std::string_view text, std::string_view head);

/// Whether `text` ends with `tail`, ASCII case ignored.
bool ends_with_ignoring_case(std::string_view text, std::string_view tail);

/// `text` as a message may show it: each control character (C0, DEL, C1)
/// and each byte that is no part of well-formed UTF-8 as "?"; cut after
/// `most_chars` characters, "..." then marking the cut.
std::string printable(std::string_view text, size_t most_chars = SIZE_MAX);

/// `s` between double quotes, as a message names a file, a line or a value
/// ("\"TOOTHSET.DAT\""), printable: a control byte shows as "?", so that
/// no text given can move the terminal's cursor or change its colours.
std::string quoted(std::string_view s);

/// `v` with one digit after the point ("43.5"), as the checks of a layout
/// and their tables show lengths and angles; never "-0.0".
std::string one_decimal(double v);

/// `text` as a JSON string, in double quotes: a quote, a backslash, a
/// control character and "<" (the string may stand in a page's script)
/// escaped, each byte that is no part of well-formed UTF-8 as U+FFFD.
std::string json_string(std::string_view text);

}  // namespace util

#endif  // TOOTHSET_UTIL_TEXT_H_
