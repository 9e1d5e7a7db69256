// Small text helpers that know nothing of gears: trimming, ASCII case,
// UTF-8, quoting, decimals.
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

/// What begins each line that the program writes of itself, a message on
/// the standard error or the progress line ("toothset: out of memory").
inline constexpr std::string_view kMessageHead = "toothset: ";

/// `text` as the program's message line: kMessageHead, `text`, a newline.
std::string message_line(std::string_view text);

/// The length of the well-formed UTF-8 sequence at the start of `s` (not
/// empty), its code point in `code_point`; 0 when the bytes are none (a
/// stray continuation byte, a cut sequence, an overlong form, a surrogate,
/// beyond U+10FFFF).
size_t utf8_sequence(std::string_view s, std::uint32_t& code_point);

/// `v` with `decimals` digits after the point less its trailing zeros, the
/// point too when none is left ("12.5", "3"); never "-0".
std::string trimmed_decimal(double v, int decimals);

/// How many characters of a value a message repeats: a value of megabytes
/// (a --teeth list pasted whole) would give an error line of that size.
inline constexpr size_t kQuotedChars = 60;

/// `s` between double quotes, as a message names a line or a value
/// ("\"1/4-99 UNC\""), printable: a control byte shows as "?", so that no
/// text given can move the terminal's cursor or change its colours; cut
/// after kQuotedChars characters, "..." marking the cut.
std::string quoted(std::string_view s);

/// As quoted, for the name of a file ("\"TOOTHSET.DAT\""): cut only where
/// no system takes a path so long (4096 characters).
std::string quoted_name(std::string_view s);

/// `v` with one digit after the point ("43.5"), as the checks of a layout
/// and their tables show lengths and angles; never "-0.0".
std::string one_decimal(double v);

/// `text` as a JSON string, in double quotes: a quote, a backslash, a
/// control character and "<" (the string may stand in a page's script)
/// escaped, each byte that is no part of well-formed UTF-8 as U+FFFD.
std::string json_string(std::string_view text);

}  // namespace util

#endif  // TOOTHSET_UTIL_TEXT_H_
