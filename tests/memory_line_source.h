// Answer lines from a text in memory, for tests and fuzzers: cut exactly as
// standard input's are (platform/line_cut.h).
#ifndef TOOTHSET_TESTS_MEMORY_LINE_SOURCE_H_
#define TOOTHSET_TESTS_MEMORY_LINE_SOURCE_H_

#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/console.h"
#include "platform/line_cut.h"

namespace testing_support {

/// Lines from a text in memory, cut exactly as standard input's would be.
class memory_line_source : public platform::line_source {
 public:
  explicit memory_line_source(std::string text) : text_(std::move(text)) {}
  bool read_line(std::string& line, std::size_t keep) override {
    return platform::cut_line(
        [this] { return next_ < text_.size() ? static_cast<unsigned char>(text_[next_++]) : EOF; },
        line, keep);
  }
  /// How many bytes of the text have been read.
  std::size_t consumed() const { return next_; }

 private:
  std::string text_;
  std::size_t next_ = 0;
};

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_MEMORY_LINE_SOURCE_H_
