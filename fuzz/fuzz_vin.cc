// Fuzzes the value prompt with arbitrary answer lines and defaults, for a
// conversion text of every kind. Checked against a model of the prompt's
// rules: one line is taken from the input, whatever its length, and no
// more; only its first 39 characters, up to a NUL, count; the value that
// they give is stored, or the default converted to the kind when they give
// none (a number outside the kind's range gives none); nothing is written
// beyond the variable's width; a text that names no kind reads nothing.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/console_capture.h"
#include "valueio/valueio.h"

namespace {

struct kind_case {
  const char* conversion;
  int type;
  size_t width;
};

const kind_case kKinds[] = {
    {"c", 0, 1},   {"s", 1, 40}, {"hd", 2, 2}, {"hu", 3, 2}, {"d", 4, 2},  {"%u", 5, 2},
    {"ld", 6, 4},  {"lu", 7, 4}, {"f", 8, 4},  {"lf", 9, 8}, {"le", 9, 8}, {"lg\n", 9, 8},
    {"%x", -1, 0}, {"%d", 4, 2}, {"%G", 8, 4}, {"h", -3, 0},
};

constexpr unsigned char kFill = 0xa5;

std::int64_t whole_default(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9223372036854775808.0) return INT64_MAX;
  if (d < -9223372036854775808.0) return INT64_MIN;
  return static_cast<std::int64_t>(std::trunc(d));
}

// The answer as it counts.
std::string answer_of(const std::string& input) {
  std::string line = input.substr(0, input.find('\n'));
  if (input.find('\n') != std::string::npos && !line.empty() && line.back() == '\r')
    line.pop_back();
  line = line.substr(0, line.find('\0'));
  return line.substr(0, 39);
}

// A whole number of the answer within [low, high].
bool whole_answer(const std::string& a, long long low, long long high, long long& out) {
  const char* p = a.c_str();
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  const char* digits = (*p == '+' || *p == '-') ? p + 1 : p;
  if (*digits < '0' || *digits > '9') return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(p, &end, 10);
  if (errno == ERANGE || v < low || v > high) return false;
  out = v;
  return true;
}

// The bytes that the model stores for the kind.
void model_store(const kind_case& k, const std::string& a, double d, unsigned char* out) {
  const std::uint64_t w = static_cast<std::uint64_t>(whole_default(d));
  long long v = 0;
  auto put = [&](auto x) { std::memcpy(out, &x, sizeof x); };
  switch (k.type) {
    case 0:
      if (!a.empty())
        put(static_cast<std::int8_t>(a[0]));
      else
        put(static_cast<std::int8_t>(w & 0xff));
      break;
    case 2:
    case 4:
      if (whole_answer(a, INT16_MIN, INT16_MAX, v))
        put(static_cast<std::int16_t>(v));
      else
        put(static_cast<std::int16_t>(w & 0xffff));
      break;
    case 3:
    case 5:
      if (whole_answer(a, 0, UINT16_MAX, v))
        put(static_cast<std::uint16_t>(v));
      else
        put(static_cast<std::uint16_t>(w & 0xffff));
      break;
    case 6:
      if (whole_answer(a, INT32_MIN, INT32_MAX, v))
        put(static_cast<std::int32_t>(v));
      else
        put(static_cast<std::int32_t>(w & 0xffffffff));
      break;
    case 7:
      if (whole_answer(a, 0, UINT32_MAX, v))
        put(static_cast<std::uint32_t>(v));
      else
        put(static_cast<std::uint32_t>(w & 0xffffffff));
      break;
    case 8: {
      char* end = nullptr;
      float f = std::strtof(a.c_str(), &end);
      put(end != a.c_str() ? f : static_cast<float>(d));
      break;
    }
    case 9: {
      char* end = nullptr;
      double x = std::strtod(a.c_str(), &end);
      put(end != a.c_str() ? x : d);
      break;
    }
  }
}

bool same_bytes(const unsigned char* a, const unsigned char* b, size_t n, int type) {
  if (type == 8) {  // a NaN read may carry any payload; compare NaN as NaN
    float x, y;
    std::memcpy(&x, a, 4);
    std::memcpy(&y, b, 4);
    if (std::isnan(x) && std::isnan(y)) return true;
  }
  if (type == 9) {
    double x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (std::isnan(x) && std::isnan(y)) return true;
  }
  return std::memcmp(a, b, n) == 0;
}

}  // namespace

// Input: one byte choosing the conversion text, eight bytes of the default,
// then the console input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 9) return 0;
  const kind_case& k = kKinds[data[0] % (sizeof kKinds / sizeof kKinds[0])];
  double d;
  std::memcpy(&d, data + 1, 8);
  const std::string input(reinterpret_cast<const char*>(data + 9), size - 9);

  unsigned char var[64];
  std::memset(var, kFill, sizeof var);
  if (k.type == 1) std::memcpy(var, "old text", 9);
  unsigned char want[64];
  std::memcpy(want, var, sizeof var);

  testing_support::fake_console console(input);
  valueio::vin(console.io(), "Label %s", var, k.conversion, d, "hint %n");
  const std::string& printed = console.out();
  const auto consumed = static_cast<long>(console.consumed());
  if (printed.compare(0, 10, "Label %s [") != 0) std::abort();
  if (k.type < 0) {
    if (printed != "Label %s [cf ERROR\nVIN ERROR\n" || consumed != 0) std::abort();
    if (std::memcmp(var, want, sizeof var) != 0) std::abort();
    return 0;
  }
  // Exactly one line taken.
  const size_t nl = input.find('\n');
  if (consumed != static_cast<long>(nl == std::string::npos ? input.size() : nl + 1)) std::abort();
  const std::string a = answer_of(input);
  if (k.type == 1) {
    if (printed != "Label %s [old text] ? ") std::abort();
    if (!a.empty()) std::memcpy(want, a.c_str(), a.size() + 1);
  } else {
    if (printed.size() < 4 || printed.compare(printed.size() - 12, 12, " hint %n] ? ") != 0)
      std::abort();
    model_store(k, a, d, want);
  }
  if (!same_bytes(var, want, k.width, k.type)) std::abort();
  if (std::memcmp(var + k.width, want + k.width, sizeof var - k.width) != 0) std::abort();
  return 0;
}
