// The console: standard output shown at once, and line input from standard
// input. Input goes through C stdio; output is written straight to the
// descriptor after whatever stdio still holds, so that a host program that
// also uses stdio keeps its output and input in order with ours.
#ifndef TOOTHSET_PLATFORM_CONSOLE_H_
#define TOOTHSET_PLATFORM_CONSOLE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// Writes `text` to standard output and flushes it, so that it is on the
/// screen before this returns, with or without a line end. A write that
/// cannot go on (a reader that does not read, a terminal stopped by Ctrl-S)
/// waits, unless a signal has asked the search to end (stop_signalled in
/// platform/terminal.h): that signal ends a blocked write, and from then on
/// text that the console takes no part of within half a second is dropped
/// rather than waited for, and so is all text after it.
void console_write(std::string_view text);

/// Reads one line of standard input, of any length, into `line` without its
/// line end ("\n", or "\r\n"), after flushing standard output. Only the
/// first `keep` bytes of the line are kept; the rest of it is read and
/// dropped, so the memory used stays bounded whatever arrives. Returns
/// false, with `line` empty, at the end of the input or on a read error; a
/// last line without a line end is still a line. NUL bytes are kept as
/// they stand.
bool read_line(std::string& line, std::size_t keep);

/// What the program writes to the console. The real one is standard
/// output; tests use a recording one.
class console {
 public:
  virtual ~console() = default;
  /// Shows `text` at once.
  virtual void write(std::string_view text) = 0;
};

/// The console on standard output.
class real_console : public console {
 public:
  void write(std::string_view text) override { console_write(text); }
};

/// Where the program's answer lines come from. The real one is standard
/// input; tests and fuzzers use one that reads from memory
/// (tests/memory_line_source.h).
class line_source {
 public:
  virtual ~line_source() = default;
  /// Reads the next line as read_line does: without its line end, at most
  /// `keep` bytes of it kept and the rest dropped; false at the end of the
  /// input.
  virtual bool read_line(std::string& line, std::size_t keep) = 0;
};

/// Lines from standard input.
class real_line_source : public line_source {
 public:
  bool read_line(std::string& line, std::size_t keep) override {
    return platform::read_line(line, keep);
  }
};

}  // namespace platform

#endif  // TOOTHSET_PLATFORM_CONSOLE_H_
