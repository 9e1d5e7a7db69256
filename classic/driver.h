// The program from start to end: banner, report file, gear list, settings,
// the search by train size, the closing message and the exit status.
#ifndef TOOTHSET_CLASSIC_DRIVER_H_
#define TOOTHSET_CLASSIC_DRIVER_H_

#include <functional>
#include <memory>

#include "classic/train_search.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/keyboard.h"

namespace classic {

/// The name of the report file, in the current directory.
inline constexpr const char* kReportFileName = "TOOTHSET.OUT";

/// What a run talks to. The real program wires the current directory, the
/// console, the settings dialogue and the terminal; tests wire fakes.
struct program_env {
  platform::disk_interface& disk;
  platform::console& console;
  /// Fills the settings, each from the user's answer or its default.
  std::function<void(run_settings&)> ask_settings;
  /// Switches the keyboard for the search; it is switched back when the
  /// returned object goes.
  std::function<std::unique_ptr<platform::keyboard>()> open_keyboard;
  /// Runs the search of one train size; the program's fast search unless
  /// a test puts another in.
  std::function<search_end(const gear_list&, const run_settings&, int, train_sink&,
                           const stop_poll&)>
      search;
};

/// Runs the program once and returns its exit status: 1 when the report
/// cannot be opened, is in use by another run or cannot be written, when
/// the gear list cannot be opened or is refused, and when anything in the
/// run throws (the keyboard switched back and the report closed first,
/// then "RUN FAILED: " and what was thrown); 0 otherwise.
int run_program(program_env& env);

}  // namespace classic

#endif  // TOOTHSET_CLASSIC_DRIVER_H_
