#include "platform/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "platform/progress_line.h"

namespace platform {
namespace {

// The handling the program had before; restored when the object goes.
struct sigaction g_old_int, g_old_term;
// The file that a handler removes, or null: a handler may run on any
// thread, so an atomic that is always lock-free.
static_assert(std::atomic<const char*>::is_always_lock_free, "read in signal handlers");
std::atomic<const char*> g_removed_if_ended{nullptr};

void remove_what_is_left() {
  if (const char* path = g_removed_if_ended.load()) unlink(path);
}

void on_interrupt(int) {
  remove_what_is_left();
  erase_progress_line_from_signal();
  _exit(kInterruptedStatus);
}

// The handler is reset as it runs (SA_RESETHAND): the signal raised again
// is blocked until it returns, and then ends the program.
void on_request_to_end(int sig) {
  remove_what_is_left();
  erase_progress_line_from_signal(false);
  raise(sig);
}

}  // namespace

exit_on_interrupt::exit_on_interrupt() {
  struct sigaction old = {};
  sigaction(SIGTERM, nullptr, &old);
  if (old.sa_handler != SIG_IGN) {
    struct sigaction sa = {};
    sa.sa_handler = on_request_to_end;
    sa.sa_flags = SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    sigaddset(&sa.sa_mask, SIGINT);
    sigaction(SIGTERM, &sa, &g_old_term);
    term_installed_ = true;
  }
  sigaction(SIGINT, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return;
  struct sigaction sa = {};
  sa.sa_handler = on_interrupt;
  sigemptyset(&sa.sa_mask);
  // The other signal waits while one takes the line away.
  sigaddset(&sa.sa_mask, SIGTERM);
  sigaction(SIGINT, &sa, &g_old_int);
  installed_ = true;
}

exit_on_interrupt::~exit_on_interrupt() {
  if (installed_) sigaction(SIGINT, &g_old_int, nullptr);
  if (term_installed_) sigaction(SIGTERM, &g_old_term, nullptr);
}

removed_if_ended::removed_if_ended(const char* path) { g_removed_if_ended.store(path); }

removed_if_ended::~removed_if_ended() { g_removed_if_ended.store(nullptr); }

}  // namespace platform
