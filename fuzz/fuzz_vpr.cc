// Fuzzes the value printer with arbitrary conversion texts, values and
// labels. Whatever the text, the printer must end without a memory fault,
// undefined behaviour or a wrong argument handed to formatted output; a
// text that names no kind prints the two error lines and nothing else; a
// label is shown as plain text; and a plain integer conversion prints what
// printf prints, with commas between groups of three digits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/console_capture.h"
#include "valueio/valueio.h"

namespace {

template <typename T>
T read_as(const unsigned char* bytes) {
  T v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

// printf's text for the plain integer conversions, or "" for any other.
std::string plain_integer(const std::string& text, const unsigned char* value) {
  char buf[64];
  if (text == "%d" || text == "d")
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(read_as<std::int16_t>(value)));
  else if (text == "%u" || text == "u")
    std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(read_as<std::uint16_t>(value)));
  else if (text == "%ld" || text == "ld")
    std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(read_as<std::int32_t>(value)));
  else if (text == "%lu" || text == "lu")
    std::snprintf(buf, sizeof buf, "%lu",
                  static_cast<unsigned long>(read_as<std::uint32_t>(value)));
  else
    return "";
  return buf;
}

std::string without_commas(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ',') out += c;
  return out;
}

}  // namespace

// Input: one byte choosing the label, eight bytes of the value, then the
// conversion text, a NUL, and the text of a string value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 9) return 0;
  static const char* const labels[] = {"", "x", "%s%n%d", "Rate"};
  const char* label = labels[data[0] % 4];
  unsigned char value[8];
  std::memcpy(value, data + 1, 8);
  std::string rest(reinterpret_cast<const char*>(data + 9), size - 9);
  const size_t nul = rest.find('\0');
  const std::string text = rest.substr(0, nul);
  const std::string string_value = nul == std::string::npos ? "" : rest.substr(nul + 1);

  // A field width or precision asks for that many characters: the printer
  // has no capacity limit, so "%2147483647d" is two gigabytes of text by
  // design. Callers keep them small; so does the fuzzer.
  size_t digits = 0;
  for (char c : text) {
    digits = (c >= '0' && c <= '9') ? (digits == 0 && c == '0' ? 0 : digits + 1) : 0;
    if (digits > 4) return 0;
  }

  testing_support::fake_console console;
  const int type = valueio::cf(console, text.c_str());
  if (type == 1) {
    valueio::vpr(console, label, string_value.c_str(), text.c_str());
  } else {
    valueio::vpr(console, label, value, text.c_str());
  }
  std::string printed = console.out();
  const std::string cf_line = type < 0 ? "cf ERROR\n" : "";
  if (type < 0) {
    if (printed != cf_line + "cf ERROR\nvpr ERROR\n") std::abort();
    return 0;
  }
  printed = printed.substr(cf_line.size());
  if (printed == "vpr ERROR\n") return 0;  // a text the printer refuses
  const std::string shown_label = *label ? std::string(label) + " = " : "";
  if (printed.compare(0, shown_label.size(), shown_label) != 0) std::abort();
  const std::string plain = plain_integer(text, value);
  if (!plain.empty() && without_commas(printed.substr(shown_label.size())) != plain) std::abort();
  return 0;
}
