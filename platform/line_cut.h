// How a stream of bytes is cut into lines of answer input: the one rule
// for standard input and for any other source of lines.
#ifndef TOOTHSET_PLATFORM_LINE_CUT_H_
#define TOOTHSET_PLATFORM_LINE_CUT_H_

#include <cstddef>
#include <cstdio>
#include <string>

namespace platform {

/// Reads one line from `next_byte` (a callable giving the next byte as an
/// unsigned char, or EOF at the end) into `line`, without its line end
/// ("\n", or "\r\n"). Only the first `keep` bytes of the line are kept;
/// the rest of it is read and dropped. Returns false, with `line` empty,
/// when the bytes are at their end; a last line without a line end is
/// still a line. NUL bytes are kept as they stand.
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

}  // namespace platform

#endif  // TOOTHSET_PLATFORM_LINE_CUT_H_
