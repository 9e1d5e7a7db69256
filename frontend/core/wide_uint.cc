/*
 * Does exact arithmetic on 512-bit unsigned numbers held as eight 64-bit limbs, and turns a
 * quotient of two of them into the nearest double. Carries pass from limb to limb through 128-bit
 * intermediates, and a result that does not fit throws instead of wrapping. quotient builds on the
 * rest: it scales with bit_length and shift_left, divides, and rounds once at the end.
 */
#include "frontend/core/wide_uint.h"

#include <bit>
#include <cmath>
#include <stdexcept>

namespace frontend {
namespace {

using u128 = unsigned __int128;

[[noreturn]] void overflow() { throw std::overflow_error("wide_uint: result beyond 512 bits"); }

}  // namespace

int compare(const wide_uint& a, const wide_uint& b) {
  // From the top limb down, since the highest limb that differs decides.
  for (int i = wide_uint::kLimbs - 1; i >= 0; --i) {
    if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
  }
  return 0;
}

bool is_zero(const wide_uint& a) {
  for (std::uint64_t l : a.limb)
    if (l != 0) return false;
  return true;
}

int bit_length(const wide_uint& a) {
  for (int i = wide_uint::kLimbs - 1; i >= 0; --i) {
    if (a.limb[i] != 0) return 64 * i + static_cast<int>(std::bit_width(a.limb[i]));
  }
  return 0;
}

wide_uint mul(const wide_uint& a, std::uint64_t m) {
  wide_uint r;
  std::uint64_t carry = 0;
  for (int i = 0; i < wide_uint::kLimbs; ++i) {
    // Cannot overflow: (2^64 - 1)^2 + (2^64 - 1) is 2^128 - 2^64.
    const u128 p = static_cast<u128>(a.limb[i]) * m + carry;
    r.limb[i] = static_cast<std::uint64_t>(p);
    carry = static_cast<std::uint64_t>(p >> 64);
  }
  if (carry != 0) overflow();
  return r;
}

wide_uint mul(const wide_uint& a, const wide_uint& b) {
  wide_uint r;
  for (int i = 0; i < wide_uint::kLimbs; ++i) {
    if (a.limb[i] == 0) continue;
    std::uint64_t carry = 0;
    for (int j = 0; j < wide_uint::kLimbs; ++j) {
      const u128 p = static_cast<u128>(a.limb[i]) * b.limb[j] + carry;
      // Such a place lies beyond 512 bits, so only a zero may fall there. p includes the carry, so
      // a carry out of the top limb is caught here too.
      if (i + j >= wide_uint::kLimbs) {
        if (p != 0) overflow();
        continue;
      }
      const u128 s = static_cast<u128>(r.limb[i + j]) + static_cast<std::uint64_t>(p);
      r.limb[i + j] = static_cast<std::uint64_t>(s);
      // The sum fits 64 bits: the high half of p reaches 2^64 - 1 only when its low half is 0, and
      // then s carries nothing.
      carry = static_cast<std::uint64_t>(p >> 64) + static_cast<std::uint64_t>(s >> 64);
    }
    if (carry != 0) overflow();
  }
  return r;
}

wide_uint add(const wide_uint& a, const wide_uint& b) {
  wide_uint r;
  std::uint64_t carry = 0;
  for (int i = 0; i < wide_uint::kLimbs; ++i) {
    const u128 s = static_cast<u128>(a.limb[i]) + b.limb[i] + carry;
    r.limb[i] = static_cast<std::uint64_t>(s);
    carry = static_cast<std::uint64_t>(s >> 64);
  }
  if (carry != 0) overflow();
  return r;
}

wide_uint sub(const wide_uint& a, const wide_uint& b) {
  wide_uint r;
  std::uint64_t borrow = 0;
  for (int i = 0; i < wide_uint::kLimbs; ++i) {
    const std::uint64_t d = a.limb[i] - b.limb[i];
    // At most one of the two tests holds: a limb of a below that of b makes d at least 1, and d <
    // borrow needs d = 0.
    const std::uint64_t nb = (a.limb[i] < b.limb[i]) || (d < borrow) ? 1 : 0;
    r.limb[i] = d - borrow;
    borrow = nb;
  }
  if (borrow != 0) overflow();
  return r;
}

wide_uint shift_left(const wide_uint& a, int bits) {
  if (bits < 0) throw std::invalid_argument("wide_uint: negative shift");
  if (is_zero(a)) return a;
  // With a nonzero, passing this test means bits is at most 511, so `whole` below is at most 7.
  if (bit_length(a) + bits > 64 * wide_uint::kLimbs) overflow();
  wide_uint r;
  const int whole = bits / 64;
  const int part = bits % 64;
  for (int i = wide_uint::kLimbs - 1; i >= whole; --i) {
    std::uint64_t v = a.limb[i - whole] << part;
    // Without the test of `part`, a multiple of 64 would shift by 64, which is undefined for a
    // 64-bit value.
    if (part != 0 && i - whole - 1 >= 0) v |= a.limb[i - whole - 1] >> (64 - part);
    r.limb[i] = v;
  }
  return r;
}

double quotient(const wide_uint& num, const wide_uint& den) {
  if (is_zero(den)) throw std::invalid_argument("wide_uint: division by 0");
  if (is_zero(num)) return 0.0;
  // Scale so that the integer quotient q has 56 or 57 bits: 2^55 <= q < 2^57.
  const int s = 56 - (bit_length(num) - bit_length(den));
  // Only one side is shifted, and to the left, so no bits are lost. For 1/3, s is 56 - (1 - 2) =
  // 57, and 2^57 / 3 has 56 bits.
  wide_uint rem = s >= 0 ? shift_left(num, s) : num;
  const wide_uint d = s >= 0 ? den : shift_left(den, -s);
  std::uint64_t q = 0;
  if (bit_length(rem) <= 128 && bit_length(d) <= 128) {
    // Most quotients of ranking fit the compiler's 128-bit division, which
    // gives the same quotient and remainder as the long division below at a
    // small part of its cost.
    const auto wide = [](const wide_uint& a) {
      return static_cast<unsigned __int128>(a.limb[1]) << 64 | a.limb[0];
    };
    const unsigned __int128 n = wide(rem), dd = wide(d);
    q = static_cast<std::uint64_t>(n / dd);
    const unsigned __int128 r = n % dd;
    rem = wide_uint(static_cast<std::uint64_t>(r));
    rem.limb[1] = static_cast<std::uint64_t>(r >> 64);
  }
  // The 128-bit path leaves q nonzero, which skips this loop. Otherwise it settles q bit by bit
  // from bit 56 down.
  for (int i = q != 0 ? -1 : 56; i >= 0; --i) {
    const wide_uint t = shift_left(d, i);
    if (compare(rem, t) >= 0) {
      rem = sub(rem, t);
      q |= std::uint64_t{1} << i;
    }
  }
  // Round q to 53 bits, the remainder as the sticky bit.
  const int drop = static_cast<int>(std::bit_width(q)) - 53;
  // q has 56 or 57 bits, so drop is 3 or 4 and these shifts are valid.
  const std::uint64_t low = q & ((std::uint64_t{1} << drop) - 1);
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  std::uint64_t m = q >> drop;
  // A low part of exactly half is a tie only when nothing remains; then m goes to even. Rounding
  // up to 2^53 is harmless, as a double holds it exactly.
  if (low > half || (low == half && (!is_zero(rem) || (m & 1) != 0))) ++m;
  return std::ldexp(static_cast<double>(m), drop - s);
}

}  // namespace frontend
