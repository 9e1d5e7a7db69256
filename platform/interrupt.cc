#include "platform/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "platform/progress_line.h"

namespace platform {
namespace {

// The handling the program had before; restored when the object goes.
struct sigaction g_old_int, g_old_term, g_old_hup;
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
  // The other signals wait while one takes the line away.
  sigset_t ending;
  sigemptyset(&ending);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, sig);
  const auto install = [&ending](int sig, void (*handler)(int), int flags, struct sigaction& was) {
    struct sigaction old = {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) return false;
    struct sigaction sa = {};
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    sa.sa_mask = ending;
    sigaction(sig, &sa, &was);
    return true;
  };
  term_installed_ = install(SIGTERM, on_request_to_end, SA_RESETHAND, g_old_term);
  // A hangup (the terminal closed) ends the program as a request to end.
  hup_installed_ = install(SIGHUP, on_request_to_end, SA_RESETHAND, g_old_hup);
  installed_ = install(SIGINT, on_interrupt, 0, g_old_int);
}

exit_on_interrupt::~exit_on_interrupt() {
  if (installed_) sigaction(SIGINT, &g_old_int, nullptr);
  if (term_installed_) sigaction(SIGTERM, &g_old_term, nullptr);
  if (hup_installed_) sigaction(SIGHUP, &g_old_hup, nullptr);
}

removed_if_ended::removed_if_ended(const char* path) { g_removed_if_ended.store(path); }

removed_if_ended::~removed_if_ended() { g_removed_if_ended.store(nullptr); }

}  // namespace platform
