// The terminal during a search: the key test and the switch that lets a
// single key press be seen without Enter.
#ifndef TOOTHSET_PLATFORM_TERMINAL_H_
#define TOOTHSET_PLATFORM_TERMINAL_H_

#include "platform/keyboard.h"

namespace platform {

/// The program's controlling terminal, switched for a search.
///
/// While an object lives, and only while the program is in the terminal's
/// foreground, the terminal shows no echo and makes a key press readable
/// without Enter, and a key waiting on it stops the search. Whether the
/// program is in the foreground is asked at every poll: from the
/// background (after Ctrl-Z and bg, or when started with &) no key is
/// taken and the terminal is never touched, and on coming to the
/// foreground (fg) it is switched, its settings of that moment taken as its
/// own. Nothing is read from the terminal. Ctrl-C counts as a key instead
/// of ending the program, and so do SIGTERM, SIGHUP and SIGXCPU (a CPU time
/// limit), whose end is put off until end_by_deferred_signal; each of them
/// also ends a console write that is blocked (see console_write). The
/// terminal's own settings come back when the object goes, and also when a
/// signal ends or stops the program meanwhile. When a key has stopped the
/// search, what is waiting on the terminal is discarded as its settings
/// come back, so that the key does not reach the shell. Signals that the
/// program was started with ignored stay ignored.
///
/// Only one may live at a time.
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
