// A progress line on a terminal: one line on standard error, rewritten in
// place, that tells the share of a long piece of work done and the time
// left.
#ifndef TOOTHSET_PLATFORM_PROGRESS_LINE_H_
#define TOOTHSET_PLATFORM_PROGRESS_LINE_H_

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform {

/// The line's text for `share_done` (0 to 1; empty: nothing told yet) and,
/// when known, the seconds left, fitted into `columns` columns of a
/// terminal: the first of "toothset: 12 % done, about 40 s left",
/// "toothset: 12 % done", "12 % done", "12 %" that is narrower than
/// `columns` (the last column is never written, so that the terminal never
/// wraps), "" when none is. Without a share: "toothset: preparing", else
/// "preparing". The time left is told in seconds under 100 s, in minutes
/// (rounded up) under 100 minutes, in hours up to a day, and beyond as
/// "more than a day left".
std::string progress_text(std::optional<double> share_done, std::optional<double> seconds_left,
                          int columns);

/// While an object lives, a line on standard error tells the work's
/// progress, when standard error is a terminal; elsewhere nothing is shown.
/// Once the work has run longer than `quiet` (half a second unless told)
/// the line is shown, "toothset: preparing" until show() tells a share,
/// and kept up to date once a second even when show() is not called (with
/// `pulse`; without it only show() draws). From two seconds after the
/// first share told on, it tells the time left, from the rate so far. The
/// line always fits the terminal's width as it is when drawn. erase() takes
/// the line away, leaving the cursor where it began, until it is drawn
/// again; finish() (and the destructor) for good. Only one may live at a
/// time.
class progress_line {
 public:
  explicit progress_line(std::chrono::milliseconds quiet = std::chrono::milliseconds(500),
                         bool pulse = true);
  ~progress_line();
  progress_line(const progress_line&) = delete;
  progress_line& operator=(const progress_line&) = delete;

  /// Tells `share_done` (0 to 1), shown as a whole percentage; the line is
  /// rewritten at most ten times a second, when the percentage changes or
  /// a second has passed.
  void show(double share_done);
  /// Takes the line away, if it is shown, until show() or the next beat
  /// of the pulse draws it again.
  void erase();
  /// Takes the line away, and only show() draws it from now on.
  void finish();
  /// The first time the time left is told as more than a day, `note` (a
  /// line of its own, "toothset: ...\n") is written above the line, once:
  /// what would shorten the work, said before hours of "0 % done".
  void note_when_longer_than_a_day(std::string note);

 private:
  using clock = std::chrono::steady_clock;
  // Writes the line for the state now; `m_` held.
  void draw(clock::time_point now);
  void beat();

  bool terminal_ = false;
  std::chrono::milliseconds quiet_;
  clock::time_point start_;
  clock::time_point last_;
  std::optional<double> share_;
  double first_share_ = 0.0;
  clock::time_point first_;
  int last_percent_ = -1;
  std::string last_text_;  // the text last written
  std::string long_note_;  // written once when the time left passes a day
  bool long_noted_ = false;
  bool drawn_ = false;
  bool ended_ = false;
  std::mutex m_;
  std::condition_variable wake_;
  std::thread pulse_;
};

/// Takes away the line of the living progress_line, if any is shown, and
/// no more is drawn; with `after_key`, the terminal's echo of the
/// interrupt key ("^C") after it too. Safe in a signal handler.
void erase_progress_line_from_signal(bool after_key = true);

}  // namespace platform

#endif  // TOOTHSET_PLATFORM_PROGRESS_LINE_H_
