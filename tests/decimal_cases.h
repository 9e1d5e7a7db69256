// Cases of util/decimal.h with the library's answers written out, shared by
// the native tests and the WebAssembly build's check, so that both builds
// are held to the same texts.
#ifndef TOOTHSET_TESTS_DECIMAL_CASES_H_
#define TOOTHSET_TESTS_DECIMAL_CASES_H_

#include <string>
#include <system_error>
#include <vector>

namespace testing_support {

/// A text read as a double: how much of it is the number, the error and
/// the value read ("" when none is set).
struct decimal_read_case {
  const char* text;
  int length;
  std::errc ec;
  const char* value;  ///< the value as decimal_to_chars writes it
};

/// Cases read with std::chars_format::fixed: no exponent.
inline const std::vector<decimal_read_case>& decimal_fixed_read_cases() {
  static const std::vector<decimal_read_case> cases = {
      {"0.1", 3, std::errc(), "0.1"},    {"1e5", 1, std::errc(), "1"},
      {"-2.5e", 4, std::errc(), "-2.5"}, {"1e400", 1, std::errc(), "1"},
      {"inf", 3, std::errc(), "inf"},    {"%", 0, std::errc::invalid_argument, ""},
  };
  return cases;
}

/// A double and its shortest text.
struct decimal_write_case {
  double value;
  const char* text;
};

inline const std::vector<decimal_read_case>& decimal_read_cases() {
  static const std::vector<decimal_read_case> cases = {
      {"1.5", 3, std::errc(), "1.5"},
      {"-0.25mm", 5, std::errc(), "-0.25"},
      {"0.1", 3, std::errc(), "0.1"},
      {"12", 2, std::errc(), "12"},
      {".5", 2, std::errc(), "0.5"},
      {"5.", 2, std::errc(), "5"},
      {"-.5", 3, std::errc(), "-0.5"},
      {"1.5e-3x", 6, std::errc(), "0.0015"},
      {"2E+2", 4, std::errc(), "200"},
      {"1e", 1, std::errc(), "1"},
      {"1e+", 1, std::errc(), "1"},
      {"0x10", 1, std::errc(), "0"},
      {"1,5", 1, std::errc(), "1"},
      {"inf", 3, std::errc(), "inf"},
      {"-Infinity", 9, std::errc(), "-inf"},
      {"nan(abc)", 8, std::errc(), "nan"},
      {"nan(", 3, std::errc(), "nan"},
      {"4e-320", 6, std::errc(), "4e-320"},
      {"1e400", 5, std::errc::result_out_of_range, ""},
      {"-1e400", 6, std::errc::result_out_of_range, ""},
      {"1e-400", 6, std::errc::result_out_of_range, ""},
      {"-", 0, std::errc::invalid_argument, ""},
      {".", 0, std::errc::invalid_argument, ""},
      {"+1", 0, std::errc::invalid_argument, ""},
      {" 1", 0, std::errc::invalid_argument, ""},
      {"", 0, std::errc::invalid_argument, ""},
      {"0.30000000000000004", 19, std::errc(), "0.30000000000000004"},
  };
  return cases;
}

inline const std::vector<decimal_write_case>& decimal_write_cases() {
  static const std::vector<decimal_write_case> cases = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3.0, "0.3333333333333333"},
      {-2.5, "-2.5"},
      {100.0, "100"},
      {1234567.0, "1234567"},
      {0.001, "0.001"},
      {0.0001, "1e-04"},
      {1e-5, "1e-05"},
      {1.25e-7, "1.25e-07"},
      {1e16, "1e+16"},
      {1e21, "1e+21"},
      {123456789012345680000.0, "123456789012345683968"},
      {12345678901234567890.0, "12345678901234567168"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {0.4, "0.4"},
      {1.0 / 3.75, "0.26666666666666666"},
  };
  return cases;
}

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_DECIMAL_CASES_H_
