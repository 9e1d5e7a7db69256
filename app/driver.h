// The program from start to end: banner, report file, gear list, settings,
// the search by train size, the closing message and the exit status.
#ifndef TOOTHSET_APP_DRIVER_H_
#define TOOTHSET_APP_DRIVER_H_

#include <functional>
#include <memory>

#include "app/train_search.h"
#include "platform/console.h"
#include "platform/disk.h"

namespace toothset {

/// The name of the report file, in the current directory.
inline constexpr const char* kReportFileName = "TOOTHSET.OUT";

/// The keyboard while the search runs.
class keyboard {
 public:
  virtual ~keyboard() = default;
  /// True when a key is waiting (or the search was interrupted). Neither
  /// waits nor takes the key.
  virtual bool key_waiting() = 0;
};

/// What a run talks to. The real program wires the current directory, the
/// console, the settings dialogue and the terminal; tests wire fakes.
struct program_env {
  platform::disk_interface& disk;
  platform::console& console;
  /// Fills the settings, each from the user's answer or its default.
  std::function<void(run_settings&)> ask_settings;
  /// Switches the keyboard for the search; it is switched back when the
  /// returned object goes.
  std::function<std::unique_ptr<keyboard>()> open_keyboard;
  /// Runs the search of one train size; the program's fast search unless
  /// a test puts another in.
  std::function<search_end(const gear_list&, const run_settings&, int, train_sink&,
                           const key_test&)>
      search;
};

/// Runs the program once and returns its exit status: 1 when the report
/// cannot be opened or written, or the gear list is refused; 0 otherwise.
int run_program(program_env& env);

}  // namespace toothset

#endif  // TOOTHSET_APP_DRIVER_H_
