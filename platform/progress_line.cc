#include "platform/progress_line.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/std_streams.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// The width of the line now on the screen, 0 when none is: a signal
// handler erases it, so it lives here, an atomic since the interrupt may
// be handled on another thread than the one that draws.
std::atomic<int> g_shown_width{0};

constexpr auto kRefreshTime = 100ms;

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

}  // namespace

progress_line::progress_line(std::chrono::milliseconds quiet)
    : terminal_(isatty(STDERR_FILENO) == 1), quiet_(quiet), start_(clock::now()), last_(start_) {
  g_shown_width = 0;
}

progress_line::~progress_line() { erase(); }

void progress_line::show(double share_done) {
  if (!terminal_) return;
  const auto now = clock::now();
  if (now - start_ < quiet_) return;
  if (share_done < 0) share_done = 0;
  if (share_done > 1) share_done = 1;
  const int percent = static_cast<int>(share_done * 100.0);
  if (g_shown_width > 0 && (percent == last_percent_ || now - last_ < kRefreshTime)) return;
  char text[48];
  const int width = std::snprintf(text, sizeof text, "\rtoothset: %d %% done", percent);
  if (width <= 1) return;
  // Marked as shown before it is written: an interrupt that comes while
  // it is being written then still takes it away.
  if (width - 1 > g_shown_width) g_shown_width = width - 1;
  write_standard_error(std::string_view(text, static_cast<size_t>(width)));
  g_shown_width = width - 1;
  last_ = now;
  last_percent_ = percent;
}

void progress_line::erase() {
  const int width = g_shown_width;
  if (width == 0) return;
  g_shown_width = 0;
  blank_out(width);
}

void erase_progress_line_from_signal() {
  const int width = g_shown_width;
  if (width == 0) return;
  g_shown_width = 0;
  // The terminal has echoed the interrupt key, "^C", after the line.
  blank_out(width + 2);
}

}  // namespace platform
