// Exact unsigned integers of a fixed 512 bits: wide enough for every
// product, difference and cross product that ranking trains of up to 10
// pairs of gears of up to 32767 teeth against a target of 128-bit terms
// needs (at most about 430 bits), with a correctly rounded quotient.
#ifndef TOOTHSET_FRONTEND_CORE_WIDE_UINT_H_
#define TOOTHSET_FRONTEND_CORE_WIDE_UINT_H_

#include <array>
#include <cstdint>

namespace frontend {

/// An unsigned integer below 2^512. Every operation that would leave that
/// range throws std::overflow_error instead of wrapping.
struct wide_uint {
  static constexpr int kLimbs = 8;
  std::array<std::uint64_t, kLimbs> limb{};  ///< least significant first

  wide_uint() = default;
  /// The value `v`.
  explicit wide_uint(std::uint64_t v) { limb[0] = v; }

  friend bool operator==(const wide_uint&, const wide_uint&) = default;
};

/// -1, 0 or 1 as `a` is below, equal to or above `b`.
int compare(const wide_uint& a, const wide_uint& b);
/// Whether `a` is 0.
bool is_zero(const wide_uint& a);
/// The number of significant bits of `a` (0 for 0).
int bit_length(const wide_uint& a);
/// a * m.
wide_uint mul(const wide_uint& a, std::uint64_t m);
/// a * b.
wide_uint mul(const wide_uint& a, const wide_uint& b);
/// a + b.
wide_uint add(const wide_uint& a, const wide_uint& b);
/// a - b; throws std::overflow_error when b > a.
wide_uint sub(const wide_uint& a, const wide_uint& b);
/// a * 2^bits.
wide_uint shift_left(const wide_uint& a, int bits);

/// num / den correctly rounded to the nearest double (ties to even); 0 for
/// num 0. `den` must not be 0. The quotients met here are far inside the
/// range of normal doubles.
double quotient(const wide_uint& num, const wide_uint& den);

/// `a` correctly rounded to the nearest double.
inline double to_double(const wide_uint& a) { return quotient(a, wide_uint(1)); }

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_WIDE_UINT_H_
