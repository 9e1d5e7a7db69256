// The bytes of a variable of each value kind, for handing to the value
// routines through their untyped value references.
#ifndef TOOTHSET_TESTS_VALUE_BYTES_H_
#define TOOTHSET_TESTS_VALUE_BYTES_H_

#include <cstdint>
#include <cstring>
#include <string>

namespace testing_support {

/// The bytes of `v`.
template <typename T>
std::string bytes_of(T v) {
  std::string b(sizeof v, '\0');
  std::memcpy(b.data(), &v, sizeof v);
  return b;
}

/// The value of type T held in `b`.
template <typename T>
T value_of(const std::string& b) {
  T v{};
  std::memcpy(&v, b.data(), sizeof v);
  return v;
}

inline std::string char_value(int code) { return bytes_of(static_cast<std::int8_t>(code)); }
inline std::string short_value(int v) { return bytes_of(static_cast<std::int16_t>(v)); }
inline std::string ushort_value(unsigned v) { return bytes_of(static_cast<std::uint16_t>(v)); }
inline std::string long_value(long v) { return bytes_of(static_cast<std::int32_t>(v)); }
inline std::string ulong_value(unsigned long v) { return bytes_of(static_cast<std::uint32_t>(v)); }
inline std::string float_value(float v) { return bytes_of(v); }
inline std::string double_value(double v) { return bytes_of(v); }
/// A string variable: the text, its NUL, and room up to `room` bytes.
inline std::string string_value(const std::string& text, std::size_t room = 40) {
  std::string b = text;
  b.resize(room > text.size() ? room : text.size() + 1, '\0');
  return b;
}

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_VALUE_BYTES_H_
