/*
 * Stateless helpers that trim and compare text, format numbers and make strings fit to show or to
 * embed in JSON. The case-blind prefix and suffix tests both reduce to one equality test on a
 * slice. The quoting functions and the JSON writer all rest on one UTF-8 decoder, whose result of
 * 0 marks a malformed byte, which they replace and step over.
 */
#include "util/text.h"

#include <cstdint>
#include <cstdio>

#include "util/chars.h"

namespace util {

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

std::string lower(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = lower(c);
  return s;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view head) {
  return text.size() >= head.size() && equal_ignoring_case(text.substr(0, head.size()), head);
}

bool ends_with_ignoring_case(std::string_view text, std::string_view tail) {
  // The size test must come first: with a longer tail the unsigned subtraction would wrap round.
  return text.size() >= tail.size() &&
         equal_ignoring_case(text.substr(text.size() - tail.size()), tail);
}

std::string trimmed_decimal(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  // Without a point the zeros count: "100" at 0 decimals must not become "1".
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // Tested after trimming, so one comparison serves any precision: -0.0004 at 3 decimals prints
  // "-0.000", trims to "-0" and ends as "0".
  if (s == "-0") s = "0";
  return s;
}

std::string one_decimal(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  // A stud a hair right of the centre line is at 0.0, not -0.0.
  if (std::string_view(buf) == "-0.0") return "0.0";
  return buf;
}

// Decodes the sequence at the start of `s`, which must not be empty, and returns its length in
// bytes, or 0 if it is malformed or cut short. After a 0, `cp` may be unset or half built.
size_t utf8_sequence(std::string_view s, std::uint32_t& cp) {
  const auto lead = static_cast<unsigned char>(s[0]);
  size_t n = 0;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF)
    n = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    n = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    n = 4;
  else
    return 0;
  if (s.size() < n) return 0;
  // Keeps the lead byte's payload: for E2 82 AC, n is 3, the mask is 0x0F, and 2 grows to 0x20AC.
  cp = lead & (0x7Fu >> n);
  for (size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  // Two-byte overlong forms need no test here, since leads C0 and C1 were turned away above.
  const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

std::string printable(std::string_view text, size_t most_chars) {
  std::string s;
  size_t at = 0;
  for (size_t chars = 0; at < text.size() && chars < most_chars; ++chars) {
    std::uint32_t cp = 0;
    const size_t n = utf8_sequence(text.substr(at), cp);
    const bool control = cp < 32 || (cp >= 127 && cp < 160);
    if (n == 0 || control)
      s += '?';
    else
      s += text.substr(at, n);
    // A malformed byte is passed alone, so decoding can resume at the very next one.
    at += n == 0 ? 1 : n;
  }
  if (at < text.size()) s += "...";
  return s;
}

std::string message_line(std::string_view text) {
  std::string line(kMessageHead);
  line.append(text).push_back('\n');
  return line;
}

std::string quoted(std::string_view s) { return "\"" + printable(s, kQuotedChars) + "\""; }

std::string quoted_name(std::string_view s) { return "\"" + printable(s, 4096) + "\""; }

std::string json_string(std::string_view text) {
  std::string s = "\"";
  for (size_t at = 0; at < text.size();) {
    std::uint32_t cp = 0;
    const size_t n = utf8_sequence(text.substr(at), cp);
    if (n == 0) {
      s += "\\ufffd";
    } else if (cp == '"' || cp == '\\') {
      s += '\\';
      s += static_cast<char>(cp);
    } else if (cp < 32 || cp == '<') {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(cp));
      s += code;
    } else {
      s += text.substr(at, n);
    }
    at += n == 0 ? 1 : n;
  }
  return s + "\"";
}

}  // namespace util
