#include "platform/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include "platform/progress_line.h"

namespace platform {
namespace {

// The handling the program had before; restored when the object goes.
struct sigaction g_old_int;

void on_interrupt(int) {
  erase_progress_line_from_signal();
  _exit(kInterruptedStatus);
}

}  // namespace

exit_on_interrupt::exit_on_interrupt() {
  struct sigaction old = {};
  sigaction(SIGINT, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return;
  struct sigaction sa = {};
  sa.sa_handler = on_interrupt;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, &g_old_int);
  installed_ = true;
}

exit_on_interrupt::~exit_on_interrupt() {
  if (installed_) sigaction(SIGINT, &g_old_int, nullptr);
}

}  // namespace platform
