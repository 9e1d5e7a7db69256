// The cases of util/decimal.h as a program of its own, for the WebAssembly
// build, where GoogleTest does not run: Node runs it, and it prints each
// case that fails and exits with 1, or prints "ok" and exits with 0.
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/decimal_cases.h"
#include "util/decimal.h"

namespace {

std::string written(double v) {
  char buf[400];
  const auto [end, ec] = util::decimal_to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : "<error>";
}

int failed_reads(const std::vector<testing_support::decimal_read_case>& cases,
                 std::chars_format format) {
  int failed = 0;
  for (const auto& c : cases) {
    double v = -7.0;
    const auto [end, ec] =
        util::decimal_from_chars(c.text, c.text + std::strlen(c.text), v, format);
    const std::string value = *c.value ? written(v) : (v == -7.0 ? "" : "<set>");
    if (end - c.text != c.length || ec != c.ec || value != c.value) {
      std::printf("read \"%s\": length %d, error %d, value \"%s\"\n", c.text,
                  static_cast<int>(end - c.text), static_cast<int>(ec), value.c_str());
      ++failed;
    }
  }
  return failed;
}

}  // namespace

int main() {
  int failed = failed_reads(testing_support::decimal_read_cases(), std::chars_format::general) +
               failed_reads(testing_support::decimal_fixed_read_cases(), std::chars_format::fixed);
  for (const auto& c : testing_support::decimal_write_cases()) {
    if (written(c.value) != c.text) {
      std::printf("write %s: \"%s\"\n", c.text, written(c.value).c_str());
      ++failed;
    }
  }
  std::printf(failed == 0 ? "ok\n" : "%d failed\n", failed);
  return failed == 0 ? 0 : 1;
}
