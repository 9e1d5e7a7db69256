#include "app/running_count.h"

#include <charconv>
#include <cstddef>

namespace toothset {

void append_counts(std::string& out, std::uint64_t& value, std::uint64_t count) {
  if (count == 0) return;
  // The digits of the number to write end at kEnd, followed by the comma;
  // there is room in front for one more digit than any 64-bit number has.
  constexpr std::size_t kEnd = 24;
  char digits[kEnd + 1];
  char text[kEnd];
  const char* const last = std::to_chars(text, text + sizeof text, value + 1).ptr;
  std::size_t start = kEnd - static_cast<std::size_t>(last - text);
  for (std::size_t i = start; i < kEnd; ++i) digits[i] = text[i - start];
  digits[kEnd] = ',';
  out.reserve(out.size() + static_cast<std::size_t>(count) * (kEnd + 2 - start));
  for (std::uint64_t n = 0; n < count; ++n) {
    out.append(digits + start, kEnd + 1 - start);
    std::size_t i = kEnd;
    while (i > start && digits[i - 1] == '9') digits[--i] = '0';
    if (i == start)
      digits[--start] = '1';
    else
      ++digits[i - 1];
  }
  value += count;
}

}  // namespace toothset
