#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace platform {
namespace {

// Signal handlers can reach nothing but globals, so the state that they
// need lives here, and only here: the terminal, the program's process
// group, the thread that runs the search, the terminal's own settings, the
// switched ones and whether they are in force, the interrupt mark, the mark
// of a continue, and the signal whose end was put off. It is set before the
// handlers are installed and cleared after they are removed.
int g_tty = -1;
pid_t g_group = 0;
pid_t g_main_thread = 0;
struct termios g_saved;
struct termios g_switched;
// The marks are atomics, not volatile sig_atomic_t: a handler may run on a
// search thread while the main thread reads them.
static_assert(std::atomic<int>::is_always_lock_free, "marks set in signal handlers");
std::atomic<int> g_is_switched{0};
std::atomic<int> g_interrupted{0};
std::atomic<int> g_continued{0};
std::atomic<int> g_deferred_signal{0};

// A request to end (SIGTERM), a hangup and a CPU time limit end the search
// as a key does, so that the report is complete; the program then ends by
// the signal (end_by_deferred_signal).
constexpr int kDeferredSignals[] = {SIGTERM, SIGHUP, SIGXCPU};
constexpr int kDeferredCount = sizeof kDeferredSignals / sizeof kDeferredSignals[0];
// These end the program at once, terminal restored. SIGPIPE among them: a
// reader of the output that goes away (a pager that quits) ends the
// program at its next write; and SIGABRT, by which an exception that
// nothing catches (on a search thread, say) ends it.
constexpr int kFatalSignals[] = {SIGQUIT, SIGPIPE, SIGABRT};
constexpr int kFatalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];
struct sigaction g_old_int, g_old_tstp, g_old_cont, g_old_fatal[kFatalCount],
    g_old_deferred[kDeferredCount];

// The terminal's settings `own` as switched for the search: a key press is
// readable at once, without Enter, and not echoed.
struct termios switched_from(const struct termios& own) {
  struct termios t = own;
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

bool same_settings(const struct termios& a, const struct termios& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Whether the program is in the terminal's foreground. A program in the
// background must leave the terminal alone: its keys are not ours, and
// changing its settings would stop the program (SIGTTOU).
bool in_foreground() { return g_tty >= 0 && tcgetpgrp(g_tty) == g_group; }

// Switches the terminal for the search, when in the foreground. Settings
// that are not the switched ones (the first time, or after the shell had
// the terminal) are taken as the terminal's own. Safe in a signal handler.
void switch_terminal() {
  if (!in_foreground()) return;
  struct termios now;
  if (tcgetattr(g_tty, &now) != 0) return;
  if (g_is_switched && same_settings(now, g_switched)) return;
  g_saved = now;
  g_switched = switched_from(now);
  if (tcsetattr(g_tty, TCSANOW, &g_switched) == 0) g_is_switched = 1;
}

// Gives the terminal its own settings back, when it is switched and the
// program is in the foreground; with `discard`, what waits in its input is
// thrown away first. Safe in a signal handler.
void restore_terminal(bool discard = false) {
  if (!g_is_switched || !in_foreground()) return;
  if (discard) tcflush(g_tty, TCIFLUSH);
  tcsetattr(g_tty, TCSANOW, &g_saved);
  g_is_switched = 0;
}

// A signal sent to the process may be handled on any of its threads, a
// search thread among them; the thread that runs the search and writes the
// console must see it too, so that a wait of its own ends.
void forward_to_main_thread(int sig) {
  if (g_main_thread != 0 && gettid() != g_main_thread) tgkill(getpid(), g_main_thread, sig);
}

void on_interrupt(int sig) {
  g_interrupted = 1;
  forward_to_main_thread(sig);
}

void on_deferred(int sig) {
  g_deferred_signal = sig;
  g_interrupted = 1;
  forward_to_main_thread(sig);
}

void on_continue(int) { g_continued = 1; }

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

// Ctrl-Z: give the shell its terminal back and stop. On continuing, the
// next poll switches the terminal again if the program is then in the
// foreground (on_continue).
void on_stop(int) {
  int saved_errno = errno;
  restore_terminal();
  struct sigaction self = {};
  raise_by_default(SIGTSTP, &self);
  // Continued.
  sigaction(SIGTSTP, &self, nullptr);
  errno = saved_errno;
}

// With `restart`, a system call that the signal interrupts goes on; without
// it, a blocked write ends, so that a stalled console cannot hold up the
// end of the search.
void install(int sig, void (*handler)(int), struct sigaction* old, bool restart) {
  struct sigaction sa = {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = restart ? SA_RESTART : 0;
  sigaction(sig, &sa, old);
}

// As install, but a signal that the program was started with ignored (a
// hangup under nohup, for instance) stays ignored.
void install_unless_ignored(int sig, void (*handler)(int), struct sigaction* old, bool restart) {
  sigaction(sig, nullptr, old);
  if (old->sa_handler != SIG_IGN) install(sig, handler, nullptr, restart);
}

// Every signal whose handler touches the terminal or the marks, blocked
// while the terminal is switched or restored outside a handler.
class handlers_held {
 public:
  handlers_held() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGINT, SIGTSTP, SIGCONT}) sigaddset(&set, sig);
    for (int sig : kFatalSignals) sigaddset(&set, sig);
    for (int sig : kDeferredSignals) sigaddset(&set, sig);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~handlers_held() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  handlers_held(const handlers_held&) = delete;
  handlers_held& operator=(const handlers_held&) = delete;

 private:
  sigset_t old_;
};

}  // namespace

search_terminal::search_terminal() {
  g_interrupted = 0;
  g_deferred_signal = 0;
  g_main_thread = gettid();
  install_unless_ignored(SIGINT, on_interrupt, &g_old_int, false);
  for (int i = 0; i < kDeferredCount; ++i)
    install_unless_ignored(kDeferredSignals[i], on_deferred, &g_old_deferred[i], false);
  fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) return;
  handlers_held held;
  g_tty = fd_;
  g_group = getpgrp();
  g_is_switched = 0;
  g_continued = 0;
  for (int i = 0; i < kFatalCount; ++i)
    install_unless_ignored(kFatalSignals[i], on_fatal, &g_old_fatal[i], true);
  install_unless_ignored(SIGTSTP, on_stop, &g_old_tstp, true);
  install(SIGCONT, on_continue, &g_old_cont, true);
  switch_terminal();
  foreground_ = g_is_switched;
}

search_terminal::~search_terminal() {
  if (fd_ >= 0) {
    {
      handlers_held held;
      restore_terminal(key_stopped_);
      sigaction(SIGCONT, &g_old_cont, nullptr);
      sigaction(SIGTSTP, &g_old_tstp, nullptr);
      for (int i = 0; i < kFatalCount; ++i) sigaction(kFatalSignals[i], &g_old_fatal[i], nullptr);
      g_tty = -1;
      g_is_switched = 0;
    }
    close(fd_);
  }
  for (int i = 0; i < kDeferredCount; ++i)
    sigaction(kDeferredSignals[i], &g_old_deferred[i], nullptr);
  sigaction(SIGINT, &g_old_int, nullptr);
  g_main_thread = 0;
}

bool search_terminal::poll_stop() {
  if (g_interrupted) return true;
  if (fd_ < 0) return false;
  if (g_continued) {
    // Stopped and continued: whoever had the terminal meanwhile may have
    // changed it, and the program may now be in the background.
    g_continued = 0;
    foreground_ = false;
  }
  if (tcgetpgrp(fd_) != g_group) {
    foreground_ = false;
    return false;
  }
  if (!foreground_) {
    handlers_held held;
    switch_terminal();
    foreground_ = true;
  }
  int n = 0;
  if (ioctl(fd_, FIONREAD, &n) != 0 || n <= 0) return false;
  key_stopped_ = true;
  return true;
}

bool stop_signalled() { return g_interrupted != 0; }

void wait_for_room_or_stop(int fd) {
  // The signals that stop a search are held while the mark is looked at,
  // and let in only inside ppoll, so that one cannot come between the look
  // and the wait.
  sigset_t stops, old;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  for (int sig : kDeferredSignals) sigaddset(&stops, sig);
  pthread_sigmask(SIG_BLOCK, &stops, &old);
  if (!g_interrupted) {
    sigset_t during = old;
    sigdelset(&during, SIGINT);
    for (int sig : kDeferredSignals) sigdelset(&during, sig);
    struct pollfd p = {fd, POLLOUT, 0};
    ppoll(&p, 1, nullptr, &during);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void end_by_deferred_signal() {
  const int sig = g_deferred_signal;
  if (sig == 0) return;
  g_deferred_signal = 0;
  std::fflush(nullptr);
  raise_by_default(sig);
}

}  // namespace platform
