// The character classes that the program's text handling agrees on.
#ifndef TOOTHSET_UTIL_CHARS_H_
#define TOOTHSET_UTIL_CHARS_H_

namespace util {

/// White space, wherever a text is trimmed or blanks are skipped before a
/// number: HT, LF, VT, FF, CR and the blank. Bytes above 127 are never
/// white space, whatever the locale.
constexpr bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

/// A decimal digit, 0 to 9.
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace util

#endif  // TOOTHSET_UTIL_CHARS_H_
