// The arguments util/portable_math.h is checked over, shared by the native
// tests and the WebAssembly build's check program, so that both builds can
// be held to the same bits: the angles and lengths a layout meets, and the
// edges (near the multiples of pi/2, near 1 for acos, squares beyond a
// double's range for hypot). Made by a generator of its own, not the
// standard library's distributions, which differ between libraries.
#ifndef TOOTHSET_TESTS_PORTABLE_MATH_CASES_H_
#define TOOTHSET_TESTS_PORTABLE_MATH_CASES_H_

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "util/portable_math.h"

namespace testing_support {

/// One function of util/portable_math.h, the C library's of the same name,
/// and the arguments it is checked over (the second unused by one of one
/// argument).
struct math_function {
  const char* name;
  double (*portable)(double, double);
  double (*library)(double, double);
  std::vector<std::pair<double, double>> arguments;
};

/// Reproducible doubles: splitmix64's numbers as fractions of [0, 1).
class math_arguments {
 public:
  double fraction() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1p-53;
  }
  double between(double lo, double hi) { return lo + (hi - lo) * fraction(); }
  /// A double of any sign with an exponent in [-lowest, highest].
  double of_any_size(int lowest, int highest) {
    // One draw a statement: the order of a call's arguments is the
    // compiler's.
    const double sign = fraction() < 0.5 ? -1.0 : 1.0;
    const double mantissa = 1.0 + fraction();
    const int exponent = static_cast<int>(between(-lowest, highest + 1));
    return sign * std::ldexp(mantissa, exponent);
  }

 private:
  std::uint64_t state_ = 20261226;
};

inline std::vector<math_function> math_functions() {
  constexpr int kEach = 40000;
  constexpr double kPi = 3.141592653589793;
  math_arguments a;
  std::vector<std::pair<double, double>> angles, near_quarter_turns, ratios, points, wide;
  for (int i = 0; i < kEach; ++i) angles.push_back({a.between(-8 * kPi, 8 * kPi), 0});
  for (int i = 0; i < kEach / 4; ++i) angles.push_back({a.between(-1e6, 1e6), 0});
  for (int i = 0; i < kEach / 4; ++i) angles.push_back({a.of_any_size(60, 3), 0});
  for (int k = -64; k <= 64; ++k)
    for (int i = 0; i < 40; ++i) {
      const double at = k * (kPi / 2);
      near_quarter_turns.push_back({at + a.between(-1e-9, 1e-9), 0});
      near_quarter_turns.push_back({std::nextafter(at, at + (i - 20)), 0});
    }
  for (int i = 0; i < kEach; ++i) ratios.push_back({a.between(-1, 1), 0});
  for (int i = 0; i < kEach / 4; ++i) ratios.push_back({1 - a.of_any_size(53, -1) * 0.5, 0});
  for (int i = 0; i < kEach / 4; ++i) ratios.push_back({-1 + a.of_any_size(53, -1) * 0.5, 0});
  for (int i = 0; i < kEach; ++i) points.push_back({a.between(-300, 300), a.between(-300, 300)});
  for (int i = 0; i < kEach / 2; ++i)
    wide.push_back({a.of_any_size(1020, 1020), a.of_any_size(1020, 1020)});
  for (int i = 0; i < kEach / 2; ++i) {
    const double x = a.of_any_size(30, 30);
    wide.push_back({x, x * a.of_any_size(70, 0)});
  }
  auto both = [](std::vector<std::pair<double, double>> x,
                 const std::vector<std::pair<double, double>>& y) {
    x.insert(x.end(), y.begin(), y.end());
    return x;
  };
  return {
      {"sin", [](double x, double) { return util::sin(x); },
       [](double x, double) { return std::sin(x); }, both(angles, near_quarter_turns)},
      {"cos", [](double x, double) { return util::cos(x); },
       [](double x, double) { return std::cos(x); }, both(angles, near_quarter_turns)},
      {"atan2", [](double y, double x) { return util::atan2(y, x); },
       [](double y, double x) { return std::atan2(y, x); }, both(points, wide)},
      {"acos", [](double x, double) { return util::acos(x); },
       [](double x, double) { return std::acos(x); }, ratios},
      {"hypot", [](double x, double y) { return util::hypot(x, y); },
       [](double x, double y) { return std::hypot(x, y); }, both(points, wide)},
  };
}

/// The distance between `a` and `b` in units in the last place: the steps
/// from one double to the next that lead from one to the other; 0 when they
/// are the same (two NaNs are, and so are the two zeros).
inline std::uint64_t ulps_apart(double a, double b) {
  if (std::isnan(a) && std::isnan(b)) return 0;
  auto ordered = [](double v) {
    std::int64_t i;
    std::memcpy(&i, &v, sizeof i);
    return i < 0 ? std::int64_t(0x8000000000000000ull - static_cast<std::uint64_t>(i)) : i;
  };
  const std::int64_t x = ordered(a), y = ordered(b);
  return x > y ? static_cast<std::uint64_t>(x - y) : static_cast<std::uint64_t>(y - x);
}

/// A digest of `f`'s results over its arguments, every bit of each: the
/// same text in every build that computes them alike.
inline std::string result_bits(const math_function& f) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const auto& [x, y] : f.arguments) {
    const double r = f.portable(x, y);
    std::uint64_t bits;
    std::memcpy(&bits, &r, sizeof bits);
    for (int k = 0; k < 8; ++k) hash = (hash ^ ((bits >> (8 * k)) & 0xff)) * 0x100000001b3ull;
  }
  char text[80];
  std::snprintf(text, sizeof text, "%s: %zu results, bits %016llx", f.name, f.arguments.size(),
                static_cast<unsigned long long>(hash));
  return text;
}

/// The most units in the last place `f` is from the C library's function.
inline std::uint64_t most_ulps_from_library(const math_function& f) {
  std::uint64_t most = 0;
  for (const auto& [x, y] : f.arguments) {
    const std::uint64_t d = ulps_apart(f.portable(x, y), f.library(x, y));
    if (d > most) most = d;
  }
  return most;
}

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_PORTABLE_MATH_CASES_H_
