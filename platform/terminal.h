// The terminal during a search: the key test and the switch that lets a
// single key press be seen without Enter.
#ifndef TOOTHSET_PLATFORM_TERMINAL_H_
#define TOOTHSET_PLATFORM_TERMINAL_H_

#include "platform/keyboard.h"

namespace platform {

/// The program's controlling terminal, switched for a search; only one may
/// live at a time.
///
/// In the foreground (asked at every poll) the terminal shows no echo and
/// a key, read without Enter, stops the search. In the background (Ctrl-Z
/// and bg, or started with &) the terminal is left alone; back in the
/// foreground (fg) it is switched again from its settings of that moment.
/// Nothing is read from it.
///
/// Ctrl-C, SIGTERM, SIGHUP and SIGXCPU (a CPU time limit) count as a key,
/// their end put off until end_by_deferred_signal, and each ends a blocked
/// console write (see console_write); signals ignored at the start stay
/// ignored.
///
/// The terminal's settings come back when the object goes, or when a
/// signal ends or stops the program meanwhile; after a key stopped the
/// search, what waits on the terminal is discarded then, so that the key
/// does not reach the shell.
class search_terminal : public keyboard {
 public:
  search_terminal();
  ~search_terminal() override;
  search_terminal(const search_terminal&) = delete;
  search_terminal& operator=(const search_terminal&) = delete;

  /// True when a key is waiting on the terminal, the program being in its
  /// foreground, or Ctrl-C or one of the signals above has come since the
  /// object was made. Neither waits nor takes anything from the input.
  /// Without a terminal only the signals count.
  bool poll_stop() override;

 private:
  int fd_ = -1;
  bool foreground_ = false;  // in the foreground, and switched, at the last poll
  bool key_stopped_ = false;
};

/// True once Ctrl-C or one of the signals above has asked the search of
/// this run to end.
bool stop_signalled();

/// Waits until the descriptor `fd` takes more output, or until Ctrl-C or
/// one of the signals above comes, whichever is first; returns at once when
/// one has come already. A signal that comes while this is being called is
/// never missed: it ends the wait.
void wait_for_room_or_stop(int fd);

/// Ends the program by the SIGTERM, SIGHUP or SIGXCPU that ended a search,
/// if one did, after the program has finished its files; returns otherwise.
void end_by_deferred_signal();

}  // namespace platform

#endif  // TOOTHSET_PLATFORM_TERMINAL_H_
