#include "platform/terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {
namespace {

// Signal handlers can reach nothing but globals, so the state that they
// need lives here, and only here: the terminal, its own settings, the
// switched ones, the interrupt mark and the signal whose end was put off.
// It is set before the handlers are installed and cleared after they are
// removed.
int g_tty = -1;
struct termios g_saved;
struct termios g_switched;
volatile sig_atomic_t g_interrupted = 0;
volatile sig_atomic_t g_deferred_signal = 0;

// A request to end (SIGTERM) and a hangup end the search as a key does, so
// that the report is complete; the program then ends by the signal
// (end_by_deferred_signal).
constexpr int kDeferredSignals[] = {SIGTERM, SIGHUP};
constexpr int kDeferredCount = sizeof kDeferredSignals / sizeof kDeferredSignals[0];
// These end the program at once, terminal restored. SIGPIPE among them: a
// reader of the output that goes away (a pager that quits) ends the
// program at its next write.
constexpr int kFatalSignals[] = {SIGQUIT, SIGPIPE};
constexpr int kFatalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];
struct sigaction g_old_int, g_old_tstp, g_old_fatal[kFatalCount], g_old_deferred[kDeferredCount];

// The terminal's settings `own` as switched for the search: a key press is
// readable at once, without Enter, and not echoed.
struct termios switched_from(const struct termios& own) {
  struct termios t = own;
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

void restore_terminal() {
  if (g_tty >= 0) tcsetattr(g_tty, TCSANOW, &g_saved);
}

void on_interrupt(int) { g_interrupted = 1; }

void on_deferred(int sig) {
  g_deferred_signal = sig;
  g_interrupted = 1;
}

// Raises `sig` with its default action, unblocked, keeping the action it
// had in `*old` when given: for the signals that end the program this does
// not return. Safe in a signal handler.
void raise_by_default(int sig, struct sigaction* old = nullptr) {
  struct sigaction dfl = {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, old);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
}

// Ends the program by the signal's own default action, terminal restored.
void on_fatal(int sig) {
  int saved_errno = errno;
  restore_terminal();
  raise_by_default(sig);
  errno = saved_errno;
}

// Ctrl-Z: give the shell its terminal back, stop, and switch again on
// continuing, taking whatever settings the terminal has been given
// meanwhile as its own.
void on_stop(int) {
  int saved_errno = errno;
  restore_terminal();
  struct sigaction self = {};
  raise_by_default(SIGTSTP, &self);
  // Continued.
  sigaction(SIGTSTP, &self, nullptr);
  if (g_tty >= 0 && tcgetpgrp(g_tty) == getpgrp()) {
    struct termios now;
    if (tcgetattr(g_tty, &now) == 0) {
      g_saved = now;
      g_switched = switched_from(now);
    }
    tcsetattr(g_tty, TCSANOW, &g_switched);
  }
  errno = saved_errno;
}

void install(int sig, void (*handler)(int), struct sigaction* old) {
  struct sigaction sa = {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(sig, &sa, old);
}

// As install, but a signal that the program was started with ignored (a
// hangup under nohup, for instance) stays ignored.
void install_unless_ignored(int sig, void (*handler)(int), struct sigaction* old) {
  sigaction(sig, nullptr, old);
  if (old->sa_handler != SIG_IGN) install(sig, handler, nullptr);
}

}  // namespace

search_terminal::search_terminal() {
  g_interrupted = 0;
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  // A program in the background leaves the terminal to the foreground: its
  // keys are not ours, and switching it would stop us.
  if (fd >= 0 && (tcgetpgrp(fd) != getpgrp() || tcgetattr(fd, &g_saved) != 0)) {
    close(fd);
    fd = -1;
  }
  fd_ = fd;
  g_deferred_signal = 0;
  install_unless_ignored(SIGINT, on_interrupt, &g_old_int);
  for (int i = 0; i < kDeferredCount; ++i)
    install_unless_ignored(kDeferredSignals[i], on_deferred, &g_old_deferred[i]);
  if (fd_ < 0) return;
  g_switched = switched_from(g_saved);
  g_tty = fd_;
  for (int i = 0; i < kFatalCount; ++i)
    install_unless_ignored(kFatalSignals[i], on_fatal, &g_old_fatal[i]);
  install_unless_ignored(SIGTSTP, on_stop, &g_old_tstp);
  tcsetattr(fd_, TCSANOW, &g_switched);
}

search_terminal::~search_terminal() {
  if (fd_ >= 0) {
    restore_terminal();
    sigaction(SIGTSTP, &g_old_tstp, nullptr);
    for (int i = 0; i < kFatalCount; ++i) sigaction(kFatalSignals[i], &g_old_fatal[i], nullptr);
    g_tty = -1;
    close(fd_);
  }
  for (int i = 0; i < kDeferredCount; ++i)
    sigaction(kDeferredSignals[i], &g_old_deferred[i], nullptr);
  sigaction(SIGINT, &g_old_int, nullptr);
}

void end_by_deferred_signal() {
  const int sig = g_deferred_signal;
  if (sig == 0) return;
  g_deferred_signal = 0;
  std::fflush(nullptr);
  raise_by_default(sig);
}

bool search_terminal::key_waiting() const {
  if (g_interrupted) return true;
  if (fd_ < 0) return false;
  int n = 0;
  return ioctl(fd_, FIONREAD, &n) == 0 && n > 0;
}

}  // namespace platform
