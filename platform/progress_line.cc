#include "platform/progress_line.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/std_streams.h"
#include "util/text.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// What a signal handler needs to take the line away lives here, in
// atomics, since the signal may be handled on another thread than the one
// that draws: the width of the line now on the screen (0 when none is),
// the terminal's width when it was drawn, the thread writing it now (0
// when none is), and whether a handler has ended all drawing.
std::atomic<int> g_shown_width{0};
std::atomic<int> g_columns{0};
std::atomic<pid_t> g_drawing_thread{0};
std::atomic<bool> g_ending{false};

constexpr auto kRefreshTime = 100ms;
constexpr auto kPulseTime = 1s;
constexpr auto kEstimateAfter = 2s;
constexpr int kUnknownColumns = 80;
// Beyond a day a time left is no figure anyone waits for.
constexpr double kDaySeconds = 24 * 3600;

// "\r", as many blanks as the line is wide, "\r"; no allocation, for use in
// a signal handler.
void blank_out(int width) {
  char blanks[64];
  std::memset(blanks, ' ', sizeof blanks);
  write_standard_error("\r");
  while (width > 0) {
    const int n = width < 64 ? width : 64;
    write_standard_error(std::string_view(blanks, static_cast<size_t>(n)));
    width -= n;
  }
  write_standard_error("\r");
}

int terminal_columns() {
  struct winsize size = {};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return kUnknownColumns;
  return size.ws_col;
}

// "about 40 s left"; beyond a day no figure, which could be any size (an
// estimate from a share of 1e-20 done is years).
std::string time_left_text(double seconds) {
  if (seconds < 99.5)
    return "about " + std::to_string(std::max(1, static_cast<int>(std::lround(seconds)))) +
           " s left";
  if (seconds < 100 * 60)
    return "about " + std::to_string(static_cast<int>(std::ceil(seconds / 60))) + " min left";
  if (seconds <= kDaySeconds)
    return "about " + std::to_string(static_cast<int>(std::ceil(seconds / 3600))) + " h left";
  return "more than a day left";
}

}  // namespace

std::string progress_text(std::optional<double> share_done, std::optional<double> seconds_left,
                          int columns) {
  std::string candidates[4];
  int count = 0;
  if (!share_done) {
    const std::string head(util::kMessageHead);
    candidates[count++] = head + "preparing";
    candidates[count++] = "preparing";
  } else {
    double share = *share_done;
    if (!(share >= 0)) share = 0;
    if (share > 1) share = 1;
    const std::string percent = std::to_string(static_cast<int>(share * 100.0)) + " %";
    const std::string head(util::kMessageHead);
    if (seconds_left && std::isfinite(*seconds_left) && *seconds_left >= 0)
      candidates[count++] = head + percent + " done, " + time_left_text(*seconds_left);
    candidates[count++] = head + percent + " done";
    candidates[count++] = percent + " done";
    candidates[count++] = percent;
  }
  for (int i = 0; i < count; ++i)
    if (static_cast<int>(candidates[i].size()) < columns) return candidates[i];
  return "";
}

progress_line::progress_line(std::chrono::milliseconds quiet, bool pulse)
    : terminal_(isatty(STDERR_FILENO) == 1), quiet_(quiet), start_(clock::now()), last_(start_) {
  g_shown_width = 0;
  g_ending = false;
  if (terminal_ && pulse) {
    try {
      pulse_ = std::thread([this] { beat(); });
    } catch (const std::system_error&) {
      // Without a thread of its own the line is drawn by show() alone.
    }
  }
}

progress_line::~progress_line() {
  finish();
  if (pulse_.joinable()) pulse_.join();
}

void progress_line::beat() {
  // Signals are handled on the threads of the work, never here, so that a
  // handler never waits for a line that its own thread is drawing.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  std::unique_lock<std::mutex> l(m_);
  for (;;) {
    const clock::time_point next = drawn_ ? last_ + kPulseTime : start_ + quiet_;
    wake_.wait_until(l, next, [&] { return ended_; });
    if (ended_) return;
    const clock::time_point now = clock::now();
    if (now >= next) draw(now);
  }
}

void progress_line::show(double share_done) {
  if (!terminal_) return;
  const auto now = clock::now();
  if (!(share_done >= 0)) share_done = 0;
  if (share_done > 1) share_done = 1;
  const std::lock_guard<std::mutex> l(m_);
  if (!share_) {
    first_ = now;
    first_share_ = share_done;
  }
  share_ = share_done;
  if (now - start_ < quiet_) return;
  const int percent = static_cast<int>(share_done * 100.0);
  if (drawn_ && g_shown_width > 0 &&
      (now - last_ < kRefreshTime || (percent == last_percent_ && now - last_ < kPulseTime)))
    return;
  draw(now);
}

void progress_line::draw(clock::time_point now) {
  if (g_ending) return;
  std::optional<double> left;
  if (share_ && *share_ > first_share_ && now - first_ >= kEstimateAfter) {
    const double seconds = std::chrono::duration<double>(now - first_).count();
    left = (1 - *share_) * seconds / (*share_ - first_share_);
  }
  if (left && *left > kDaySeconds && !long_note_.empty() && !long_noted_) {
    long_noted_ = true;
    const int shown = g_shown_width.exchange(0);
    if (shown > 0) blank_out(shown);
    write_standard_error(long_note_);
  }
  const int columns = terminal_columns();
  const std::string text = progress_text(share_, left, columns);
  drawn_ = true;
  last_ = now;
  last_percent_ = share_ ? static_cast<int>(*share_ * 100.0) : -1;
  if (text.empty() || (text == last_text_ && g_shown_width > 0)) return;
  last_text_ = text;
  const int width = static_cast<int>(text.size());
  // What is left of a longer line before it is blanked, within the width.
  int shown = g_shown_width;
  if (shown > columns - 1) shown = columns - 1;
  const int pad = shown > width ? shown - width : 0;
  const std::string line = "\r" + text + std::string(static_cast<size_t>(pad), ' ');
  // Marked as shown before it is written: an interrupt that comes while
  // it is being written then still takes it away. A handler on another
  // thread waits for the write to end, or this one sees it has come.
  g_columns = columns;
  g_shown_width = width + pad;
  g_drawing_thread = gettid();
  if (!g_ending) write_standard_error(line);
  g_drawing_thread = 0;
}

void progress_line::erase() {
  const std::lock_guard<std::mutex> l(m_);
  const int width = g_shown_width.exchange(0);
  if (width > 0 && !g_ending) blank_out(width);
}

void progress_line::finish() {
  {
    const std::lock_guard<std::mutex> l(m_);
    ended_ = true;
  }
  wake_.notify_all();
  erase();
}

void progress_line::note_when_longer_than_a_day(std::string note) {
  const std::lock_guard<std::mutex> l(m_);
  long_note_ = std::move(note);
}

void erase_progress_line_from_signal(bool after_key) {
  g_ending = true;
  // A line being written on another thread is let finish first (a few
  // milliseconds at most), so that it is not left after the blanks.
  const pid_t self = gettid();
  for (int i = 0; i < 100; ++i) {
    const pid_t drawing = g_drawing_thread;
    if (drawing == 0 || drawing == self) break;
    struct timespec pause = {0, 1000000};
    nanosleep(&pause, nullptr);
  }
  int width = g_shown_width.exchange(0);
  if (width == 0) return;
  // The terminal has echoed the interrupt key, "^C", after the line.
  if (after_key) width += 2;
  const int columns = g_columns;
  if (columns > 0 && width > columns) width = columns;
  blank_out(width);
}

}  // namespace platform
