#include "classic/running_count.h"

#include <charconv>
#include <cstddef>
#include <cstring>

namespace classic {

void append_counts(std::string& out, std::uint64_t& value, std::uint64_t count) {
  if (count == 0) return;
  // The digits of the number to write end at kEnd, followed by the comma;
  // there is room in front for one more digit than any 64-bit number has,
  // and room behind for copying a fixed kCopy bytes at a time.
  constexpr std::size_t kEnd = 24;
  constexpr std::size_t kCopy = 32;
  char digits[kEnd + kCopy];
  char text[kEnd];
  const char* const last = std::to_chars(text, text + sizeof text, value + 1).ptr;
  std::size_t start = kEnd - static_cast<std::size_t>(last - text);
  std::memcpy(digits + start, text, kEnd - start);
  digits[kEnd] = ',';
  std::memset(digits + kEnd + 1, 0, kCopy - 1);
  // Room for every number at the length of the last one, and for the
  // fixed copy past the end.
  const std::uint64_t top = value + count < value ? ~std::uint64_t{0} : value + count;
  const std::size_t longest =
      static_cast<std::size_t>(std::to_chars(text, text + sizeof text, top).ptr - text) + 1;
  const std::size_t old = out.size();
  out.resize(old + static_cast<std::size_t>(count) * longest + kCopy);
  char* at = out.data() + old;
  // Runs of numbers that differ only in their last digit are copied from
  // the same digits, with the last digit put in after the copy.
  for (std::uint64_t left = count;;) {
    const std::size_t length = kEnd + 1 - start;
    char units = digits[kEnd - 1];
    for (;;) {
      std::memcpy(at, digits + start, kCopy);
      at[length - 2] = units;
      at += length;
      if (--left == 0 || units == '9') break;
      ++units;
    }
    if (left == 0) break;
    std::size_t i = kEnd;
    digits[i - 1] = '9';
    while (i > start && digits[i - 1] == '9') digits[--i] = '0';
    if (i == start)
      digits[--start] = '1';
    else
      ++digits[i - 1];
  }
  out.resize(static_cast<std::size_t>(at - out.data()));
  value += count;
}

}  // namespace classic
