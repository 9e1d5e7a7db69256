#include "platform/console.h"

#include <cstdio>

namespace platform {
namespace {

// Reads one line from `next_byte` (a byte as an unsigned char, or EOF) as
// read_line promises: the first `keep` bytes kept, the line end removed.
template <typename NextByte>
bool cut_line(NextByte next_byte, std::string& line, std::size_t keep) {
  line.clear();
  std::size_t length = 0;  // the whole line's, beyond what is kept
  int last = EOF;
  int c;
  while ((c = next_byte()) != EOF) {
    if (c == '\n') break;
    if (length < keep) line.push_back(static_cast<char>(c));
    ++length;
    last = c;
  }
  if (c == EOF && length == 0) return false;
  // A CR before the line feed is part of the line end. When it lies beyond
  // what was kept, it is gone already.
  if (c == '\n' && last == '\r' && length <= keep) line.pop_back();
  return true;
}

}  // namespace

void console_write(std::string_view text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

bool read_line(std::string& line, std::size_t keep) {
  std::fflush(stdout);
  return cut_line([] { return std::getc(stdin); }, line, keep);
}

bool memory_line_source::read_line(std::string& line, std::size_t keep) {
  return cut_line(
      [this] { return next_ < text_.size() ? static_cast<unsigned char>(text_[next_++]) : EOF; },
      line, keep);
}

}  // namespace platform
