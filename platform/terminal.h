// The terminal during a search: the key test and the switch that lets a
// single key press be seen without Enter.
#ifndef TOOTHSET_PLATFORM_TERMINAL_H_
#define TOOTHSET_PLATFORM_TERMINAL_H_

namespace platform {

/// The program's controlling terminal, switched for a search.
///
/// While an object lives, the terminal (when there is one and the program
/// is in its foreground) shows no echo and makes a key press readable
/// without Enter; nothing is read from it. Ctrl-C counts as a key instead of
/// ending the program, and so do SIGTERM and SIGHUP, whose end is put off
/// until end_by_deferred_signal. The terminal's own settings come back when
/// the object goes, and also when a signal ends or stops the program
/// meanwhile (they are switched again when it continues). Signals that the
/// program was started with ignored stay ignored.
///
/// Only one may live at a time.
class search_terminal {
 public:
  search_terminal();
  ~search_terminal();
  search_terminal(const search_terminal&) = delete;
  search_terminal& operator=(const search_terminal&) = delete;

  /// True when a key is waiting on the terminal or Ctrl-C has been pressed
  /// since the switch. Neither waits nor takes anything from the input.
  /// Without a terminal only Ctrl-C (a SIGINT) counts.
  bool key_waiting() const;

 private:
  int fd_ = -1;
};

/// Ends the program by the SIGTERM or SIGHUP that ended a search, if one
/// did, after the program has finished its files; returns otherwise.
void end_by_deferred_signal();

}  // namespace platform

#endif  // TOOTHSET_PLATFORM_TERMINAL_H_
