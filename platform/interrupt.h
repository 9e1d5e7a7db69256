// Ctrl-C or a request to end during the front end's work: the program ends
// at once, its progress line taken away.
#ifndef TOOTHSET_PLATFORM_INTERRUPT_H_
#define TOOTHSET_PLATFORM_INTERRUPT_H_

namespace platform {

/// The exit status of a program ended by Ctrl-C.
inline constexpr int kInterruptedStatus = 130;

/// While an object lives, an interrupt (SIGINT, Ctrl-C) takes the progress
/// line away and ends the program at once with kInterruptedStatus, writing
/// nothing more; the terminal's settings are never changed, so it stays as
/// it was. An interrupt that the program was started with ignored stays
/// ignored. A request to end (SIGTERM) or a hangup (SIGHUP) takes the
/// line away too, then ends the program by that signal, as if it had not
/// been caught. The former handling of each comes back when the object
/// goes.
class exit_on_interrupt {
 public:
  exit_on_interrupt();
  ~exit_on_interrupt();
  exit_on_interrupt(const exit_on_interrupt&) = delete;
  exit_on_interrupt& operator=(const exit_on_interrupt&) = delete;

 private:
  bool installed_ = false;
  bool term_installed_ = false;
  bool hup_installed_ = false;
};

/// While an object lives, the file `path` is removed when an interrupt, a
/// request to end or a hangup ends the program (see exit_on_interrupt): the new file
/// of an output being replaced, which would otherwise be left behind under
/// a name of its own. `path` must outlive the object; one at a time.
class removed_if_ended {
 public:
  explicit removed_if_ended(const char* path);
  ~removed_if_ended();
  removed_if_ended(const removed_if_ended&) = delete;
  removed_if_ended& operator=(const removed_if_ended&) = delete;
};

}  // namespace platform

#endif  // TOOTHSET_PLATFORM_INTERRUPT_H_
