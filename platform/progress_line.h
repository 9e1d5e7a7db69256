// A progress line on a terminal: one line on standard error, rewritten in
// place, that tells the share of a long piece of work done.
#ifndef TOOTHSET_PLATFORM_PROGRESS_LINE_H_
#define TOOTHSET_PLATFORM_PROGRESS_LINE_H_

#include <chrono>

namespace platform {

/// While an object lives, show() keeps a line "toothset: 42 % done" on
/// standard error, when standard error is a terminal and the work has run
/// longer than `quiet` (half a second unless told); elsewhere it shows
/// nothing. erase() (and the
/// destructor) take the line away, leaving the cursor where the line began.
/// Only one may live at a time.
class progress_line {
 public:
  explicit progress_line(std::chrono::milliseconds quiet = std::chrono::milliseconds(500));
  ~progress_line();
  progress_line(const progress_line&) = delete;
  progress_line& operator=(const progress_line&) = delete;

  /// Shows `share_done` (0 to 1) as a whole percentage, rewriting the line
  /// at most ten times a second.
  void show(double share_done);
  /// Takes the line away, if it is shown.
  void erase();

 private:
  using clock = std::chrono::steady_clock;
  bool terminal_ = false;
  std::chrono::milliseconds quiet_;
  clock::time_point start_;
  clock::time_point last_;
  int last_percent_ = -1;
};

/// Takes away the line of the living progress_line, if any is shown, and the
/// terminal's echo of the interrupt key ("^C") after it; safe in a signal
/// handler.
void erase_progress_line_from_signal();

}  // namespace platform

#endif  // TOOTHSET_PLATFORM_PROGRESS_LINE_H_
