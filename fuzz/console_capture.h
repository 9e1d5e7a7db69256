// What the value routines write on standard output, and what they read
// from standard input, for the fuzz targets: standard output goes to a
// memory stream for the span of one call, and standard input comes from a
// memory buffer.
#ifndef TOOTHSET_FUZZ_CONSOLE_CAPTURE_H_
#define TOOTHSET_FUZZ_CONSOLE_CAPTURE_H_

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzing {

/// Standard output into a string while the object lives.
class captured_output {
 public:
  captured_output() : saved_(stdout) {
    stream_ = open_memstream(&buf_, &size_);
    if (!stream_) std::abort();
    stdout = stream_;
  }
  ~captured_output() {
    stdout = saved_;
    std::fclose(stream_);
    std::free(buf_);
  }
  captured_output(const captured_output&) = delete;
  captured_output& operator=(const captured_output&) = delete;

  /// Everything written so far.
  std::string text() {
    std::fflush(stream_);
    return std::string(buf_, size_);
  }

 private:
  FILE* saved_;
  FILE* stream_ = nullptr;
  char* buf_ = nullptr;
  size_t size_ = 0;
};

/// Standard input read from `bytes` while the object lives.
class fed_input {
 public:
  explicit fed_input(const std::string& bytes) : bytes_(bytes), saved_(stdin) {
    // fmemopen refuses an empty buffer; an empty input is /dev/null.
    stream_ =
        bytes_.empty() ? std::fopen("/dev/null", "r") : fmemopen(bytes_.data(), bytes_.size(), "r");
    if (!stream_) std::abort();
    stdin = stream_;
  }
  ~fed_input() {
    stdin = saved_;
    std::fclose(stream_);
  }
  fed_input(const fed_input&) = delete;
  fed_input& operator=(const fed_input&) = delete;

  /// How many bytes have been taken from the input.
  long consumed() { return std::ftell(stream_); }

 private:
  std::string bytes_;
  FILE* saved_;
  FILE* stream_ = nullptr;
};

}  // namespace fuzzing

#endif  // TOOTHSET_FUZZ_CONSOLE_CAPTURE_H_
