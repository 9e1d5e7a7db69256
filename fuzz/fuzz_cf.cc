// Fuzzes the conversion classifier with arbitrary conversion texts, against
// a model of its rules: which letters are present decides the kind, and a
// text that names none writes the line "cf ERROR".
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/console_capture.h"
#include "valueio/valueio.h"

namespace {

int model(const std::string& text) {
  auto has = [&](const char* set) { return text.find_first_of(set) != std::string::npos; };
  if (has("c")) return 0;
  if (has("s")) return 1;
  int base = -1;
  if (has("di")) base = 4;
  if (has("u")) base = 5;
  if (has("eEfFgG")) base = 8;
  if (has("h")) base -= 2;
  if (has("lL")) base += base == 8 ? 1 : 2;
  return base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  // The text ends at its first NUL, as a C text does.
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));
  const int want = model(text);
  testing_support::fake_console console;
  const int got = valueio::cf(console, text.c_str());
  if (got != want) std::abort();
  if (console.out() != (want < 0 ? "cf ERROR\n" : "")) std::abort();
  return 0;
}
